// One load of scene or template files into a scene: it builds the objects and components of each
// document, loads the templates that references name (once per scene), and at Finish resolves
// every reference and checks every action binding. It keeps the documents alive for as long as
// the links into them wait.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/content/content_error.h"
#include "core/content/json_document.h"
#include "core/content/load_links.h"
#include "core/content/reference_resolver.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::loading {

class Loader final : public TemplateSource {
 public:
  Loader(Scene& scene, std::filesystem::path contentDir);
  ~Loader();

  // Builds the objects of a scene file.
  void LoadScene(std::unique_ptr<Document> doc);
  // The template NAME of the content folder, built on first use.
  GameObject& Template(const std::string& name, const Document* fromDoc,
                       const std::string& fromPointer, const ContentLocation& from) override;
  // Resolves every reference (loading the templates they name, whose own references join the
  // queue), then checks the action bindings against their resolved targets.
  void Finish();

 private:
  const Document& Keep(std::unique_ptr<Document> doc);
  Scope& NewScope(const Document& doc, bool isTemplate);
  GameObject& BuildObject(Scope& scope, const json& node, const std::string& pointer,
                          Transform* parent, const std::string& parentPath,
                          const std::string& templateName);
  void BuildComponent(Scope& scope, GameObject& object, const json& node,
                      const std::string& pointer, ContentLocation where);

  Scene& scene_;
  std::filesystem::path contentDir_;
  std::vector<std::unique_ptr<Document>> docs_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  PendingLinks links_;
};

}  // namespace engine::loading
