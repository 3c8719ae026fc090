#pragma once
// Builds scene objects from data: scene files (assets/scenes/NAME.json, {"objects": [...]}) and
// templates (assets/templates/NAME.json, one object entry).
//
// An object entry: {"name", "tag", "layer", "active", "transform": {"position", "rotation" (Euler
// degrees), "scale"}, "components": [{"type": "X", "enabled": true, <field>: <value>...}],
// "children": [...], "comment"}. An entry with "template": "crate" builds that template instead; its
// "name", "tag", "layer", "active" and "transform" then replace the template root's, "components" and
// "children" are added to it, and "overrides": {"Child/Path": {"Type": {<field>: <value>}}} changes
// fields below it ("" is the root). References are paths of names from a root of the same file.
//
// Anything wrong fails the whole load with one message: the file, the object and the problem. That
// includes a required field (ComponentRegistry's Required) left without a value once the file's
// tree, its overrides and its references are complete.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Template.h"

namespace engine {

class Engine;

/// Deepest tree a file may build, counting objects inside template instances too (the game's own
/// scenes stay under 10): deeper data is refused rather than walked without bound.
constexpr int kMaxObjectDepth = 64;
/// Most templates that may be read inside one another, by inclusion or by a field naming one.
constexpr int kMaxTemplateNesting = 32;

/// A tree built from data that has not joined the scene yet.
struct BuiltObjects {
  std::vector<std::shared_ptr<GameObject>> objects;  ///< creation order, parents before children
  std::vector<GameObject*> roots;
};

class TemplateLibrary {
 public:
  explicit TemplateLibrary(Engine& engine) : engine_(&engine) {}
  /// The template of this name, read, checked (built once without joining the scene) and cached;
  /// nullptr and a message when it is missing or broken.
  std::shared_ptr<const Template> Get(const std::string& name, std::string& error);
  /// The same for a template included by the templates `includedFrom` (outermost first): an include
  /// loop is then reported in the file where it closes.
  std::shared_ptr<const Template> Get(const std::string& name, std::string& error,
                                      const std::vector<std::string>& includedFrom);
  void ClearCache() { cache_.clear(); }

 private:
  Engine* engine_;
  std::map<std::string, std::shared_ptr<const Template>> cache_;
  std::set<std::string> checking_;  // templates being checked right now (a template may name itself)
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(&engine) {}
  /// Reads assets/scenes/NAME.json and builds it; the error names file, object and problem.
  std::optional<std::string> BuildScene(const std::string& sceneName, BuiltObjects& out);
  /// Builds a scene from an already parsed document (`file` is used in messages).
  std::optional<std::string> BuildSceneData(const nlohmann::json& doc, const std::string& file, BuiltObjects& out);
  /// Builds one copy of a template.
  std::optional<std::string> BuildTemplate(const Template& t, BuiltObjects& out);

  std::string ScenePath(const std::string& sceneName) const;

 private:
  Engine* engine_;
};

}  // namespace engine
