/*
 * Runs the score panel in a small scene and checks what its labels show. Tests bowl into a
 * calculator and player of their own, Fill turns that player's state into named cells and writes
 * them through the panel's component, and the results are read back from the label objects by
 * name. Spawn has to come first, because it loads the scene and sets the `table` pointer that Fill
 * uses. Further tests cover the mode badges, the layout on a phone-sized screen, and the pixels of
 * a screenshot at two sizes.
 */
#include "hud/ScoreTableScript.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using Mode = ScoreCalc::PlayerMode;

const std::string kBlank = kBlankCell;

// The game's real score panel template under a UiRoot, in a scene of its own.
class ScoreTableTest : public ::testing::Test {
 protected:
  explicit ScoreTableTest(engine::Video video = engine::Video::None, int width = 540, int height = 960)
      : game(false, 1, video, width, height) {
    std::filesystem::copy(TENPIN_ASSET_DIR, game.assets().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The engine read its (empty) asset folder before the copy.
    engine().localization().Load((game.assets().path() / "localization.json").string());
    RegisterBannerComponents(engine().registry());
    game.WriteScene("Table", R"({"objects": [{"name": "UI", "components": [{"type": "UiRoot"}],
                                              "children": [{"template": "score_table"}]}]})");
  }

  engine::Engine& engine() { return game.engine(); }

  /// Loads the panel with the player mode `mode` stored, and runs its Start.
  ScoreTableScript* Spawn(Mode mode = ScoreCalc::SingleMode) {
    // The mode has to be stored before the load, because the panel picks its badge when it starts.
    // A missing panel or component gives null, so tests wrap the call in ASSERT_TRUE.
    Manager::Instance().GetScoreCalc().SetPlayerMode(mode);
    game.Load("Table");
    game.RunFrames(1);
    GameObject* panel = Obj("ScoreDisplay");
    table = panel ? panel->GetComponent<ScoreTableScript>() : nullptr;
    return table;
  }
  // Resolves `path` below the first UiRoot found, or gives null. Several callers use the result
  // unchecked and rely on a successful Spawn.
  GameObject* Obj(const std::string& path) {
    auto roots = engine().scene().FindObjectsOfType<engine::UiRoot>();
    if (roots.empty()) return nullptr;
    engine::Transform* t = roots.front()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // What the label object called `name` on the panel shows (found by name, not through the
  // component's fields, so a field wired to the wrong label shows up).
  std::string Shown(const std::string& name) {
    GameObject* o = Obj("ScoreDisplay/" + name);
    engine::Label* l = o ? o->GetComponent<engine::Label>() : nullptr;
    EXPECT_TRUE(l) << "no label " << name;
    return l ? l->text() : "<none>";
  }
  // Every label text of the panel, by object name.
  std::map<std::string, std::string> AllTexts() {
    std::map<std::string, std::string> out;
    // The map has one entry per object name, so of two labels with the same name just one text is
    // kept. Needs a spawned panel.
    std::vector<engine::Transform*> todo{&Obj("ScoreDisplay")->transform()};
    while (!todo.empty()) {
      engine::Transform* t = todo.back();
      todo.pop_back();
      if (auto* l = t->gameObject().GetComponent<engine::Label>()) out[t->gameObject().name()] = l->text();
      for (engine::Transform* c : t->children()) todo.push_back(c);
    }
    return out;
  }

  // Bowls balls for the player: each number is the pins left standing after the ball.
  void Bowl(const std::vector<int>& pinsLeft) {
    // `p` carries the game from ball to ball, so a second call continues where the first stopped.
    // {3, 0} knocks down 7, then the other 3. No label changes until Fill.
    for (int left : pinsLeft) {
      int fallen = 0;
      std::string runName;
      calc.CalResult(p, left, fallen, runName);
    }
  }
  // Writes the table as the match controller does after a throw.
  void Fill() {
    ScoreCells cells = FillScoreCells(calc, p);
    // Clearing comes before writing because the loop below skips blank cells: without it, a mark
    // from an earlier fill would stay wherever the new player has nothing. The name survives the
    // clear, so it is set separately.
    table->ClearAllCells();
    table->setPlayerName(p.playerName);
    for (const auto& [cell, value] : cells)
      if (value != kBlank) table->SetCellValue(cell, value);
  }

  testing_support::TestGame game;
  ScoreTableScript* table = nullptr;
  ScoreCalc calc;
  ScoreCalc::playerClass p;
};

// Repeat(0, 12) is twelve strikes, Repeat(10, 20) twenty gutter balls. Parentheses select the
// count-and-value constructor; braces would ask for a list of elements.
std::vector<int> Repeat(int pinsLeft, int times) { return std::vector<int>(static_cast<size_t>(times), pinsLeft); }

// Comparing each label's object name with the cell name catches two fields wired the wrong way
// round, which a null check alone would let through.
TEST_F(ScoreTableTest, EveryCellFieldIsTheLabelOfThatNameAndStartsCleared) {
  ASSERT_TRUE(Spawn());
  for (const std::string& cell : ScoreCellNames()) {
    engine::Label* l = table->CellLabel(cell);
    ASSERT_TRUE(l) << cell << " is not wired";
    EXPECT_EQ(l->gameObject().name(), cell);
    EXPECT_EQ(l->text(), kBlank) << cell;
  }
  ASSERT_TRUE(table->player);
  EXPECT_EQ(table->player->gameObject().name(), "player");
  EXPECT_EQ(table->manager, &Manager::Instance());
  EXPECT_EQ(table->scoreCalc, &Manager::Instance().GetScoreCalc());
}

// One game and the cells expected after it; cells left out of `shown` aren't checked. `what` also
// becomes the test's name, so it has to stay distinct once its punctuation is replaced.
struct FillCase {
  const char* what;
  std::vector<int> pinsLeft;
  std::map<std::string, std::string> shown;  // cells to check; "   " is a blank cell
};

class ScoreTableFillCases : public ScoreTableTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ScoreTableFillCases, TheLabelsShowTheMarksAndTotals) {
  ASSERT_TRUE(Spawn());
  p.playerName = "Ann";
  Bowl(GetParam().pinsLeft);
  Fill();
  EXPECT_EQ(Shown("player"), "Ann");
  for (const auto& [cell, text] : GetParam().shown) EXPECT_EQ(Shown(cell), text) << GetParam().what << ": " << cell;
}

// A strike takes one ball, so frames 1 to 9 use one cell each and frame 10 all three: 12 balls.
// Each frame scores 10 plus the next two strikes, so frame 4 shows 120.
std::map<std::string, std::string> PerfectGame() {
  std::map<std::string, std::string> m;
  for (int k = 1; k <= 9; ++k) {
    m["cell_" + std::to_string(k) + "_1"] = "X";
    m["cell_" + std::to_string(k) + "_2"] = kBlank;
  }
  for (int k = 1; k <= 10; ++k) m["total_" + std::to_string(k)] = std::to_string(30 * k);
  m["cell_10_1"] = m["cell_10_2"] = m["cell_10_3"] = "X";
  m["total_all"] = "300";
  return m;
}

// Frame totals show "0" from the first frame on, unlike the game total. The third cell of frame 10
// stays blank because an open frame earns no bonus ball.
std::map<std::string, std::string> AllGutters() {
  std::map<std::string, std::string> m;
  for (int k = 1; k <= 10; ++k) {
    m["cell_" + std::to_string(k) + "_1"] = m["cell_" + std::to_string(k) + "_2"] = "-";
    m["total_" + std::to_string(k)] = "0";
  }
  m["cell_10_3"] = kBlank;
  m["total_all"] = kBlank;  // a game total of 0 is left blank
  return m;
}

// The frame 10 cases put Repeat(10, 18) in front, nine frames of gutter balls, which leaves frame
// 10 as the whole score: 0 + 10 + 5 = 15 for {10, 0, 5}.
std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The inputs are pins left, the marks pins felled. In {5, 5, 5, 5, 0, 3, 1} frames 1 and 2 score 5
// each, the strike in frame 3 earns 10 + 7 + 2 = 19 for a total of 29, and frame 4 adds 9 for 38.
// Without the last ball the game total stays at 10. A first ball of 0 in frame 10 is expected as
// "0" before a spare, but as "-" in an open frame.
INSTANTIATE_TEST_SUITE_P(
    Games, ScoreTableFillCases,
    ::testing::Values(
        FillCase{"perfect game", Repeat(0, 12), PerfectGame()},
        FillCase{"all gutter balls", Repeat(10, 20), AllGutters()},
        FillCase{"open frames 9-0 and 0-9",
                 {1, 1, 10, 1},
                 {{"cell_1_1", "9"}, {"cell_1_2", "-"}, {"cell_2_1", "-"}, {"cell_2_2", "9"},
                  {"total_1", "9"}, {"total_2", "18"}, {"total_all", "18"}, {"cell_3_1", kBlank}, {"total_3", kBlank}}},
        FillCase{"spares 7-3 and 0-10 in frames 1-9",
                 {3, 0, 10, 0, 10, 10},
                 {{"cell_1_1", "7"}, {"cell_1_2", "/"}, {"cell_2_1", "-"}, {"cell_2_2", "/"}, {"cell_3_1", "-"},
                  {"total_1", "10"}, {"total_2", "20"}, {"total_3", "20"}, {"total_all", "20"}}},
        FillCase{"frame 10 spare 0 then 10, bonus 5",
                 Concat(Repeat(10, 18), {10, 0, 5}),
                 {{"cell_10_1", "0"}, {"cell_10_2", "/"}, {"cell_10_3", "5"}, {"total_9", "0"},
                  {"total_10", "15"}, {"total_all", "15"}}},
        FillCase{"frame 10 strike, 3, 4",
                 Concat(Repeat(10, 18), {0, 7, 3}),
                 {{"cell_10_1", "X"}, {"cell_10_2", "3"}, {"cell_10_3", "4"}, {"total_10", "17"}, {"total_all", "17"}}},
        FillCase{"frame 10 strike, then a bonus 0 and 10",
                 Concat(Repeat(10, 18), {0, 10, 0}),
                 {{"cell_10_1", "X"}, {"cell_10_2", "-"}, {"cell_10_3", "/"}, {"total_10", "20"}}},
        FillCase{"frame 10 spare then strike",
                 Concat(Repeat(10, 18), {4, 0, 0}),
                 {{"cell_10_1", "6"}, {"cell_10_2", "/"}, {"cell_10_3", "X"}, {"total_10", "20"}}},
        FillCase{"after the first ball of a frame",
                 {2, 0, 4},
                 {{"cell_2_1", "6"}, {"cell_2_2", kBlank}, {"total_2", kBlank}, {"total_1", "16"}, {"total_all", "16"}}},
        FillCase{"a strike in frame 3 waits for two more balls",
                 {5, 5, 5, 5, 0, 3},
                 {{"cell_3_1", "X"}, {"cell_3_2", kBlank}, {"total_2", "10"}, {"total_3", kBlank},
                  {"cell_4_1", "7"}, {"total_all", "10"}}},
        FillCase{"the strike's total once both balls are in",
                 {5, 5, 5, 5, 0, 3, 1},
                 {{"total_3", "29"}, {"total_4", "38"}, {"cell_4_2", "2"}, {"total_all", "38"}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) {
      // GoogleTest wants names of letters, digits and underscores, so "open frames 9-0 and 0-9"
      // becomes "open_frames_9_0_and_0_9". The cast is needed because isalnum is undefined for a
      // negative char.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A perfect game fills marks and totals in all ten frames, so leftovers would show. With 4 pins
// left, the new player's first ball is a 6; frame 1 is unfinished, so even its total is blank.
TEST_F(ScoreTableTest, AFillForAnotherPlayerLeavesNothingOfThePreviousOne) {
  ASSERT_TRUE(Spawn(ScoreCalc::TwoPlayerMode));
  p.playerName = "Ann";
  Bowl(Repeat(0, 12));
  Fill();
  // The next player has thrown one ball: nothing of Ann's perfect game may stay on the panel.
  p = ScoreCalc::playerClass{};
  p.playerName = "Bo";
  Bowl({4});
  Fill();
  std::map<std::string, std::string> texts = AllTexts();
  EXPECT_EQ(texts["player"], "Bo");
  for (const std::string& cell : ScoreCellNames())
    EXPECT_EQ(texts[cell], cell == "cell_1_1" ? "6" : kBlank) << cell;
}

TEST_F(ScoreTableTest, ClearingBlanksEveryCellButKeepsTheName) {
  ASSERT_TRUE(Spawn());
  p.playerName = "Ann";
  Bowl(Repeat(0, 12));
  Fill();
  table->ClearAllCells();
  for (const std::string& cell : ScoreCellNames()) EXPECT_EQ(Shown(cell), kBlank) << cell;
  EXPECT_EQ(Shown("player"), "Ann");
}

// Tries names just past the table's edges, a wrong case, a trailing space, and labels such as
// "player" that are not score cells. Comparing all the panel's texts also catches a write that
// lands on another label.
TEST_F(ScoreTableTest, ANameOutsideTheTableChangesNothing) {
  ASSERT_TRUE(Spawn());
  p.playerName = "Ann";
  Bowl({3, 0, 2});
  Fill();
  const std::map<std::string, std::string> before = AllTexts();
  for (const char* name : {"cell_11_1", "cell_10_4", "cell_0_1", "cell_1_3", "total_11", "total_0", "total", "player",
                           "Cell_1_1", "cell_1_1 ", "", "FrameNo_1", "TotalCaption"})
    table->SetCellValue(name, "Z");
  EXPECT_EQ(AllTexts(), before);
  table->SetCellValue("cell_10_3", "X");  // and a real one still works
  EXPECT_EQ(Shown("cell_10_3"), "X");
}

TEST_F(ScoreTableTest, TheBadgeOfThePlayerModeIsTheOnlyOneShown) {
  const std::map<std::string, int> badgeOf = {
      {"SingleMode", ScoreCalc::SingleMode}, {"TwoPlayerMode", ScoreCalc::TwoPlayerMode},
      {"ThreePlayerMode", ScoreCalc::ThreePlayerMode}, {"FourPlayerMode", ScoreCalc::FourPlayerMode},
      {"VsCPUMode", ScoreCalc::CPUMode}};
  ASSERT_TRUE(Spawn(ScoreCalc::ThreePlayerMode));
  // Returning the list of lit badges, not a single name, makes two lit badges fail as well as
  // none.
  auto active = [&] {
    std::vector<std::string> on;
    for (const auto& [badge, mode] : badgeOf)
      if (Obj("ScoreDisplay/Modes/" + badge)->activeSelf()) on.push_back(badge);
    return on;
  };
  EXPECT_EQ(active(), std::vector<std::string>{"ThreePlayerMode"}) << "chosen at start";
  ScoreCalc& stored = Manager::Instance().GetScoreCalc();
  for (const auto& [badge, mode] : badgeOf) {
    // The panel reads the mode from the Manager's calculator, so the mode is stored first and the
    // panel told to refresh after.
    stored.SetPlayerMode(static_cast<Mode>(mode));
    table->SetPlayerMode();
    EXPECT_EQ(active(), std::vector<std::string>{badge}) << "mode " << mode;
  }
  // The Manager never stores such a mode; a calculator holding one anyway shows no badge.
  for (int odd : {0, 6, -1}) {
    stored.playerMode = static_cast<Mode>(odd);
    table->SetPlayerMode();
    EXPECT_TRUE(active().empty()) << "mode " << odd;
  }
}

TEST_F(ScoreTableTest, ThePanelFitsAPhoneScreenWithReadableTranslatedText) {
  ASSERT_TRUE(Spawn(ScoreCalc::CPUMode));
  // 540 x 960 is 720 x 1280 virtual pixels: every widget of the panel lies on the screen.
  std::vector<engine::Transform*> todo{&Obj("ScoreDisplay")->transform()};
  int widgets = 0;
  while (!todo.empty()) {
    engine::Transform* t = todo.back();
    todo.pop_back();
    // Children are queued before the widget check, so the walk goes on below objects that have no
    // widget themselves.
    for (engine::Transform* c : t->children()) todo.push_back(c);
    auto* w = t->gameObject().GetComponent<engine::Widget>();
    if (!w) continue;
    ++widgets;
    engine::Rect r = w->ScreenRect();
    EXPECT_GE(r.x, 0.0f) << t->gameObject().name();
    EXPECT_LE(r.x + r.width, 540.0f) << t->gameObject().name();
    EXPECT_GE(r.y, 0.0f) << t->gameObject().name();
    EXPECT_LE(r.y + r.height, 960.0f) << t->gameObject().name();
    if (auto* l = dynamic_cast<engine::Label*>(w)) {
      EXPECT_GE(l->fontSize, 18.0f) << t->gameObject().name();
      if (!l->key.empty()) {
        EXPECT_TRUE(engine().localization().Has(l->key)) << l->key;
      }
    }
  }
  // The checks in the loop would pass on an empty panel too; this count makes sure the walk really
  // reached the table.
  EXPECT_GT(widgets, 70);
}

// ---- the picture ----

class ScoreTablePicture : public ScoreTableTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // GetParam is static and its value is set before the fixture is built, so it can be used here
  // although the WithParamInterface base is constructed after ScoreTableTest.
  ScoreTablePicture() : ScoreTableTest(engine::Video::Offscreen, GetParam().first, GetParam().second) {}
  void SetUp() override {
    if (!engine().videoError().empty()) GTEST_SKIP() << engine().videoError();
  }
};

TEST_P(ScoreTablePicture, AFilledTableIsDrawnWithItsMarksAndTotal) {
  ASSERT_TRUE(Spawn(ScoreCalc::TwoPlayerMode));
  auto* cam = engine().CreateObject("World")->AddComponent<engine::Camera>();
  cam->clearFlags = "color";
  cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  p.playerName = "Player 1";
  // Frames X, X, 7 /, - 9, X, 3 4 with totals 27, 47, 57, 66, 83 and 90. Frame 2 is the strike
  // looked for below, and 90 is the game total.
  Bowl({0, 0, 3, 0, 10, 1, 0, 7, 3});
  Fill();
  game.RunFrames(2);
  const int w = GetParam().first, h = GetParam().second;
  auto path = game.data().path() / "table.png";
  ASSERT_FALSE(engine().SaveScreenshot(path.string()));
  // Set TENPIN_KEEP_BANNER_PNGS to a folder to keep the pictures for a look by eye.
  if (const char* keep = std::getenv("TENPIN_KEEP_BANNER_PNGS"))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / ("score_table_" + std::to_string(w) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  engine::Image img;
  ASSERT_FALSE(engine::ReadPng(path.string(), img));
  ASSERT_EQ(img.width, w);
  auto* root = engine().scene().FindObjectsOfType<engine::UiRoot>().front();
  // Offsets are in pixels of a 960-high screen and scale with the real height: -40 becomes -80 at
  // 1920. Screen y points up while image rows count from the top, hence the flip.
  auto at = [&](const std::string& obj, glm::vec2 off) {
    glm::vec2 s(root->camera()->WorldToScreenPoint(Obj(obj)->transform().position()));
    s += off * (static_cast<float>(h) / 960.0f);
    return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  };
  // The panel's blue, and the game total's gold text just left of its right edge.
  const uint8_t* panel = at("ScoreDisplay", {0.0f, -80.0f});
  EXPECT_GT(panel[2], panel[0] + 20);
  // Counting over 41 x 21 points, not testing one, allows for thin strokes and blended edges. The
  // panel's blue can't pass, since gold needs more red than blue.
  int gold = 0;
  for (int dx = -40; dx <= 0; ++dx)
    for (int dy = -10; dy <= 10; ++dy) {
      const uint8_t* q = at("ScoreDisplay/total_all", {static_cast<float>(dx), static_cast<float>(dy)});
      gold += (q[0] > 180 && q[1] > 140 && q[2] < 140) ? 1 : 0;
    }
  EXPECT_GT(gold, 15) << "the game total is not drawn";
  // White strokes of the strike mark in frame 2.
  int white = 0;
  for (int dx = -8; dx <= 8; ++dx)
    for (int dy = -10; dy <= 10; ++dy) {
      const uint8_t* q = at("ScoreDisplay/cell_2_1", {static_cast<float>(dx), static_cast<float>(dy)});
      white += (q[0] > 200 && q[1] > 200 && q[2] > 200) ? 1 : 0;
    }
  EXPECT_GT(white, 6) << "no X in frame 2";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScoreTablePicture, ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
