// OpenGL declarations: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.
// The desktop library exports every core function, so the window calls them directly; the
// shaders keep to what GLSL ES 3.00 also runs and differ only in their first lines.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The version line, and the float precision that ES fragment shaders must state.
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif
