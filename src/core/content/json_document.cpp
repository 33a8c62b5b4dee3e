/*
 * Parses JSON into a tree and records the text offset of each value under its JSON pointer, so
 * that later errors can give a line and column. ParseDocument runs nlohmann's SAX parser over
 * TrackingIterators, which note the last character read, and DocumentBuilder receives the events,
 * builds the tree and works each token's start back from that character. It also refuses repeated
 * keys and deep nesting.
 */
#include "core/content/json_document.h"

#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

#include "core/content/content_files.h"
#include "core/content/load_messages.h"

namespace engine::loading {
namespace {

namespace fs = std::filesystem;

// An input iterator over the text that records the last character the lexer read.
struct TrackingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  // Points to one variable outside the iterator, so all the copies that the parser makes report to
  // the same place.
  const char** last = nullptr;

  // Recorded on reading, not on advancing: after an increment the position may be that of a
  // character the lexer has not looked at.
  const char& operator*() const {
    *last = at;
    return *at;
  }
  TrackingIterator& operator++() {
    ++at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++at;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at == other.at; }
  bool operator!=(const TrackingIterator& other) const { return at != other.at; }
};

// Each callback returns true to go on; false stops the parse, with the reason and its offset left
// in error_ and errorOffset_. The levels_ stack holds the containers still open, innermost last.
class DocumentBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  DocumentBuilder(Document& doc, const char** last) : doc_(doc), last_(last) {}

  bool null() { return Put(json(nullptr), false); }
  bool boolean(bool value) { return Put(json(value), false); }
  bool number_integer(number_integer_t value) { return Put(json(value), false); }
  bool number_unsigned(number_unsigned_t value) { return Put(json(value), false); }
  bool number_float(number_float_t value, const string_t&) { return Put(json(value), false); }
  bool string(string_t& value) { return Put(json(std::move(value)), false); }
  bool binary(binary_t& value) { return Put(json::binary(std::move(value)), false); }
  // Depth is checked first, so a container that is too deep never enters the tree.
  bool start_object(std::size_t) { return Deeper() && Put(json::object(), true); }
  bool start_array(std::size_t) { return Deeper() && Put(json::array(), true); }
  bool end_object() {
    levels_.pop_back();
    return true;
  }
  bool end_array() {
    levels_.pop_back();
    return true;
  }
  // A repeated key is refused because storing it would overwrite the earlier value. A member's
  // offset is that of its key, so errors about the value point at the key.
  bool key(string_t& name) {
    Level& top = levels_.back();
    const std::size_t start = TokenStart();
    if (top.value->contains(name)) {
      error_ = "the key \"" + name + "\" appears twice";
      errorOffset_ = start;
      return false;
    }
    key_ = name;
    keyPointer_ = top.pointer + "/" + EscapePointer(name);
    doc_.offsets[keyPointer_] = start;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
    // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 3, column 5: ".
    std::string message = e.what();
    const std::size_t column = message.find("column ");
    if (column != std::string::npos) {
      const std::size_t colon = message.find(": ", column);
      if (colon != std::string::npos) message = message.substr(colon + 2);
    }
    error_ = "invalid JSON: " + message;
    // The parser counts characters from 1 and offsets start at 0, so position 5 becomes 4.
    errorOffset_ = position > 0 ? position - 1 : 0;
    return false;
  }

  const std::string& error() const { return error_; }
  std::size_t errorOffset() const { return errorOffset_; }

 private:
  struct Level {
    json* value;
    std::string pointer;
    std::size_t next = 0;  // arrays: index of the next element
  };

  // Nesting is bounded: the loaders recurse over it, and every level adds to each value's pointer.
  bool Deeper() {
    // With a limit of 64, the 64th open container passes, as 63 are open before it, and the 65th
    // is refused.
    if (levels_.size() < kMaxNesting) return true;
    error_ = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
    errorOffset_ = TokenStart();
    return false;
  }

  // Places a value as the root, as the next list element or under the last key read, and opens a
  // new level if it is a container.
  bool Put(json value, bool container) {
    json* target = nullptr;
    std::string pointer;
    if (levels_.empty()) {
      doc_.root = std::move(value);
      target = &doc_.root;
      doc_.offsets[""] = TokenStart();
    } else if (Level& top = levels_.back(); top.value->is_array()) {
      // The third element of the root's "objects" list gets the pointer "/objects/2".
      pointer = top.pointer + "/" + std::to_string(top.next++);
      doc_.offsets[pointer] = TokenStart();
      top.value->push_back(std::move(value));
      target = &top.value->back();
    } else {
      // key() has already recorded this offset. The value follows its key directly, so key_ and
      // keyPointer_ still belong to it.
      pointer = keyPointer_;
      target = &((*top.value)[key_] = std::move(value));
    }
    // A container's address is stable while it is being filled: its parent does not grow
    // again until the container is complete.
    if (container) levels_.push_back(Level{target, std::move(pointer), 0});
    return true;
  }

  // Offset of the first character of the token that the lexer has just read. Strings and
  // brackets end exactly at the last character read; a number is followed by one more.
  std::size_t TokenStart() const {
    const std::string& text = doc_.text;
    if (!*last_ || text.empty()) return 0;
    std::size_t i = static_cast<std::size_t>(*last_ - text.data());
    if (i >= text.size()) i = text.size() - 1;
    // On a closing quote, walk back to the opening one. A quote after an odd number of backslashes
    // is escaped and belongs to the string; after an even number, the backslashes only escape each
    // other.
    if (text[i] == '"') {
      while (i > 0) {
        --i;
        if (text[i] != '"') continue;
        std::size_t slashes = 0;
        while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i;
      }
      return 0;
    }
    if (text[i] == '{' || text[i] == '[') return i;
    auto inToken = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    };
    // In "[12,", the lexer has read the comma to end the number: step back to the 2, then on to
    // the 1. Words such as true end on their own last letter and need no step.
    if (!inToken(text[i]) && i > 0) --i;
    while (i > 0 && inToken(text[i - 1])) --i;
    return i;
  }

  Document& doc_;
  const char** last_;
  std::vector<Level> levels_;
  std::string key_;
  std::string keyPointer_;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

}  // namespace

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Offsets are stored under
// escaped pointers, so code that builds a pointer to look one up must escape its keys too.
std::string EscapePointer(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::unique_ptr<Document> ParseDocument(std::string text, std::string file) {
  if (text.size() > kMaxDocumentBytes)
    throw ContentError(InFile(file), TooLargeMessage(text.size(), kMaxDocumentBytes));
  auto doc = std::make_unique<Document>();
  doc->file = std::move(file);
  // The text moves into the document before its address is taken, as TokenStart subtracts the
  // start of doc->text from the recorded position. The text must not change during the parse.
  doc->text = std::move(text);
  const char* last = nullptr;
  DocumentBuilder builder(*doc, &last);
  const char* begin = doc->text.data();
  // The true before the comment flag makes the parse strict: anything but blanks and comments
  // after the root value is an error.
  const bool ok = json::sax_parse(TrackingIterator{begin, &last},
                                  TrackingIterator{begin + doc->text.size(), &last}, &builder,
                                  json::input_format_t::json, true, /*ignore_comments=*/true);
  if (!ok) {
    ContentLocation where;
    where.file = doc->file;
    doc->LineColumn(builder.errorOffset(), where.line, where.column);
    throw ContentError(where, builder.error().empty() ? "invalid JSON" : builder.error());
  }
  return doc;
}

// A file that is missing or unreadable throws here, and one that is too large throws inside
// ReadFile, so the result is never null.
std::unique_ptr<Document> LoadDocument(const fs::path& path) {
  std::string text;
  if (!ReadFile(path, text, kMaxDocumentBytes))
    throw ContentError(InFile(path.string()), "cannot open the file");
  return ParseDocument(std::move(text), path.string());
}

}  // namespace engine::loading
