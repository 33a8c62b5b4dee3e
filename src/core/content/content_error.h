// ContentError: what the engine throws when a content file (a scene, a template, the scene list, a
// text resource) is wrong. Its what() is one line that a designer can act on:
//
//   content/scenes/restaurant.json:42:17: object "Kitchen/Bench 1", component BenchController,
//   field "prop": no object at path "Kitchen/Prop" ("Kitchen" has no child named "Prop")
//
// Parts that are not known are left out (a file that cannot be opened has no line).
//
// Faults in content that the game finds while it runs (a pool that a run-time copy lacks) do not
// stop it; they go to the log as one line of the same form, after "Content error: ".
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class GameObject;

struct ContentLocation {
  std::string file;
  int line = 0;           // 1-based; 0 when not known
  int column = 0;         // 1-based, in bytes
  std::string object;     // path of the object in its scene or template, "Kitchen/Bench 1"
  std::string component;  // registered type name
  std::string field;      // field path inside the component, "onClick[0].target"
};

class ContentError : public std::runtime_error {
 public:
  ContentError(ContentLocation where, const std::string& problem)
      : std::runtime_error(Format(where, problem)), where_(std::move(where)), problem_(problem) {}

  const ContentLocation& where() const { return where_; }
  const std::string& problem() const { return problem_; }

  // "file:line:column: object "path", component Type, field "name": problem"
  static std::string Format(const ContentLocation& where, const std::string& problem);

 private:
  ContentLocation where_;
  std::string problem_;
};

// "object "path", component Type, field "name": problem", leaving out the parts that are empty.
std::string FormatContentError(const std::string& object, const std::string& component,
                               const std::string& field, const std::string& problem);

// Writes "Content error: " and FormatContentError's text to the log.
void LogContentError(const std::string& object, const std::string& component,
                     const std::string& field, const std::string& problem);

// The path of an object from the root of its scene or template, "Kitchen/Bench 1".
std::string ObjectPath(const GameObject& object);

}  // namespace engine
