// The glTF reader's declarations, as the window builds it: from binary files read into memory,
// without images and without touching the file system (a model is one self-contained .glb).
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
