// The glTF reader's implementation, compiled once (the library is a single header).
#include <fstream>  // the writer needs it, and the header leaves it out without a file system

#define TINYGLTF_IMPLEMENTATION
#include "app/window/gltf_library.h"
