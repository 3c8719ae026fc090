// The catalogue screens: how the grids set their items up, what a tap and a refresh do to a tick
// mark, what a closed screen hands to the next ball and rack (and to the next run), and when the
// items' pictures are drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "match/MatchFixture.h"
#include "menus/AddBallToGrid.h"
#include "menus/AddItemToTable.h"
#include "menus/AddPinToGrid.h"
#include "menus/BallManager.h"
#include "menus/BallSelection.h"
#include "menus/DiskObjectsScript.h"
#include "menus/PinManager.h"
#include "menus/PinSelection.h"
#include "menus/PinSetSelection.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

// CatalogueMatchTest.cpp has a function of the same name; the unnamed namespaces keep the two
// apart at link time. A missing object, renderer or material gives "?".
std::string FirstMaterial(engine::GameObject* o) {
  auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
  return r && r->sharedMaterial() ? r->sharedMaterial()->name : std::string("?");
}

// Reads the tick's own active flag, not whether it is visible on screen, so it also works for an
// item that is itself hidden. A missing item or tick counts as not shown, so a false result alone
// does not prove that the tick exists.
bool TickShown(engine::GameObject* item) {
  engine::Transform* tick = item ? item->transform().Find("Tick") : nullptr;
  return tick && tick->gameObject().activeSelf();
}

// ---- grids in small scenes of their own ----

/// `n` grid items named "I<i>" under "UI/Grid", each a button with `item` (BallSelection or
/// PinSelection), a tick and a hidden model child named `model`.
std::string Items(int n, const std::string& item, const std::string& model) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // The tick is named by its full path from the scene root, so these items work only under an
    // object at UI/Grid.
    const std::string path = "UI/Grid/I" + std::to_string(i);
    // The comma goes before each entry but the first, which keeps the array valid JSON for any n,
    // including 0. The model starts with its renderer off and the material "plain", so a test can
    // tell a dressed item from one that was left alone.
    out += std::string(i ? ", " : "") + R"({"name": "I)" + std::to_string(i) + R"(", "components": [
      {"type": "Button", "size": [90, 90]}, {"type": ")" + item + R"(", "tickMark": ")" + path + R"(/Tick"}],
      "children": [{"name": "Tick", "components": [{"type": "Sprite", "size": [20, 20]}]},
                   {"name": ")" + model + R"(", "transform": {"position": [-200, 0, 0]}, "components": [
                     {"type": "MeshFilter", "shape": "sphere"},
                     {"type": "MeshRenderer", "enabled": false, "materials": ["plain"]}]}]})";
  }
  return out;
}

// Builds the inside of a JSON string array: Strings("pin", 3) gives "pin0", "pin1", "pin2" with
// the quotes included. For n = 0 the result is empty and the array around it stays valid.
std::string Strings(const std::string& stem, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + "\"" + stem + std::to_string(i) + "\"";
  return out;
}

class CatalogueGridTest : public ::testing::Test {
 protected:
  /// A scene with `balls` ball styles, `pins` pin styles and a grid of `items` items of `item`
  /// carrying the grid components `grid`.
  void Load(int balls, int pins, int items, const std::string& item, const std::string& model, const std::string& grid) {
    // Ball styles are scene objects that the manager refers to by path, so each needs both an
    // entry and a reference, built in step: Balls/S1 carries the material ball1. Pin styles are
    // plain material names and need no objects.
    std::string ballEntries, ballRefs;
    for (int i = 0; i < balls; ++i) {
      ballRefs += std::string(i ? ", " : "") + "\"Balls/S" + std::to_string(i) + "\"";
      ballEntries += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) +
                     R"(", "components": [{"type": "BallDiskMaterialsScript", "matBallOutsideRing": "ball)" +
                     std::to_string(i) + R"("}]})";
    }
    // The grid is written with four items per line, so the three that the pin test finds must have
    // been set by the pin grid component.
    game_.WriteScene("Grid", R"({"objects": [
      {"name": "Balls", "components": [{"type": "BallManager", "effects": [)" + ballRefs + R"(]}],
       "children": [)" + ballEntries + R"(]},
      {"name": "Pins", "components": [{"type": "PinManager", "mats": [)" + Strings("pin", pins) + R"(],
                                        "colars": [)" + Strings("pin", pins) + R"(]}]},
      {"name": "UI", "components": [{"type": "UiRoot"}], "children": [
        {"name": "Grid", "components": [{"type": "Grid", "itemsPerLine": 4, "cellWidth": 100, "cellHeight": 100},
                                        )" + grid + R"(],
         "children": [)" + Items(items, item, model) + R"(]}]}]})");
    game_.Load("Grid");
    // The frames give the grid components time to start and lay their children out before a test
    // looks at them.
    game_.RunFrames(2);
  }
  engine::GameObject* Item(int i) { return game_.engine().Find("UI/Grid/I" + std::to_string(i)); }
  TestGame game_;
};

TEST_F(CatalogueGridTest, EightChildrenAndFivePinStylesGiveFiveItemsInRowsOfThree) {
  // The capture has to exist before Load, because the line it looks for is logged while the scene
  // starts.
  engine::LogCapture log;
  Load(1, 5, 8, "PinSelection", "pin", R"({"type": "AddPinToGrid"})");
  EXPECT_TRUE(log.Has("AddItemToGrid.Start"));
  auto* grid = game_.engine().Find("UI/Grid")->GetComponent<AddPinToGrid>();
  ASSERT_EQ(grid->items.size(), 5u);
  EXPECT_EQ(game_.engine().Find("UI/Grid")->GetComponent<engine::Grid>()->itemsPerLine, 3);
  // A cell of 100 becomes 0.15625 in local units. Item 7 is in column 7 % 3 = 1 and row 7 / 3 = 2,
  // so it is expected at x = 0.15625 and y = -0.3125.
  const float cell = 100.0f / 640.0f;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* item = Item(i);
    // All eight children are checked for position, including the three that get no pin style: the
    // layout covers every child, the dressing stops at the number of styles.
    EXPECT_NEAR(item->transform().localPosition().x, (i % 3) * cell, 1e-4f);
    EXPECT_NEAR(item->transform().localPosition().y, -(i / 3) * cell, 1e-4f);
    const std::string pin = FirstMaterial(&item->transform().Find("pin")->gameObject());
    if (i < 5) {
      EXPECT_EQ(grid->items[static_cast<size_t>(i)].get(), item);
      EXPECT_EQ(item->GetComponent<PinSelection>()->pinIdx, i);
      EXPECT_EQ(pin, "pin" + std::to_string(i));
    } else {
      EXPECT_EQ(pin, "plain") << "a child past the styles is left alone";
    }
  }
}

TEST_F(CatalogueGridTest, TappingAMarkedItemUnmarksItAndTappingAgainMarksIt) {
  struct TapCase {
    const char* item;
    const char* model;
    const char* grid;
  };
  // Both kinds of item go through the same steps, so the table holds what differs: the selection
  // component, the name of the model child and the grid's components. The ball grid takes two
  // components, the pin grid one.
  const TapCase cases[] = {
      {"BallSelection", "ball display", R"({"type": "SetupBallSelection"}, {"type": "AddBallToGrid"})"},
      {"PinSelection", "pin", R"({"type": "AddPinToGrid"})"},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.item);
    Load(3, 3, 3, c.item, c.model, c.grid);
    Manager& m = Manager::Instance();
    const bool balls = std::string(c.item) == "BallSelection";
    auto marked = [&](int i) { return balls ? m.isSelectedBall(i) : m.isSelectedPin(i); };
    if (!balls) m.setSelectedPin(1, 1);
    const int idx = balls ? 0 : 1;  // a first run marks ball 0; the pin is marked here
    // Setting the mark through the manager does not redraw an item, so the tick is brought up to
    // date by hand before the first tap.
    if (!balls) Item(idx)->GetComponent<PinSelection>()->refresh();
    ASSERT_TRUE(TickShown(Item(idx)));
    ASSERT_TRUE(game_.TapWidget(Item(idx)));
    EXPECT_FALSE(TickShown(Item(idx)));
    EXPECT_FALSE(marked(idx));
    // This is a copy of the manager's list and does not follow later changes, which is why it is
    // taken again after the second tap.
    std::vector<int> mirror = balls ? *m.m_selectedBallIds : *m.m_selectedPinIds;
    EXPECT_EQ(mirror[static_cast<size_t>(idx)], 0);
    ASSERT_TRUE(game_.TapWidget(Item(idx)));
    EXPECT_TRUE(TickShown(Item(idx)));
    mirror = balls ? *m.m_selectedBallIds : *m.m_selectedPinIds;
    EXPECT_EQ(mirror[static_cast<size_t>(idx)], 1);
    // Item 2 was neither marked nor tapped, so a tick here would mean that a tap reached more than
    // its own item.
    EXPECT_FALSE(TickShown(Item(2))) << "the other items keep theirs";
  }
}

TEST_F(CatalogueGridTest, AHiddenPinItemKeepsItsTickOnRefreshWhileABallItemIsRedrawn) {
  Load(3, 3, 3, "PinSelection", "pin", R"({"type": "AddPinToGrid"})");
  Manager& m = Manager::Instance();
  engine::GameObject* pin = Item(1);
  // The item is hidden before its mark is set, so its tick is out of date when the grid refreshes.
  // A caller who wants correct pin ticks must therefore show the items first and refresh
  // afterwards.
  pin->SetActive(false);
  m.setSelectedPin(1, 1);
  game_.engine().Find("UI/Grid")->GetComponent<AddPinToGrid>()->refresh();
  EXPECT_FALSE(TickShown(pin)) << "hidden: not redrawn";
  pin->SetActive(true);
  game_.engine().Find("UI/Grid")->GetComponent<AddPinToGrid>()->refresh();
  EXPECT_TRUE(TickShown(pin)) << "shown and refreshed again";

  // The second load replaces the scene, so the pin pointer from the first half must not be used
  // from here on.
  Load(3, 3, 3, "BallSelection", "ball display", R"({"type": "SetupBallSelection"}, {"type": "AddBallToGrid"})");
  engine::GameObject* ball = Item(1);
  ball->SetActive(false);
  m.setSelectedBall(1, 1);
  game_.engine().Find("UI/Grid")->GetComponent<AddBallToGrid>()->refresh();
  // The item is still inactive at this point; the check works because TickShown reads the tick's
  // own flag.
  EXPECT_TRUE(TickShown(ball)) << "a ball item is redrawn in any case";
}

TEST_F(CatalogueGridTest, ABallItemThatNeverWokeIsRedrawnToo) {
  // The HUD refreshes the ball grid as it opens the view; an item hidden from the start has not
  // woken then.
  game_.WriteScene("Cold", R"({"objects": [
    {"name": "Balls", "components": [{"type": "BallManager", "effects": ["Balls/S0"]}],
     "children": [{"name": "S0", "components": [{"type": "BallDiskMaterialsScript", "matBallOutsideRing": "b"}]}]},
    {"name": "Grid", "components": [{"type": "AddBallToGrid"}], "children": [
      {"name": "I0", "active": false, "components": [{"type": "BallSelection", "tickMark": "Grid/I0/Tick"}],
       "children": [{"name": "Tick", "active": false, "components": [{"type": "Sprite"}]}]}]}]})");
  game_.Load("Cold");
  // No frame is run between the load and this call, and the item has been inactive from the start,
  // so the refresh has to cope with an item that has not set itself up.
  game_.engine().Find("Grid")->GetComponent<AddBallToGrid>()->refresh();
  // The tick is inactive in the scene as well, so finding it active shows that the refresh reached
  // it.
  engine::Transform* tick = game_.engine().Find("Grid")->transform().Find("I0/Tick");
  ASSERT_TRUE(tick);
  EXPECT_TRUE(tick->gameObject().activeSelf()) << "ball 0 is marked on a first run";
}

TEST_F(CatalogueGridTest, AStoredMarkForAStyleTheCatalogueLacksIsIgnoredWithAWarning) {
  engine::LogCapture log;
  // With three styles of each kind the valid indices are 0 to 2. Ball 7 and pin 3 lie past the
  // end, pin 3 by just one, and "x" is not a number at all. They are stored before Load so that
  // the managers meet them as they start.
  game_.engine().prefs().SetInt("BallSelection_7", 1);
  game_.engine().prefs().SetInt("BallSelection_x", 1);
  game_.engine().prefs().SetInt("PinSelection_3", 1);
  Load(3, 3, 3, "BallSelection", "ball display", R"({"type": "SetupBallSelection"})");
  EXPECT_EQ(BallManager::Instance().m_selectedIds, (std::vector<int>{1, 0, 0})) << "style 0, as on a first run";
  EXPECT_TRUE(log.Contains("'BallSelection_7' names no ball style"));
  EXPECT_TRUE(log.Contains("'BallSelection_x' names no ball style"));
  EXPECT_TRUE(log.Contains("'PinSelection_3' names no pin style"));
  // The list starts as zeros and is filled in by the call, so the 1 at index 0 is the fallback
  // itself and not a leftover.
  std::vector<int> pins(3, 0);
  PinManager::Instance().getMarkedSelected(pins);
  EXPECT_EQ(pins, (std::vector<int>{1, 0, 0})) << "racks fall back to pin style 0";
  EXPECT_TRUE(TickShown(Item(0)));
  // Ignoring a mark does not erase it, so the player's preference is still there for a catalogue
  // that does have the style.
  EXPECT_EQ(game_.engine().prefs().GetInt("BallSelection_7"), 1) << "the stray mark stays stored";
}

TEST_F(CatalogueGridTest, ATableGetsSixCopiesAndTheSelectorSwapsItsViews) {
  game_.WriteTemplate("cell", R"({"name": "Cell", "components": [{"type": "Sprite", "size": [50, 40]}]})");
  game_.WriteScene("Table", R"({"objects": [
    {"name": "UI", "components": [{"type": "UiRoot"}], "children": [
      {"name": "Table", "components": [{"type": "Table", "columns": 2},
        {"type": "AddItemToTable", "table": "UI/Table", "item": "cell", "tableGobj": "UI/Table", "loc": [0, 0.5, 0],
         "scale": 2}]},
      {"name": "Selector", "components": [{"type": "PinSetSelection", "ballsView": "UI/Balls", "pinsView": "UI/Pins"}]},
      {"name": "Balls"}, {"name": "Pins", "active": false}]}]})");
  game_.Load("Table");
  game_.RunFrames(1);
  engine::Transform& ui = game_.engine().Find("UI")->transform();
  // Looks the views up below UI's transform, which also finds inactive children. That matters
  // because one of the two views is hidden at each step.
  auto view = [&ui](const char* name) { return &ui.Find(name)->gameObject(); };
  engine::Transform& table = game_.engine().Find("UI/Table")->transform();
  ASSERT_EQ(table.childCount(), AddItemToTable::kCopies);
  EXPECT_EQ(table.GetChild(0)->localScale(), glm::vec3(2.0f));
  // With two columns, children 0 and 1 share a row and child 2 opens the next, so 0 and 2 are the
  // first pair whose heights must differ.
  EXPECT_NE(table.GetChild(0)->position().y, table.GetChild(2)->position().y) << "laid out in rows of two";
  auto* selector = game_.engine().Find("UI/Selector")->GetComponent<PinSetSelection>();
  // The scene starts with Balls active and Pins inactive, so the selector must have swapped both
  // by itself before a button was pressed.
  EXPECT_FALSE(view("Balls")->activeSelf()) << "pins first";
  EXPECT_TRUE(view("Pins")->activeSelf());
  selector->OnBallsButton();
  EXPECT_TRUE(view("Balls")->activeSelf());
  EXPECT_FALSE(view("Pins")->activeSelf());
  selector->OnPinsButton();
  EXPECT_FALSE(view("Balls")->activeSelf());
}

// ---- the window in the match ----

/// Puts the catalogue window into the test's copy of the match HUD, as the game's HUD holds it.
void IncludeWindow(const std::filesystem::path& assets) {
  // The file is changed on disk, so this has to run before a scene that uses the match template is
  // loaded.
  const std::filesystem::path file = assets / "templates" / "hud_match.json";
  nlohmann::json hud = nlohmann::json::parse(std::ifstream(file));
  // A HUD that already holds the window is left as it is; adding another would put two children of
  // the same name side by side, and a lookup by name could reach the wrong one.
  for (const auto& child : hud["children"])
    if (child.value("name", "") == "PinBallSelectionWindow") return;
  // Makes four entries, such as "BallView/OkButton", each pointing that button at the HUD. The
  // window template is used in a place where its buttons need to know which object receives their
  // presses.
  nlohmann::json overrides = nlohmann::json::object();
  for (const char* view : {"BallView", "PinView"})
    for (const char* button : {"OkButton", "CloseButton"})
      overrides[std::string(view) + "/" + button] = {{"Button", {{"target", "HUD"}}}};
  // The window goes in inactive, so a test or the HUD has to open it, and items inside it may be
  // refreshed before they have ever been active.
  hud["children"].push_back(
      {{"template", "catalogue_window"}, {"name", "PinBallSelectionWindow"}, {"active", false}, {"overrides", overrides}});
  // The temporary stream is destroyed at the end of this statement, so the file is complete on
  // disk when the function returns.
  std::ofstream(file) << hud.dump(1);
}

/// What the pause menu does with the window: open a view, close it applying the choice.
class CatalogueWindowTest : public match_test::MatchTest {
 protected:
  // The HUD file is changed here, ahead of any LoadMatch call in a test body, so that each match
  // loaded by these tests contains the window.
  CatalogueWindowTest() {
    IncludeWindow(game_.assets().path());
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  }
  // Looked up afresh on each call and never kept, because a restart or a new match replaces the
  // object. The search goes through the HUD's transform, since the window is inactive most of the
  // time.
  engine::GameObject* Window() {
    engine::Transform* t = engine().Find("Match/HUD")->transform().Find("PinBallSelectionWindow");
    return t ? &t->gameObject() : nullptr;
  }
  void SetMarks(const std::vector<std::pair<int, int>>& marks) {
    for (auto [idx, mark] : marks) engine().prefs().SetInt("BallSelection_" + std::to_string(idx), mark);
  }

  // The order matters: window and view are made active before the refresh, because a pin item that
  // is hidden is skipped and would keep an old tick. One view is switched on and the other off, so
  // the two never overlap.
  void Open(bool balls) {
    Window()->SetActive(true);
    Window()->transform().Find("BallView")->gameObject().SetActive(balls);
    Window()->transform().Find("PinView")->gameObject().SetActive(!balls);
    if (balls) Window()->transform().Find("BallView/Grid")->gameObject().GetComponent<AddBallToGrid>()->refresh();
    else Window()->transform().Find("PinView/Grid")->gameObject().GetComponent<AddPinToGrid>()->refresh();
    game_.RunFrames(2);
  }
  // The window is put away first and the choice applied afterwards. The manager settles the marks,
  // the catalogue reloads them, and only then is the bowling script told to dress the ball or
  // rack, so it works from the reloaded selection.
  void CloseApplying(bool balls) {
    Window()->SetActive(false);
    if (balls) {
      manager().setDefaultBall();
      BallManager::Instance().reloadSelection();
      bowling()->OnBallSelectionBackButton();
    } else {
      manager().setDefaultPin();
      PinManager::Instance().reloadSelection();
      bowling()->OnPinSelectionBackButton();
    }
    game_.RunFrames(1);
  }
  // Returns null when the catalogue window has no item with this number, so callers assert on the
  // result before using it.
  engine::GameObject* Item(bool balls, int i) {
    engine::Transform* t = Window()->transform().Find(std::string(balls ? "BallView" : "PinView") +
                                                      "/Grid/Items/Item " + std::to_string(i));
    return t ? &t->gameObject() : nullptr;
  }
  int BallStyleWorn() {
    engine::GameObject* b = bowling()->ball();
    std::string outside = FirstMaterial(b), inside;
    // A disk shows its look on two rings rather than on its own renderer. For a plain ball the
    // inner name stays empty and has to match a style whose inner name is empty too.
    if (auto* disk = b->GetComponent<DiskObjectsScript>()) {
      outside = FirstMaterial(disk->outsideRing.get());
      inside = FirstMaterial(disk->insideRing.get());
    }
    for (int i = 0; i < BallManager::Instance().count(); ++i) {
      const BallOption& o = BallManager::Instance().getBallOptAtIdx(i);
      if (o.matBallOutsideRing == outside && o.matInsideRing == inside) return i;
    }
    return -1;
  }
  // Reads the first pin alone, so it tells which style the rack has but not whether all its pins
  // agree.
  std::string PinWorn() { return FirstMaterial(rack()->PinRefs[0].get()); }
  void GutterBall() {
    const glm::vec2 from = BallPoint();
    Swipe(from, from + glm::vec2(-40.0f, 300.0f), 8.0f / 60.0f);
  }
};

TEST_F(CatalogueWindowTest, TheWindowHoldsAnItemForEveryStyleDressedInIt) {
  LoadMatch();
  WaitForBall();
  Open(true);
  BallManager& balls = BallManager::Instance();
  for (int i = 0; i < balls.count(); ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* item = Item(true, i);
    ASSERT_TRUE(item);
    const BallOption& style = balls.getBallOptAtIdx(i);
    // The item itself says which model it shows, since a ball and a disk use different children.
    // The two branches below check one material for a ball and two for a disk.
    engine::GameObject* model = item->GetComponent<BallSelection>()->model();
    ASSERT_TRUE(model);
    if (style.is_ball) {
      EXPECT_EQ(model->name(), "ball display");
      EXPECT_EQ(FirstMaterial(model), style.matBallOutsideRing);
    } else {
      auto* rings = model->GetComponent<DiskObjectsScript>();
      ASSERT_TRUE(rings);
      EXPECT_EQ(FirstMaterial(rings->outsideRing.get()), style.matBallOutsideRing);
      EXPECT_EQ(FirstMaterial(rings->insideRing.get()), style.matInsideRing);
    }
    // On a first run style 0 is the marked one, so exactly the first item must show a tick.
    EXPECT_EQ(TickShown(item), i == 0);
  }
  Open(false);
  for (int i = 0; i < PinManager::Instance().count(); ++i)
    EXPECT_EQ(FirstMaterial(&Item(false, i)->transform().Find("pin")->gameObject()), PinManager::Instance().mats[i]);
}

TEST_F(CatalogueWindowTest, MarksTappedInTheWindowDressTheNextBallAndRackAndOutliveARestart) {
  LoadMatch();
  WaitForBall();
  Open(true);
  // A tap flips the mark, so style 0, marked on a first run, goes off and style 2 goes on. Style 2
  // is then the one marked ball and every later throw must wear it.
  ASSERT_TRUE(game_.TapWidget(Item(true, 0)));  // off
  ASSERT_TRUE(game_.TapWidget(Item(true, 2)));  // on
  CloseApplying(true);
  EXPECT_EQ(BallStyleWorn(), 2) << "the waiting ball";
  Open(false);
  ASSERT_TRUE(game_.TapWidget(Item(false, 3)));
  CloseApplying(false);
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_3", -1), 1);
  // The next rack wears it: two gutter balls finish the frame.
  for (int ball = 0; ball < 2; ++ball) {
    WaitForBall();
    // The waiting ball may appear before the pins are in place, so both are awaited; a throw at an
    // unfinished rack would not count towards the frame in the same way.
    ASSERT_TRUE(RunUntil([this] { return rack()->IsRackReady(); }, 10.0f));
    GutterBall();
  }
  WaitForBall();
  ASSERT_TRUE(RunUntil([this] { return rack()->IsRackReady(); }, 10.0f));
  EXPECT_EQ(PinWorn(), PinManager::Instance().mats[3]);
  EXPECT_EQ(BallStyleWorn(), 2);

  game_.Restart();
  // The mode is set again after the restart, before the match is loaded, as the constructor did
  // for the first run.
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  WaitForBall();
  EXPECT_EQ(BallStyleWorn(), 2);
  EXPECT_EQ(PinWorn(), PinManager::Instance().mats[3]);
  Open(true);
  // The earlier checks looked at the ball and the pins; these show that the window's ticks also
  // come from the stored marks rather than from first-run defaults.
  EXPECT_FALSE(TickShown(Item(true, 0)));
  EXPECT_TRUE(TickShown(Item(true, 2)));
  Open(false);
  EXPECT_TRUE(TickShown(Item(false, 3)));
}

TEST_F(CatalogueWindowTest, UnmarkingEveryBallAndClosingLeavesStyleZeroMarked) {
  // Style 0 is stored as unmarked, so the two taps below, on 1 and 4, really do clear the last
  // marks.
  SetMarks({{0, 0}, {1, 1}, {4, 1}});
  LoadMatch();
  WaitForBall();
  Open(true);
  ASSERT_TRUE(TickShown(Item(true, 1)));
  ASSERT_TRUE(game_.TapWidget(Item(true, 1)));
  ASSERT_TRUE(game_.TapWidget(Item(true, 4)));
  // While the window is open an empty selection is allowed; style 0 comes back when the choice is
  // applied, not at the last tap.
  for (int i = 0; i < BallManager::Instance().count(); ++i) EXPECT_FALSE(manager().isSelectedBall(i)) << i;
  CloseApplying(true);
  std::vector<int> marks(BallManager::Instance().count(), 0);
  marks[0] = 1;
  EXPECT_EQ(BallManager::Instance().m_selectedIds, marks);
  EXPECT_EQ(engine().prefs().GetInt("BallSelection_0", -1), 1);
  EXPECT_EQ(BallStyleWorn(), 0);
  Open(true);
  EXPECT_TRUE(TickShown(Item(true, 0))) << "the window shows the kept mark next time";
}

// ---- pictures ----

/// The match with the window, drawn offscreen.
class CataloguePictureTest : public ::testing::Test {
 protected:
  CataloguePictureTest() : game_(false, 1, engine::Video::Offscreen) {
    // The engine is built in the initializer list, before the real assets are in its folder, so
    // the material definitions are loaded by hand after the copy. The window is added last,
    // because the copy overwrites existing files and would undo the change to the HUD.
    std::filesystem::copy(TENPIN_ASSET_DIR, game_.assets().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    game_.engine().materials().LoadDefinitions((game_.assets().path() / "materials.json").string());
    IncludeWindow(game_.assets().path());
  }
  void SetUp() override {
    // A machine that cannot draw offscreen skips these tests instead of failing them, and the
    // scene is not loaded in that case.
    if (!game_.engine().videoError().empty()) GTEST_SKIP() << game_.engine().videoError();
    game_.WriteScene("TestMatch", R"({"objects": [{"template": "match", "name": "Match"}]})");
    game_.Load("TestMatch");
    // The HUD hides its windows as it starts, so these frames must pass before a test opens one.
    game_.RunFrames(3);
  }
  engine::GameObject* Find(const std::string& path) {
    engine::Transform* t =
        game_.engine().Find("Match/HUD")->transform().Find("PinBallSelectionWindow" + (path.empty() ? "" : "/" + path));
    return t ? &t->gameObject() : nullptr;
  }
  // Unlike the other fixture's Open, this refreshes no grid: becoming active is all that should be
  // needed for a view to get its pictures.
  void Open(bool balls) {
    Find("")->SetActive(true);
    Find("BallView")->SetActive(balls);
    Find("PinView")->SetActive(!balls);
    game_.RunFrames(1);
  }
  int CataloguePictures() {
    int n = 0;
    for (int i = 0; i < 16; ++i) {
      // Numbers 0 to 9 stand for ball items and 10 to 15 for pin items, so i = 12 looks at pin
      // item 2. An item without a preview is passed over, which lets the total be compared with
      // the catalogue's counts.
      engine::GameObject* preview = Find((i < 10 ? "BallView/Grid/Items/Item " + std::to_string(i)
                                                 : "PinView/Grid/Items/Item " + std::to_string(i - 10)) + "/Preview");
      if (preview && !preview->GetComponent<engine::Sprite>()->texture.empty()) ++n;
    }
    return n;
  }
  TestGame game_;
};

TEST_F(CataloguePictureTest, PicturesAreDrawnWhenAViewFirstOpensNotAtStartAndOnlyOnce) {
  engine::Engine& e = game_.engine();
  // Several frames have already run in SetUp, so a zero here shows that loading and starting the
  // match draws nothing.
  EXPECT_EQ(e.previews().drawn(), 0) << "nothing at start-up";
  EXPECT_EQ(CataloguePictures(), 0);
  const int balls = BallManager::Instance().count(), pins = PinManager::Instance().count();

  Open(true);
  EXPECT_EQ(e.previews().drawn(), balls) << "one picture for each ball look";
  std::set<std::string> names;
  for (int i = 0; i < balls; ++i) {
    SCOPED_TRACE(i);
    const std::string name = Find("BallView/Grid/Items/Item " + std::to_string(i) + "/Preview")
                                 ->GetComponent<engine::Sprite>()->texture;
    ASSERT_FALSE(name.empty());
    names.insert(name);
    auto picture = e.textures().Get(name);
    ASSERT_TRUE(picture);
    const engine::Image& img = picture->albedo;
    ASSERT_FALSE(img.empty());
    // The fourth channel is alpha: 0 in the corner means that the background was not painted, and
    // 255 in the centre means that the model is there and solid.
    EXPECT_EQ(img.at(0, 0)[3], 0) << "a transparent background";
    EXPECT_EQ(img.at(img.width / 2, img.height / 2)[3], 255) << "the model covers the middle";
    // Lit and textured, not one flat colour: the model's pixels differ.
    std::set<int> shades;
    // Samples every fourth pixel of the middle half. On a picture 128 wide that is x = 32, 36 and
    // so on up to 92, 16 columns. Pixels that are not fully opaque are left out, so blended edges
    // cannot add to the number of shades.
    for (int y = img.height / 4; y < img.height * 3 / 4; y += 4)
      for (int x = img.width / 4; x < img.width * 3 / 4; x += 4)
        if (img.at(x, y)[3] == 255) shades.insert(img.at(x, y)[0] + img.at(x, y)[1] + img.at(x, y)[2]);
    EXPECT_GT(shades.size(), 20u);
  }
  // Each picture is known by its texture name, so as many names as balls means that no two styles
  // share a picture.
  EXPECT_EQ(static_cast<int>(names.size()), balls) << "every ball style looks different";

  // The window is hidden and left so for two frames, which makes the next Open a real reopening
  // and not a repeat on a view already active.
  Find("")->SetActive(false);
  game_.RunFrames(2);
  Open(true);
  EXPECT_EQ(e.previews().drawn(), balls) << "a second opening draws none";
  Open(false);
  EXPECT_EQ(e.previews().drawn(), balls + pins);
  EXPECT_EQ(CataloguePictures(), balls + pins);

  // A new match in the same run finds its pictures made.
  game_.Load("TestMatch");
  // The new scene has new, empty preview sprites. An unchanged drawn count together with a full
  // picture count shows that they were filled from the pictures already made.
  game_.RunFrames(2);
  Open(true);
  Open(false);
  EXPECT_EQ(e.previews().drawn(), balls + pins);
  EXPECT_EQ(CataloguePictures(), balls + pins);
}

// Uses the default TestGame without offscreen video, so no picture can be drawn and the items must
// cope with that.
TEST(CataloguePictureHeadlessTest, WithoutAPictureTheItemsStayPlainAndNothingBreaks) {
  TestGame game;
  std::filesystem::copy(TENPIN_ASSET_DIR, game.assets().path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  game.engine().materials().LoadDefinitions((game.assets().path() / "materials.json").string());
  IncludeWindow(game.assets().path());
  game.WriteScene("TestMatch", R"({"objects": [{"template": "match", "name": "Match"}]})");
  game.Load("TestMatch");
  game.RunFrames(2);  // the HUD's start puts its windows away first
  engine::Transform* found = game.engine().Find("Match/HUD")->transform().Find("PinBallSelectionWindow");
  ASSERT_TRUE(found);
  engine::GameObject* window = &found->gameObject();
  window->SetActive(true);
  window->transform().Find("BallView")->gameObject().SetActive(true);  // as the pause menu opens it
  game.RunFrames(2);
  auto* preview = game.engine().Find("Match/HUD/PinBallSelectionWindow/BallView/Grid/Items/Item 0/Preview");
  ASSERT_TRUE(preview);
  // The sprite exists but names no texture, so an item without a picture does not point at one
  // that was never made.
  EXPECT_TRUE(preview->GetComponent<engine::Sprite>()->texture.empty());
  EXPECT_EQ(game.engine().previews().drawn(), 0);
  // Asks for a picture directly as well, so the refusal is seen at its source and not just through
  // an item that stayed plain.
  engine::PreviewShot shot;
  shot.parts = engine::PreviewPartsOf(*game.engine().Find(
      "Match/HUD/PinBallSelectionWindow/BallView/Grid/Items/Item 0/ball display"));
  EXPECT_EQ(shot.parts.size(), 1u) << "the hidden model is still pictured";
  EXPECT_FALSE(engine::MakePreviewTexture(game.engine(), "Headless Picture", shot));
  // A failed attempt must not leave its name behind in the library, or a later lookup would take
  // the picture as already made.
  EXPECT_FALSE(game.engine().textures().Knows("Headless Picture"));
}

}  // namespace
