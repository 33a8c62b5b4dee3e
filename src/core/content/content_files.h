// Reading the files that content names: scenes, templates and text resources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::loading {

// The largest scene or template file (the shipped ones are some 50 KB), and the largest text
// resource (a balancing table is a few hundred bytes). Larger files are refused with a content
// error that names them, before they are read.
inline constexpr std::uintmax_t kMaxDocumentBytes = 16u << 20;
inline constexpr std::uintmax_t kMaxTextBytes = 1u << 20;
// Scene and template files nest objects, components and fields this deep at most (the shipped
// ones, 13); deeper nesting is refused at its line and column.
inline constexpr std::size_t kMaxNesting = 64;

// The whole of a regular file; false when there is none or it cannot be read. Throws ContentError
// naming the file when it is larger than limit.
bool ReadFile(const std::filesystem::path& path, std::string& text, std::uintmax_t limit);
// Whether file, once its symbolic links are followed, is still inside contentDir (itself taken
// with its links followed). A file that does not exist is inside when its path is.
bool InsideContent(const std::filesystem::path& contentDir, const std::filesystem::path& file);
// "the file ... leads outside the content folder": what is said of a file InsideContent refuses.
std::string OutsideMessage(const std::filesystem::path& file);
// "the file is N bytes, more than the limit of M"
std::string TooLargeMessage(std::uintmax_t size, std::uintmax_t limit);

}  // namespace engine::loading
