// How a list of int is kept in the file: a blob of 4 little-endian bytes per element.
#pragma once

#include <vector>

namespace engine::saving {

void WriteListBlob(const std::vector<int>& list, std::vector<unsigned char>& out);
// False when bytes is not a whole number of elements.
bool ReadListBlob(const unsigned char* data, int bytes, std::vector<int>& out);

}  // namespace engine::saving
