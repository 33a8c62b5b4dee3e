// A JSON document that remembers where each of its values was written.
//
// nlohmann-json keeps no positions once a value is parsed, so the document is built through its
// SAX interface while an iterator notes how far the lexer has read. Each value is then known by
// its JSON pointer ("/objects/0/components/1/fields/speed"), and the pointer gives the line and
// column of its key (members) or of its first character (array elements).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/content/content_error.h"

namespace engine::loading {

using json = nlohmann::json;

struct Document {
  std::string file;  // as messages name it
  std::string text;
  json root;
  std::unordered_map<std::string, std::size_t> offsets;

  void Locate(const std::string& pointer, ContentLocation& where) const {
    where.file = file;
    auto it = offsets.find(pointer);
    const std::size_t offset = it != offsets.end() ? it->second : 0;
    LineColumn(offset, where.line, where.column);
  }
  void LineColumn(std::size_t offset, int& line, int& column) const {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
  }
};

// A key as it appears in a JSON pointer ('~' and '/' escaped).
std::string EscapePointer(std::string_view key);

// Parses text (comments allowed, a key given twice refused); throws ContentError naming file,
// line and column on a syntax error.
std::unique_ptr<Document> ParseDocument(std::string text, std::string file);
// Reads and parses a file; throws ContentError when it cannot be opened.
std::unique_ptr<Document> LoadDocument(const std::filesystem::path& path);

}  // namespace engine::loading
