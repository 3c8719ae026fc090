#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Error = std::optional<std::string>;

const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "transform", "components",
                                           "children", "template", "overrides", "comment"};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Objects above a new child of `parent`, the child itself included.
int DepthBelow(const Transform* parent) {
  int depth = 1;
  for (const Transform* t = parent; t; t = t->parent()) ++depth;
  return depth;
}

// "Match/Controller": the names from the root of the tree down to `obj`.
std::string PathOf(const GameObject& obj) {
  std::string path = obj.name();
  for (const Transform* t = obj.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// One file's worth of objects: its references are resolved among its own roots.
class Unit : public BuildContext {
 public:
  Unit(Engine& engine, std::string file, std::vector<std::shared_ptr<GameObject>>& objects,
       std::vector<std::string> includeStack)
      : engine_(engine), file_(std::move(file)), objects_(objects), includes_(std::move(includeStack)) {}

  void DeferReference(const std::string& path, Resolver resolve) override {
    pending_.push_back({path, std::move(resolve), where_});
  }
  std::shared_ptr<const Template> LoadTemplate(const std::string& name, std::string& error) override {
    auto t = engine_.templates().Get(name, error);
    if (!t && error.find(".json") == std::string::npos) error = "template " + Quote(name) + ": " + error;
    return t;
  }

  std::string Fail(const std::string& objectPath, const std::string& problem) const {
    if (objectPath.empty()) return file_ + ": " + problem;
    return file_ + ": object " + Quote(objectPath) + ": " + problem;
  }

  GameObject* Lookup(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name() != first) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  Error ResolveAll() {
    for (auto& p : pending_)
      if (auto err = p.resolve(Lookup(p.path))) return file_ + ": " + p.where + " " + *err;
    pending_.clear();
    return {};
  }

  Error BuildObject(const json& e, Transform* parent, const std::string& parentPath, GameObject*& made);
  /// Fails on the first required field still without a value among `objects`.
  Error CheckRequired(const std::vector<std::shared_ptr<GameObject>>& objects) const;

  std::vector<GameObject*> roots_;

 private:
  Error ApplyHeader(const json& e, GameObject& obj, const std::string& path);
  Error BuildComponents(const json& list, GameObject& obj, const std::string& path);
  Error SetFields(const ComponentType& type, Component& comp, const json& entry, const std::string& path);
  Error BuildChildren(const json& list, GameObject& obj, const std::string& path);
  Error ApplyOverrides(const json& overrides, GameObject& root, const std::string& path);

  struct Pending {
    std::string path;
    Resolver resolve;
    std::string where;
  };
  Engine& engine_;
  std::string file_;
  std::vector<std::shared_ptr<GameObject>>& objects_;
  std::vector<std::string> includes_;
  std::vector<Pending> pending_;
  std::string where_;
};

Error ReadVec3(const json& v, glm::vec3& out) {
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); }))
    return std::string("expects an array of 3 numbers, got ") + v.type_name();
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return {};
}

Error ReadTransform(const json& t, Transform& tr) {
  if (!t.is_object()) return std::string("'transform' must be an object, got ") + t.type_name();
  for (auto& [key, v] : t.items()) {
    glm::vec3 value;
    if (key == "position") {
      if (auto err = ReadVec3(v, value)) return "transform 'position' " + *err;
      tr.SetLocalPosition(value);
    } else if (key == "rotation") {
      if (auto err = ReadVec3(v, value)) return "transform 'rotation' " + *err + " (Euler degrees)";
      tr.SetLocalEulerAngles(value);
    } else if (key == "scale") {
      if (v.is_number()) {
        tr.SetLocalScale(glm::vec3(v.get<float>()));
      } else {
        if (auto err = ReadVec3(v, value)) return "transform 'scale' " + *err + " or one number";
        tr.SetLocalScale(value);
      }
    } else {
      return "unknown transform key " + Quote(key) + " (position, rotation, scale)";
    }
  }
  return {};
}

Error Unit::ApplyHeader(const json& e, GameObject& obj, const std::string& path) {
  if (e.contains("tag")) {
    if (!e["tag"].is_string()) return Fail(path, "'tag' must be a string");
    obj.SetTag(e["tag"].get<std::string>());
  }
  if (e.contains("layer")) {
    const json& l = e["layer"];
    if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
      return Fail(path, "'layer' must be an integer from 0 to 31");
    obj.SetLayer(l.get<int>());
  }
  if (e.contains("active")) {
    if (!e["active"].is_boolean()) return Fail(path, "'active' must be true or false");
    obj.SetActive(e["active"].get<bool>());
  }
  if (e.contains("transform"))
    if (auto err = ReadTransform(e["transform"], obj.transform())) return Fail(path, *err);
  return {};
}

Error Unit::SetFields(const ComponentType& type, Component& comp, const json& entry, const std::string& path) {
  for (auto& [key, value] : entry.items()) {
    if (key == "type" || key == "enabled" || key == "comment") continue;
    auto f = type.fields.find(key);
    if (f == type.fields.end()) return Fail(path, "component " + type.name + " has no field " + Quote(key));
    where_ = "object " + Quote(path) + ": component " + type.name + ", field " + Quote(key);
    if (auto err = f->second.set(comp, value, *this))
      return Fail(path, "component " + type.name + ", field " + Quote(key) + " " + *err);
  }
  if (entry.contains("enabled")) {
    if (!entry["enabled"].is_boolean()) return Fail(path, "component " + type.name + ": 'enabled' must be true or false");
    comp.SetEnabled(entry["enabled"].get<bool>());
  }
  return {};
}

Error Unit::BuildComponents(const json& list, GameObject& obj, const std::string& path) {
  if (!list.is_array()) return Fail(path, "'components' must be an array");
  for (const json& c : list) {
    if (!c.is_object()) return Fail(path, "a component entry must be an object");
    if (!c.contains("type") || !c["type"].is_string()) return Fail(path, "a component entry needs a \"type\" string");
    std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = engine_.registry().Find(typeName);
    if (!type) return Fail(path, "unknown component type " + Quote(typeName));
    Component* comp = obj.AddComponent(type->create());
    if (auto err = SetFields(*type, *comp, c, path)) return err;
  }
  return {};
}

Error Unit::BuildChildren(const json& list, GameObject& obj, const std::string& path) {
  if (!list.is_array()) return Fail(path, "'children' must be an array");
  for (const json& child : list) {
    GameObject* made = nullptr;
    if (auto err = BuildObject(child, &obj.transform(), path, made)) return err;
  }
  return {};
}

Error Unit::ApplyOverrides(const json& overrides, GameObject& root, const std::string& path) {
  if (!overrides.is_object()) return Fail(path, "'overrides' must be an object of paths");
  for (auto& [rel, byType] : overrides.items()) {
    GameObject* target = &root;
    if (!rel.empty()) {
      Transform* t = root.transform().Find(rel);
      if (!t) return Fail(path, "override path " + Quote(rel) + " does not exist in the template");
      target = &t->gameObject();
    }
    std::string targetPath = rel.empty() ? path : path + "/" + rel;
    if (!byType.is_object()) return Fail(targetPath, "an override must map component types to fields");
    for (auto& [typeName, fields] : byType.items()) {
      const ComponentType* type = engine_.registry().Find(typeName);
      if (!type) return Fail(targetPath, "unknown component type " + Quote(typeName));
      Component* comp = nullptr;
      // The first of that type, as a reference to the object with that type would find.
      for (const auto& c : target->components()) {
        if (std::type_index(typeid(*c)) == type->type) {
          comp = c.get();
          break;
        }
      }
      if (!comp) return Fail(targetPath, "has no component " + typeName + " to override");
      if (!fields.is_object()) return Fail(targetPath, "override of " + typeName + " must be an object of fields");
      if (auto err = SetFields(*type, *comp, fields, targetPath)) return err;
    }
  }
  return {};
}

Error Unit::BuildObject(const json& e, Transform* parent, const std::string& parentPath, GameObject*& made) {
  made = nullptr;
  std::string where = parentPath.empty() ? "(top level)" : parentPath;
  if (!e.is_object()) return Fail(where, "an object entry must be a JSON object");
  if (e.contains("name") && !e["name"].is_string()) return Fail(where, "'name' must be a string");
  std::string name = e.contains("name") ? e["name"].get<std::string>() : std::string();
  if (!name.empty()) where = parentPath.empty() ? name : parentPath + "/" + name;  // name the entry itself
  // Checked before anything is built below, so a runaway file stops here and not in a stack overflow.
  if (DepthBelow(parent) > kMaxObjectDepth)
    return Fail(where, "nested too deep: more than " + std::to_string(kMaxObjectDepth) + " object levels");
  for (auto& [key, v] : e.items())
    if (!kObjectKeys.count(key)) return Fail(where, "unknown key " + Quote(key) + " in an object entry");

  GameObject* obj = nullptr;
  std::string path;
  if (e.contains("template")) {
    if (!e["template"].is_string()) return Fail(where, "'template' must be a template name");
    std::string tplName = e["template"].get<std::string>();
    std::string shown = name.empty() ? tplName : name;
    std::string shownPath = parentPath.empty() ? shown : parentPath + "/" + shown;
    if (auto loop = std::find(includes_.begin(), includes_.end(), tplName); loop != includes_.end()) {
      std::string chain;
      for (auto it = loop; it != includes_.end(); ++it) chain += *it + ".json -> ";
      return Fail(shownPath, "template " + Quote(tplName) + " includes itself: " + chain + tplName + ".json");
    }
    std::string error;
    auto tpl = engine_.templates().Get(tplName, error, includes_);
    if (!tpl) return Fail(shownPath, "template " + Quote(tplName) + ": " + error);
    auto includes = includes_;
    includes.push_back(tplName);
    Unit sub(engine_, tpl->file, objects_, includes);
    // The template checked out on its own; what fails here fails in this place of this file.
    auto inPlace = [&](const std::string& err) { return Fail(shownPath, "template " + Quote(tplName) + ": " + err); };
    if (auto err = sub.BuildObject(tpl->root, parent, parentPath, obj)) return inPlace(*err);
    if (parent) sub.roots_.push_back(obj);  // paths inside a template start at its root
    if (auto err = sub.ResolveAll()) return inPlace(*err);
    if (!name.empty()) obj->SetName(name);
    path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
    if (auto err = ApplyHeader(e, *obj, path)) return err;
    if (e.contains("overrides"))
      if (auto err = ApplyOverrides(e["overrides"], *obj, path)) return err;
  } else {
    if (name.empty()) return Fail(where, "an object entry needs a \"name\"");
    if (e.contains("overrides")) return Fail(where, "'overrides' only goes with \"template\"");
    path = parentPath.empty() ? name : parentPath + "/" + name;
    auto fresh = engine_.scene().NewDetachedObject(name);
    obj = fresh.get();
    objects_.push_back(std::move(fresh));
    if (parent) obj->transform().SetParent(parent, false);
    if (auto err = ApplyHeader(e, *obj, path)) return err;
  }
  if (!parent) roots_.push_back(obj);
  made = obj;
  if (e.contains("components"))
    if (auto err = BuildComponents(e["components"], *obj, path)) return err;
  if (e.contains("children"))
    if (auto err = BuildChildren(e["children"], *obj, path)) return err;
  return {};
}

Error Unit::CheckRequired(const std::vector<std::shared_ptr<GameObject>>& objects) const {
  for (const auto& obj : objects) {
    for (const auto& c : obj->components()) {
      const ComponentType* type = engine_.registry().FindByType(typeid(*c));
      if (!type) continue;
      for (const auto& [fieldName, field] : type->fields) {
        if (!field.required || !field.isSet || field.isSet(*c)) continue;
        std::string want = field.typeLabel;
        if (auto orNull = want.find(" or null"); orNull != std::string::npos) want.erase(orNull);
        return Fail(PathOf(*obj), "component " + type->name + ", field " + Quote(fieldName) + " is required (" + want +
                                      "), and none is given");
      }
    }
  }
  return {};
}

// Builds one copy of a template; `includes` holds the templates it is inside of, itself last.
Error BuildTemplateTree(Engine& engine, const Template& t, BuiltObjects& out, std::vector<std::string> includes) {
  Unit unit(engine, t.file, out.objects, std::move(includes));
  GameObject* made = nullptr;
  if (auto err = unit.BuildObject(t.root, nullptr, "", made)) return err;
  if (auto err = unit.ResolveAll()) return err;
  if (auto err = unit.CheckRequired(out.objects)) return err;
  out.roots = unit.roots_;
  return {};
}

}  // namespace

std::shared_ptr<const Template> TemplateLibrary::Get(const std::string& name, std::string& error) {
  return Get(name, error, {});
}

std::shared_ptr<const Template> TemplateLibrary::Get(const std::string& name, std::string& error,
                                                     const std::vector<std::string>& includedFrom) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::string path = engine_->config().assetDir + "/templates/" + name + ".json";
  if (checking_.size() >= static_cast<size_t>(kMaxTemplateNesting)) {
    error = path + ": templates nested too deep: more than " + std::to_string(kMaxTemplateNesting) +
            " inside one another";
    return nullptr;
  }
  if (IsFolder(path)) {
    error = path + ": is a folder, not a template file";
    return nullptr;
  }
  json doc;
  std::string parseError;
  if (!ReadJsonFile(path, doc, parseError)) {
    error = path + ": " + parseError;
    return nullptr;
  }
  if (!doc.is_object()) {
    error = path + ": a template file holds one object entry";
    return nullptr;
  }
  auto t = std::make_shared<Template>(Template{name, path, std::move(doc)});
  if (checking_.count(name)) return t;  // named from inside its own check: that check covers it
  checking_.insert(name);
  BuiltObjects scratch;
  auto includes = includedFrom;
  includes.push_back(name);
  auto err = BuildTemplateTree(*engine_, *t, scratch, std::move(includes));
  checking_.erase(name);
  if (err) {
    error = *err;
    return nullptr;
  }
  cache_[name] = t;
  return t;
}

std::string SceneLoader::ScenePath(const std::string& sceneName) const {
  return engine_->config().assetDir + "/scenes/" + sceneName + ".json";
}

std::optional<std::string> SceneLoader::BuildScene(const std::string& sceneName, BuiltObjects& out) {
  std::string file = ScenePath(sceneName);
  if (IsFolder(file)) return file + ": is a folder, not a scene file";
  json doc;
  std::string error;
  if (!ReadJsonFile(file, doc, error)) return file + ": " + error;
  return BuildSceneData(doc, file, out);
}

std::optional<std::string> SceneLoader::BuildSceneData(const nlohmann::json& doc, const std::string& file,
                                                       BuiltObjects& out) {
  if (!doc.is_object()) return file + ": a scene file is a JSON object with \"objects\"";
  for (auto& [key, v] : doc.items())
    if (key != "objects" && key != "comment") return file + ": unknown top-level key " + Quote(key);
  if (!doc.contains("objects") || !doc["objects"].is_array()) return file + ": \"objects\" must be an array";
  Unit unit(*engine_, file, out.objects, {});
  for (const json& e : doc["objects"]) {
    GameObject* made = nullptr;
    if (auto err = unit.BuildObject(e, nullptr, "", made)) return err;
  }
  if (auto err = unit.ResolveAll()) return err;
  if (auto err = unit.CheckRequired(out.objects)) return err;
  out.roots = unit.roots_;
  return {};
}

std::optional<std::string> SceneLoader::BuildTemplate(const Template& t, BuiltObjects& out) {
  return BuildTemplateTree(*engine_, t, out, {t.name});
}

}  // namespace engine
