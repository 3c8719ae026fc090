// Previews: a few meshes drawn into a picture on a transparent background and kept as a texture,
// drawn once; nothing at all without a picture to draw into.

#include "engine/render/PreviewRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/TextureLibrary.h"

namespace {

using testing_support::TestEngine;

// Checks how shots of meshes become named textures, mostly with the red sphere built here. The
// drawing test needs a working offscreen picture: it reads pixels back, then asks again by the
// same name and in a batch while watching the count of drawings. The remaining tests run without
// one and cover refused requests, the collecting of parts from an object's hierarchy, and how the
// texture library chooses between an added picture and a recipe of the same name.
engine::PreviewShot RedBall(int width = 64, int height = 64) {
  auto red = std::make_shared<engine::Material>();
  red->name = "Red";
  red->color = {0.8f, 0.05f, 0.05f, 1.0f};
  engine::PreviewShot shot;
  shot.parts.push_back({engine::shapes::Sphere(glm::vec3(3.0f)), {red}, glm::mat4(1.0f)});
  shot.width = width;
  shot.height = height;
  return shot;
}

TEST(PreviewRendererTest, APictureShowsTheLitModelOnATransparentBackgroundAndIsKept) {
  TestEngine game(false, 1, engine::Video::Offscreen);
  // A machine that cannot open the offscreen video skips the test instead of failing it.
  if (!game.engine().videoError().empty()) GTEST_SKIP() << game.engine().videoError();
  engine::Engine& e = game.engine();
  // Width and height differ, so a picture with its sides swapped would be noticed.
  ASSERT_TRUE(engine::MakePreviewTexture(e, "Red Ball", RedBall(64, 96)));
  auto set = e.textures().Get("Red Ball");
  ASSERT_TRUE(set);
  const engine::Image& img = set->albedo;
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 96);
  EXPECT_EQ(img.at(0, 0)[3], 0);
  EXPECT_EQ(img.at(63, 95)[3], 0);
  const uint8_t* middle = img.at(32, 48);
  EXPECT_EQ(middle[3], 255);
  EXPECT_GT(middle[0], 2 * middle[1]) << "red";
  // The sphere fills the height, whatever its size: its top and bottom rows are near the edges.
  int top = -1, bottom = -1;
  // The first opaque row sets top and later ones keep overwriting bottom, which ends as the last
  // opaque row. If nothing is opaque both stay -1 and the check on bottom fails.
  for (int y = 0; y < img.height; ++y)
    if (img.at(32, y)[3] > 128) (top < 0 ? top : bottom) = y;
  EXPECT_LT(top, 10);
  EXPECT_GT(bottom, 85);
  // Lit from above: the top is brighter than the bottom.
  EXPECT_GT(img.at(32, 20)[0], img.at(32, 80)[0] + 20);

  EXPECT_EQ(e.previews().drawn(), 1);
  // This shot is 64 by 64, unlike the first, yet nothing is drawn: a kept picture is found by its
  // name, not by its content.
  EXPECT_TRUE(engine::MakePreviewTexture(e, "Red Ball", RedBall()));
  EXPECT_EQ(e.previews().drawn(), 1) << "kept: not drawn again";

  // Several at once give the pictures each would give alone.
  std::vector<engine::NamedPreview> many = {{"A", RedBall(40, 40)}, {"B", RedBall(70, 30)}, {"A", RedBall(40, 40)}};
  std::vector<bool> made = engine::MakePreviewTextures(e, many);
  EXPECT_EQ(made, (std::vector<bool>{true, true, true}));
  // The count was 1 before the batch; A and B add one each, and the second A reuses the first.
  EXPECT_EQ(e.previews().drawn(), 3) << "one drawing for a name asked twice";
  engine::Image alone;
  // Draw puts its result in the image passed in and is given no name, which makes it a reference
  // for the batch's A, compared byte for byte.
  ASSERT_TRUE(e.previews().Draw(e, RedBall(40, 40), alone));
  EXPECT_EQ(e.textures().Get("A")->albedo.rgba, alone.rgba);
  EXPECT_EQ(e.textures().Get("B")->albedo.width, 70);
}

TEST(PreviewRendererTest, WithoutAPictureNothingIsDrawnNorKept) {
  TestEngine game;
  engine::Engine& e = game.engine();
  EXPECT_FALSE(engine::MakePreviewTexture(e, "Red Ball", RedBall()));
  // A failed request must leave no entry behind, or the name would count as known without having a
  // picture.
  EXPECT_FALSE(e.textures().Knows("Red Ball"));
  EXPECT_EQ(engine::MakePreviewTextures(e, {{"Red Ball", RedBall()}}), std::vector<bool>{false});
  EXPECT_FALSE(engine::MakePreviewTexture(e, "Nothing", engine::PreviewShot{})) << "nothing to draw";
}

TEST(PreviewRendererTest, AHiddenModelsMeshesArePlacedRelativeToItsRoot) {
  TestEngine game;
  engine::Engine& e = game.engine();
  engine::GameObject* root = e.CreateObject("Model");
  root->transform().SetPosition(glm::vec3(-200.0f, 5.0f, 0.0f));
  root->transform().SetLocalScale(glm::vec3(3.0f));
  engine::GameObject* part = e.CreateObject("Part");
  part->transform().SetParent(&root->transform(), false);
  part->transform().SetLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));
  part->AddComponent<engine::MeshFilter>()->SetMesh(engine::shapes::Sphere(glm::vec3(1.0f)));
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({e.materials().Get("Plain")});
  renderer->SetEnabled(false);
  std::vector<engine::PreviewPart> parts = engine::PreviewPartsOf(*root);
  ASSERT_EQ(parts.size(), 1u) << "a renderer that is off is pictured too";
  // The fourth column of the matrix is the translation. In the world the part sits at x = -200 + 3
  // * 1 = -197; relative to the root, its position and scale drop out and 1 remains.
  const glm::vec3 at(parts[0].model[3]);
  EXPECT_NEAR(at.x, 1.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST(PreviewRendererTest, AnAddedPictureIsATextureUntilARecipeTakesItsName) {
  // Recipes are painted 8 texels wide here while the added picture is 4 wide, so the width tells
  // which of the two a name gives.
  engine::TextureLibrary lib(8);
  engine::Image picture(4, 2);
  picture.rgba.assign(picture.rgba.size(), 200);
  lib.Add("Thumb", picture);
  ASSERT_TRUE(lib.Knows("Thumb"));
  EXPECT_EQ(lib.Get("Thumb")->albedo.rgba, picture.rgba);
  EXPECT_EQ(lib.Get("Thumb")->normal.at(1, 1)[2], 255) << "a flat normal map";
  EXPECT_TRUE(lib.Make("Thumb", 8).albedo.empty()) << "no recipe paints it";
  // Registering a recipe replaces the added picture under that name, and the Add further down must
  // not bring it back.
  lib.Register("Thumb", [](engine::texture_canvas::Canvas&, uint32_t) {}, 0.0f);
  EXPECT_EQ(lib.Get("Thumb")->albedo.width, 8) << "the recipe's texture";
  lib.Add("Thumb", picture);
  EXPECT_EQ(lib.Get("Thumb")->albedo.width, 8) << "a painted texture keeps its name";
}

}  // namespace
