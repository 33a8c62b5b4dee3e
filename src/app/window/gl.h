// OpenGL 3.3 core declarations. The desktop library exports every core function, so the window
// calls them directly; a port to OpenGL ES 3.0 swaps this header and the shaders' version line.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
