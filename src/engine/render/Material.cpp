#include "engine/render/Material.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

using json = nlohmann::json;

std::optional<std::string> ReadVec(const json& v, float* out, int n, const std::string& what) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) return what + " expects an array of " + std::to_string(n) + " numbers";
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return what + " expects numbers";
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return {};
}

std::optional<std::string> ReadNumber(const json& v, float& out, const std::string& what) {
  if (!v.is_number()) return what + " expects a number";
  out = v.get<float>();
  return {};
}

std::optional<std::string> ReadDefinition(const std::string& name, const json& e, const TextureLibrary& textures,
                                          Material& m) {
  if (!e.is_object()) return "'" + name + "' must be an object";
  m.name = name;
  if (textures.Knows(name)) m.texture = name;
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    const std::string what = "'" + name + "'." + key;
    std::optional<std::string> err;
    if (key == "color") {
      if (v.is_array() && v.size() == 3) {
        err = ReadVec(v, &m.color.x, 3, what);
        m.color.w = 1.0f;
      } else {
        err = ReadVec(v, &m.color.x, 4, what);
      }
    } else if (key == "gloss") {
      err = ReadNumber(v, m.gloss, what);
    } else if (key == "metallic") {
      err = ReadNumber(v, m.metallic, what);
    } else if (key == "bump") {
      err = ReadNumber(v, m.bumpStrength, what);
    } else if (key == "tiling") {
      err = ReadVec(v, &m.tiling.x, 2, what);
    } else if (key == "emission") {
      err = ReadVec(v, &m.emission.x, 3, what);
    } else if (key == "texture") {
      if (!v.is_string()) return what + " expects a texture name";
      m.texture = v.get<std::string>();
      if (!m.texture.empty() && !textures.Knows(m.texture)) return what + ": no texture is called '" + m.texture + "'";
    } else if (key == "blend") {
      std::string b = v.is_string() ? v.get<std::string>() : "";
      if (b == "opaque") m.blend = BlendMode::Opaque;
      else if (b == "alpha") m.blend = BlendMode::Alpha;
      else if (b == "additive") m.blend = BlendMode::Additive;
      else return what + " expects \"opaque\", \"alpha\" or \"additive\"";
    } else if (key == "unlit" || key == "doubleSided") {
      if (!v.is_boolean()) return what + " expects true or false";
      (key == "unlit" ? m.unlit : m.doubleSided) = v.get<bool>();
    } else if (key == "comment") {
      // notes for whoever edits the file
    } else {
      return what + " is not a material property";
    }
    if (err) return err;
  }
  return {};
}

}  // namespace

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

void Material::SetTextureOffset(const std::string& property, const glm::vec2& offset) { offsets_[property] = offset; }

void MaterialLibrary::LoadDefinitionsLater(const std::string& file) { pending_ = file; }

void MaterialLibrary::LoadPending() {
  if (pending_.empty()) return;
  const std::string file = std::move(pending_);
  pending_.clear();
  if (auto err = LoadDefinitions(file)) Log::Error(*err);
}

std::optional<std::string> MaterialLibrary::LoadDefinitions(const std::string& file) {
  LoadPending();  // a file asked for earlier is read first, so this one's definitions win
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  json doc;
  std::string parseError;
  if (!ParseJson(content, doc, parseError)) {
    // "bad JSON: parse error at line 3, column 5: ..." names the place.
    if (parseError.rfind("bad JSON: ", 0) == 0) parseError.erase(0, 10);
    return file + ": not valid JSON: " + parseError;
  }
  if (!doc.is_object()) return file + ": must hold an object of material definitions";
  // A broken entry is skipped and reported at its line; the good ones around it still count.
  std::string problems;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "comment") continue;
    Material m;
    if (auto err = ReadDefinition(it.key(), it.value(), textures_, m)) {
      int line = LineOfTopLevelKey(content, it.key());
      problems += (problems.empty() ? "" : "; ") + (line > 0 ? "line " + std::to_string(line) + ": " : "") + *err;
      continue;
    }
    defs_[it.key()] = m;
  }
  if (!problems.empty()) return file + ": " + problems;
  return {};
}

bool MaterialLibrary::Knows(const std::string& name) {
  LoadPending();
  return defs_.count(name) > 0 || textures_.Knows(name);
}

MaterialRef MaterialLibrary::Get(const std::string& name) {
  LoadPending();
  if (auto it = shared_.find(name); it != shared_.end()) return it->second;
  auto m = std::make_shared<Material>();
  if (auto d = defs_.find(name); d != defs_.end()) {
    *m = d->second;
  } else {
    m->name = name;
    if (textures_.Knows(name)) m->texture = name;
    else Log::Warning("no material is called '" + name + "': using plain white");
  }
  shared_[name] = m;
  return m;
}

}  // namespace engine
