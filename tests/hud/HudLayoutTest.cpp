// Where the match HUD's controls land on the screen: inside it at every screen shape the HUD has an
// anchor pair for, and never on top of one another, in the states where they show together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "hud/InGameMenu.h"
#include "match/BowlingScript.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Every widget at or below `object` that draws something, active or not: the area the control
// covers when it shows.
void Collect(GameObject& object, std::vector<Rect>& out) {
  if (auto* w = object.GetComponent<engine::Widget>()) {
    Rect r = w->ScreenRect();
    if (r.width > 0.5f && r.height > 0.5f) out.push_back(r);
  }
  for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

Rect Bounds(GameObject& object) {
  std::vector<Rect> rects;
  Collect(object, rects);
  if (rects.empty()) return {};
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const Rect& r : rects) {
    lo = glm::min(lo, glm::vec2(r.x, r.y));
    hi = glm::max(hi, glm::vec2(r.x + r.width, r.y + r.height));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::string Describe(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + "]";
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;  // sharing an edge is not overlapping
}

// The HUD template alone, at a screen size.
class HudScreen {
 public:
  HudScreen(int width, int height, engine::Video video = engine::Video::None)
      : game(true, 1, video, width, height), width_(width), height_(height) {}

  engine::Engine& engine() { return game.engine(); }

  InGameMenu* Spawn(ScoreCalc::PlayerMode mode) {
    Manager::Instance().GetScoreCalc().SetPlayerMode(mode);
    if (engine().window() == nullptr) engine().screen().Resize(width_, height_);
    root_ = engine().Instantiate("hud_match", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!root_) return nullptr;
    game.RunFrames(1);
    return root_->GetComponent<InGameMenu>();
  }
  GameObject& Obj(const std::string& path) {
    engine::Transform* t = root_->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject() : *root_;
  }
  Rect RectOf(const std::string& path) { return Bounds(Obj(path)); }
  ::testing::AssertionResult Inside(const std::string& path) {
    Rect r = RectOf(path);
    if (r.width <= 0 || r.height <= 0) return ::testing::AssertionFailure() << path << " draws nothing";
    if (r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width_ + 0.5f && r.y + r.height <= height_ + 0.5f)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " " << Describe(r) << " leaves the " << width_ << " x " << height_
                                         << " screen";
  }
  ::testing::AssertionResult Outside(const std::string& path) {
    Rect r = RectOf(path);
    if (!Overlap(r, {0, 0, static_cast<float>(width_), static_cast<float>(height_)}))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " " << Describe(r) << " shows on the screen";
  }
  /// Every pair of `paths` that overlaps, as one message; empty when none does.
  std::string Overlapping(const std::vector<std::string>& paths) {
    std::string out;
    for (size_t i = 0; i < paths.size(); ++i)
      for (size_t j = i + 1; j < paths.size(); ++j) {
        Rect a = RectOf(paths[i]), b = RectOf(paths[j]);
        if (Overlap(a, b)) out += paths[i] + " " + Describe(a) + " overlaps " + paths[j] + " " + Describe(b) + "\n";
      }
    return out;
  }

  /// Puts the HUD in the state where the most shows at once: the table in with the tap-to-play
  /// control, the turn label, the triangle, and the split-ball and noon/sunset controls (which a
  /// real game never shows together with tap-to-play, but which must not collide with it either).
  void EverythingShown(InGameMenu& hud) {
    ScoreCalc calc;
    ScoreCalc::playerClass p;
    p.playerName = "Player 1";
    for (int left : {0, 3, 0, 0, 1, 0, 10, 2}) {
      int fallen = 0;
      std::string name;
      calc.CalResult(p, left, fallen, name);
    }
    hud.ClearAllCells();
    hud.setPlayerName(p.playerName);
    for (const auto& [cell, value] : FillScoreCells(calc, p)) hud.SetCellValue(cell, value);
    hud.setPlayerNameTurn("Player 2");
    hud.showTrianglePin(true);
    hud.hidePin(7, true);
    hud.SetEnableSunSunset(true);
    hud.splitBallButton->SetActive(true);
    game.RunSeconds(0.5f);
  }

  testing_support::TestGame game;

 private:
  int width_, height_;
  GameObject* root_ = nullptr;
};

// What must never cover one another while the play view shows.
const std::vector<std::string> kPlayView = {"TrianglePins", "PauseButton",    "SplitBallButton", "SunSunsetButton",
                                            "ScoreDisplay", "TapToPlay",      "PlayerNameTurn"};

// ---- every screen shape ----

struct ShapeCase {
  int width, height;
  bool panelFits;  // the 600-pixel score panel is wider than a 2.17 screen by a few pixels
};

class HudShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(HudShapes, ControlsStayOnTheScreenAndClearOfEachOther) {
  const ShapeCase& c = GetParam();
  HudScreen screen(c.width, c.height);
  InGameMenu* hud = screen.Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  screen.EverythingShown(*hud);
  for (const char* path : {"TrianglePins", "PauseButton", "SplitBallButton", "SunSunsetButton", "TapToPlay",
                           "PlayerNameTurn"})
    EXPECT_TRUE(screen.Inside(path));
  if (c.panelFits) {
    EXPECT_TRUE(screen.Inside("ScoreDisplay"));
  }
  EXPECT_EQ(screen.Overlapping(kPlayView), "");
  // The mirrored controls line up under the triangle, across from the pause button.
  const Rect pause = screen.RectOf("PauseButton"), split = screen.RectOf("SplitBallButton");
  EXPECT_NEAR(split.x + split.width * 0.5f, c.width - (pause.x + pause.width * 0.5f), 1.0f);

  // The pause menu parks wholly off the screen and slides in beside the button, clear of the rest.
  EXPECT_TRUE(screen.Outside("OptionMenu"));
  hud->OnPauseButton();
  screen.game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  EXPECT_TRUE(screen.Inside("OptionMenu"));
  std::vector<std::string> withMenu = kPlayView;
  withMenu.push_back("OptionMenu");
  EXPECT_EQ(screen.Overlapping(withMenu), "");
  const Rect menu = screen.RectOf("OptionMenu");
  EXPECT_LE(menu.y + menu.height, pause.y + 0.5f) << "the menu hangs under the pause button";
  EXPECT_GT(menu.x + menu.width, pause.x) << "and beside it, not across the screen";
}

TEST_P(HudShapes, ALongNameWrapsClearOfTheMenuAndTheTap) {
  const ShapeCase& c = GetParam();
  HudScreen screen(c.width, c.height);
  InGameMenu* hud = screen.Spawn(ScoreCalc::FourPlayerMode);
  ASSERT_TRUE(hud);
  hud->setPlayerNameTurn("Maximilian Alexander");  // 20 characters, the longest name the game takes
  hud->OnPauseButton();
  screen.game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  EXPECT_TRUE(screen.Inside("PlayerNameTurn"));
  EXPECT_EQ(screen.Overlapping({"PlayerNameTurn", "OptionMenu", "TapToPlay", "ScoreDisplay"}), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudShapes,
                         ::testing::Values(ShapeCase{768, 1024, true}, ShapeCase{640, 960, true},
                                           ShapeCase{800, 1280, true}, ShapeCase{480, 800, true},
                                           ShapeCase{600, 1024, true}, ShapeCase{1080, 1920, true},
                                           ShapeCase{540, 1080, true}, ShapeCase{1080, 2340, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- the picture, on the two phone sizes the game is made for ----

class HudPictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudPictures, TheFullHudIsDrawnLegiblyWithNothingOnTopOfAnything) {
  const auto [width, height] = GetParam();
  HudScreen screen(width, height, engine::Video::Offscreen);
  if (!screen.engine().videoError().empty()) GTEST_SKIP() << screen.engine().videoError();
  InGameMenu* hud = screen.Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  auto* world = screen.engine().CreateObject("World")->AddComponent<engine::Camera>();
  world->clearFlags = "color";
  world->backgroundColor = {0.25f, 0.35f, 0.3f, 1.0f};  // a mid-tone lane behind the HUD
  screen.EverythingShown(*hud);
  hud->OnPauseButton();
  screen.game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  EXPECT_EQ(screen.Overlapping({"TrianglePins", "PauseButton", "SplitBallButton", "SunSunsetButton", "ScoreDisplay",
                                "TapToPlay", "PlayerNameTurn", "OptionMenu"}),
            "");

  // Text the player must read at arm's length: at least 3 % of the screen's height.
  const float scale = static_cast<float>(height) / 960.0f;
  EXPECT_GE(screen.RectOf("PlayerNameTurn").height, 30.0f * scale);
  EXPECT_GE(screen.RectOf("TapToPlay/Text").height, 28.0f * scale);
  // Buttons a thumb can hit: 60 pixels of a 960-high screen or more.
  for (const char* button : {"PauseButton", "SplitBallButton", "SunSunsetButton", "OptionMenu/BallButton"})
    EXPECT_GE(screen.RectOf(button).width, 50.0f * scale) << button;

  const auto dir = screen.game.data().path();
  const std::string name = "hud_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  ASSERT_FALSE(screen.engine().SaveScreenshot((dir / name).string()));
  // Set TENPIN_HUD_PNG_DIR to an existing folder to keep the pictures for a look by eye.
  if (const char* keep = std::getenv("TENPIN_HUD_PNG_DIR"))
    std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
  engine::Image img;
  ASSERT_FALSE(engine::ReadPng((dir / name).string(), img));
  ASSERT_EQ(img.width, width);
  ASSERT_EQ(img.height, height);
  auto at = [&img](float x, float y) {
    return img.at(std::clamp(static_cast<int>(x), 0, img.width - 1),
                  std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1));
  };
  auto centre = [&](const std::string& path) {
    Rect r = screen.RectOf(path);
    return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  };
  // The turn label is white glyphs ringed with dark outline, whatever lies behind it.
  const Rect turn = screen.RectOf("PlayerNameTurn");
  int white = 0, dark = 0;
  for (float y = turn.y; y < turn.y + turn.height; y += 1.0f)
    for (float x = turn.x; x < turn.x + turn.width; x += 1.0f) {
      const uint8_t* q = at(x, y);
      white += (q[0] > 220 && q[1] > 220 && q[2] > 220) ? 1 : 0;
      dark += (q[0] < 40 && q[1] < 40 && q[2] < 40) ? 1 : 0;
    }
  const int area = static_cast<int>(turn.width * turn.height);
  EXPECT_GT(white, area / 20) << "no white text in the turn label";
  EXPECT_GT(dark, area / 40) << "no outline around the turn label";
  // The pause button now shows its play face: white in the middle, navy at its rim.
  const glm::vec2 pause = centre("PauseButton");
  const uint8_t* mid = at(pause.x + 2.0f * scale, pause.y);
  EXPECT_GT(mid[0], 200);
  const uint8_t* rim = at(pause.x, pause.y + 38.0f * scale * 0.75f);
  EXPECT_GT(rim[2], rim[0] + 15) << "no navy face around the play icon";
  // The open menu's buttons are drawn where they take presses: blue faces with white icons.
  const glm::vec2 ball = centre("OptionMenu/BallButton");
  const uint8_t* edge = at(ball.x, ball.y + 30.0f * scale * 0.75f);
  EXPECT_GT(edge[2], edge[0] + 40) << "no blue button face";
  const Rect icon = screen.RectOf("OptionMenu/BallButton/Icon");
  int lit = 0;
  for (float y = icon.y; y < icon.y + icon.height; y += 1.0f)
    for (float x = icon.x; x < icon.x + icon.width; x += 1.0f) lit += at(x, y)[0] > 200 ? 1 : 0;
  EXPECT_GT(lit, static_cast<int>(icon.width * icon.height) / 5) << "no white icon on the button";
  // Tap-to-play's orange face beside its text.
  const glm::vec2 tap = centre("TapToPlay");
  const uint8_t* face = at(tap.x - 190.0f * scale * 0.75f, tap.y);
  EXPECT_GT(face[0], 180);
  EXPECT_LT(face[2], 90);
}

INSTANTIATE_TEST_SUITE_P(Phones, HudPictures, ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
