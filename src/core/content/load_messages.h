// How a load says what is wrong: the failure at a place of a document, and the words that
// describe values, lists of names and types in its messages.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "core/content/content_error.h"
#include "core/content/json_document.h"

namespace engine::loading {

// Throws ContentError at the position of the value that pointer names in doc.
[[noreturn]] void Fail(const Document& doc, const std::string& pointer, ContentLocation where,
                       const std::string& problem);

// A location that names only a file.
ContentLocation InFile(std::string file);

// What a JSON value is, as a message says it: "an integer", "a list", "null".
std::string Describe(const json& value);

// "a, b, c"
std::string Join(const std::vector<std::string>& names);

// The name a designer knows a type by: its registered name, else the C++ name.
std::string TypeName(const std::type_info& type);

}  // namespace engine::loading
