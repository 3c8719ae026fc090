// Materials: the shared library by name with its definitions file (read once the game has
// registered its textures), and a renderer's shared list against its own instance copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureLibrary.h"
#include "support/EngineSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

TEST(MaterialLibrary, DefinitionsNamesAndBrokenEntries) {
  TempDir dir;
  auto file = dir.Write("materials.json", R"({
    "comment": "notes are allowed",
    "Floor": { "texture": "Checker", "tiling": [3, 20], "gloss": 0.85, "color": [1, 0.9, 0.8] },
    "Glow": { "emission": [1, 0.5, 0], "blend": "additive", "unlit": true },
    "Broken": { "gloss": "shiny" },
    "Typo": { "glos": 0.3 },
    "No Such Texture": { "texture": "Plaid Velvet" } })");
  engine::TextureLibrary textures;
  engine::MaterialLibrary lib(textures);
  auto err = lib.LoadDefinitions(file.string());
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("line 5: 'Broken'.gloss"), std::string::npos) << *err;
  EXPECT_NE(err->find("line 6: 'Typo'.glos"), std::string::npos) << *err;
  EXPECT_NE(err->find("line 7: 'No Such Texture'.texture"), std::string::npos) << *err;
  EXPECT_NE(err->find("Plaid Velvet"), std::string::npos) << *err;

  // The good entries around the broken ones still count.
  engine::MaterialRef floor = lib.Get("Floor");
  EXPECT_EQ(floor->texture, "Checker");
  EXPECT_FLOAT_EQ(floor->tiling.y, 20.0f);
  EXPECT_FLOAT_EQ(floor->color.w, 1.0f) << "a colour of three numbers is opaque";
  EXPECT_EQ(lib.Get("Glow")->blend, engine::BlendMode::Additive);
  EXPECT_EQ(lib.Get("Floor"), floor) << "the shared material is made once";

  // A name without a definition takes the texture of that name, or is plain white.
  EXPECT_EQ(lib.Get("Cloud")->texture, "Cloud");
  engine::LogCapture log;
  engine::MaterialRef plain = lib.Get("Broken");
  EXPECT_TRUE(plain->texture.empty());
  EXPECT_EQ(plain->color, glm::vec4(1.0f));
  EXPECT_TRUE(log.Contains("no material is called 'Broken'"));
}

TEST(MaterialLibrary, MissingOrUnreadableFiles) {
  TempDir dir;
  engine::TextureLibrary textures;
  engine::MaterialLibrary lib(textures);
  EXPECT_FALSE(lib.LoadDefinitions((dir.path() / "absent.json").string()).has_value());
  auto bad = dir.Write("bad.json", "{\n  \"Lane\": { \"gloss\": 0.5 },\n  \"Wall\": { \"gloss\" 0.5 }\n}");
  auto err = lib.LoadDefinitions(bad.string());
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->rfind(bad.string() + ": not valid JSON: parse error at line 3, column 23", 0), 0u) << *err;
  auto list = dir.Write("list.json", "[1, 2]");
  EXPECT_TRUE(lib.LoadDefinitions(list.string()).has_value());
}

// The engine reads materials.json when a material is first asked for, not when it starts: the
// textures the definitions name are registered into the engine after it is made.
TEST(MaterialLibrary, TheEnginesDefinitionsMayNameTexturesRegisteredAfterItStarted) {
  TestEngine game;
  game.assets().Write("materials.json", R"({ "Late Floor": { "texture": "Late Paint", "gloss": 0.5 } })");
  game.Restart();
  game.engine().textures().Register("Late Paint", [](engine::texture_canvas::Canvas& c, uint32_t) {
    engine::texture_canvas::Fill(c, [](float u, float) { return engine::texture_canvas::Texel{glm::vec3(u)}; });
  }, 0.0f);
  engine::LogCapture log;
  engine::MaterialRef floor = game.engine().materials().Get("Late Floor");
  EXPECT_EQ(floor->texture, "Late Paint");
  EXPECT_FLOAT_EQ(floor->gloss, 0.5f);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_TRUE(game.engine().materials().Knows("Late Paint"));
  TestEngine other;
  EXPECT_FALSE(other.engine().textures().Knows("Late Paint")) << "a recipe belongs to the engine it was registered into";
  EXPECT_FALSE(other.engine().materials().Knows("Late Paint"));
}

TEST(MaterialLibrary, TheEnginesBrokenDefinitionsAreReportedAtTheirFirstUse) {
  TestEngine game;
  game.assets().Write("materials.json", R"({ "Floor": { "texture": "Plaid Velvet" }, "Glow": { "gloss": 0.9 ")");
  game.Restart();
  engine::LogCapture log;
  game.engine().materials().Get("Glow");
  game.engine().materials().Get("Floor");
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("materials.json: not valid JSON") != std::string::npos; }),
            1) << "the file is reported once, at the first material";
  EXPECT_TRUE(log.Contains("no material is called 'Floor'"));

  game.assets().Write("materials.json", R"({ "Floor": { "texture": "Plaid Velvet" }, "Glow": { "gloss": 0.9 } })");
  game.Restart();
  log.Clear();
  EXPECT_FLOAT_EQ(game.engine().materials().Get("Glow")->gloss, 0.9f) << "the good entry still counts";
  EXPECT_TRUE(log.Contains("materials.json: line 1: 'Floor'.texture: no texture is called 'Plaid Velvet'"));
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
