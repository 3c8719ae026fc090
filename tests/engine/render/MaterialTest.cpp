// Materials: the shared library by name with its definitions file, and a renderer's shared list
// against its own instance copies.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

TEST(MaterialLibrary, DefinitionsNamesAndBrokenEntries) {
  TempDir dir;
  auto file = dir.Write("materials.json", R"({
    "comment": "notes are allowed",
    "Lane Wood": { "texture": "Wood Plank", "tiling": [3, 20], "gloss": 0.85, "color": [1, 0.9, 0.8] },
    "Glow": { "emission": [1, 0.5, 0], "blend": "additive", "unlit": true },
    "Broken": { "gloss": "shiny" },
    "Typo": { "glos": 0.3 },
    "No Such Texture": { "texture": "Plaid Velvet" } })");
  engine::MaterialLibrary lib;
  auto err = lib.LoadDefinitions(file.string());
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("line 5: 'Broken'.gloss"), std::string::npos) << *err;
  EXPECT_NE(err->find("line 6: 'Typo'.glos"), std::string::npos) << *err;
  EXPECT_NE(err->find("line 7: 'No Such Texture'.texture"), std::string::npos) << *err;
  EXPECT_NE(err->find("Plaid Velvet"), std::string::npos) << *err;

  // The good entries around the broken ones still count.
  engine::MaterialRef lane = lib.Get("Lane Wood");
  EXPECT_EQ(lane->texture, "Wood Plank");
  EXPECT_FLOAT_EQ(lane->tiling.y, 20.0f);
  EXPECT_FLOAT_EQ(lane->color.w, 1.0f) << "a colour of three numbers is opaque";
  EXPECT_EQ(lib.Get("Glow")->blend, engine::BlendMode::Additive);
  EXPECT_EQ(lib.Get("Lane Wood"), lane) << "the shared material is made once";

  // A name without a definition takes the texture of that name, or is plain white.
  EXPECT_EQ(lib.Get("Brown Marble")->texture, "Brown Marble");
  engine::LogCapture log;
  engine::MaterialRef plain = lib.Get("Broken");
  EXPECT_TRUE(plain->texture.empty());
  EXPECT_EQ(plain->color, glm::vec4(1.0f));
  EXPECT_TRUE(log.Contains("no material is called 'Broken'"));
}

TEST(MaterialLibrary, MissingOrUnreadableFiles) {
  TempDir dir;
  engine::MaterialLibrary lib;
  EXPECT_FALSE(lib.LoadDefinitions((dir.path() / "absent.json").string()).has_value());
  auto bad = dir.Write("bad.json", "{\n  \"Lane\": { \"gloss\": 0.5 },\n  \"Wall\": { \"gloss\" 0.5 }\n}");
  auto err = lib.LoadDefinitions(bad.string());
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->rfind(bad.string() + ": not valid JSON: parse error at line 3, column 23", 0), 0u) << *err;
  auto list = dir.Write("list.json", "[1, 2]");
  EXPECT_TRUE(lib.LoadDefinitions(list.string()).has_value());
}

TEST(MaterialOffsets, ArePerPropertyAndCopiedWithTheMaterial) {
  engine::Material m;
  EXPECT_EQ(m.GetTextureOffset(engine::Material::kMainTex), glm::vec2(0.0f));
  m.SetTextureOffset("_MainTex", {0.1f, 0.5f});
  m.SetTextureOffset("_BumpMap", {-0.01f, 0.5f});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.1f, 0.5f));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), glm::vec2(-0.01f, 0.5f));
  auto copy = m.Clone();
  copy->SetTextureOffset("_MainTex", {0.2f, 0.0f});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.1f, 0.5f));
}

TEST(MeshRendererMaterials, SharedChangesReachEveryoneInstanceChangesOnlyTheirOwner) {
  TestEngine game;
  game.WriteScene("S", R"({"objects": [
    { "name": "A", "components": [ { "type": "MeshFilter", "shape": "sphere" },
                                   { "type": "MeshRenderer", "materials": ["Shiny", "Glaze"] } ] },
    { "name": "B", "components": [ { "type": "MeshFilter", "shape": "sphere" },
                                   { "type": "MeshRenderer", "materials": ["Shiny"] } ] } ]})");
  game.Load("S");
  auto* a = game.engine().Find("A")->GetComponent<engine::MeshRenderer>();
  auto* b = game.engine().Find("B")->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(a->sharedMaterials().size(), 2u);
  EXPECT_EQ(a->sharedMaterials()[0]->name, "Shiny") << "the first material is entry 0";
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

  a->sharedMaterial()->color = {1, 0, 0, 1};
  EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(1, 0, 0, 1)) << "a shared change reaches every user";

  engine::MaterialRef own = a->material();
  own->color = {0, 1, 0, 1};
  EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(1, 0, 0, 1)) << "an instance change leaked to another renderer";
  EXPECT_EQ(a->material(), own) << "the instance copy is made once";
  EXPECT_EQ(a->sharedMaterials()[1], game.engine().materials().Get("Glaze")) << "entry 1 is still shared";
  EXPECT_NE(a->materials()[1], game.engine().materials().Get("Glaze")) << "materials() copies every entry";

  // Setting a shared material replaces entry 0 only.
  b->SetSharedMaterial(game.engine().materials().Get("Glaze"));
  EXPECT_EQ(b->sharedMaterials().size(), 1u);
  EXPECT_EQ(b->sharedMaterial()->name, "Glaze");
}

}  // namespace
