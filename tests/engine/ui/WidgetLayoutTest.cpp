// Grids and tables: where their children go.

#include <gtest/gtest.h>

#include <utility>

#include "UiFixtures.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"

namespace {

using engine::GameObject;
using engine::Grid;
using engine::Table;
using ui_test::UiFixture;

// A child's local position in virtual pixels.
glm::vec2 LocalPx(GameObject* o) { return glm::vec2(o->transform().localPosition()) * engine::UiRoot::kPixelsPerUnit; }

struct GridCase {
  const char* name;
  int children;
  int itemsPerLine;
  std::vector<std::pair<int, int>> cells;  // column, row of each child
};

class GridLayout : public UiFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PutsChildrenInRowsOfItemsPerLine) {
  const GridCase& c = GetParam();
  GameObject* g = Object("Grid", 100, 300);
  std::vector<GameObject*> kids;
  for (int i = 0; i < c.children; ++i) {
    kids.push_back(Object("Item" + std::to_string(i), 999, 999, g));
    kids.back()->transform().SetLocalPosition({7.0f, 7.0f, 0.25f});
  }
  auto* grid = g->AddComponent<Grid>();
  grid->itemsPerLine = c.itemsPerLine;
  grid->cellWidth = 150;
  grid->cellHeight = 120;
  game.RunFrames(1);  // a grid lays out when it starts
  for (int i = 0; i < c.children; ++i) {
    SCOPED_TRACE("child " + std::to_string(i));
    glm::vec2 want(150.0f * static_cast<float>(c.cells[static_cast<size_t>(i)].first),
                   -120.0f * static_cast<float>(c.cells[static_cast<size_t>(i)].second));
    EXPECT_NEAR(LocalPx(kids[static_cast<size_t>(i)]).x, want.x, 1e-3f);
    EXPECT_NEAR(LocalPx(kids[static_cast<size_t>(i)]).y, want.y, 1e-3f);
    EXPECT_FLOAT_EQ(kids[static_cast<size_t>(i)]->transform().localPosition().z, 0.25f) << "z was not kept";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ui, GridLayout,
    ::testing::Values(GridCase{"SevenInRowsOfThree", 7, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
                      GridCase{"ZeroIsOneLine", 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
                      GridCase{"OnePerLineIsAColumn", 3, 1, {{0, 0}, {0, 1}, {0, 2}}},
                      GridCase{"FewerThanALine", 2, 5, {{0, 0}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, GridSkipsHiddenChildrenSortsByNameAndRepositionsWhenAsked) {
  GameObject* g = Object("Grid");
  GameObject* c = Object("C", 0, 0, g);
  GameObject* a = Object("A", 0, 0, g);
  GameObject* hidden = Object("H", 0, 0, g);
  GameObject* b = Object("B", 0, 0, g);
  hidden->SetActive(false);
  hidden->transform().SetLocalPosition({5, 5, 0});
  auto* grid = g->AddComponent<Grid>();
  grid->itemsPerLine = 2;
  grid->cellWidth = grid->cellHeight = 100;
  grid->Reposition();
  EXPECT_EQ(LocalPx(c), glm::vec2(0, 0));
  EXPECT_EQ(LocalPx(a), glm::vec2(100, 0));
  EXPECT_EQ(LocalPx(b), glm::vec2(0, -100));
  EXPECT_EQ(hidden->transform().localPosition(), glm::vec3(5, 5, 0)) << "a hidden child was moved";

  grid->sorted = true;
  grid->hideInactive = false;
  grid->repositionNow = true;
  game.RunFrames(1);
  EXPECT_FALSE(grid->repositionNow);
  EXPECT_EQ(LocalPx(a), glm::vec2(0, 0));
  EXPECT_EQ(LocalPx(b), glm::vec2(100, 0));
  EXPECT_EQ(LocalPx(c), glm::vec2(0, -100));
  EXPECT_EQ(LocalPx(hidden), glm::vec2(100, -100));
}

TEST_F(UiFixture, GridRepositionIsAnOperationByName) {
  GameObject* g = Object("Grid");
  GameObject* a = Object("A", 50, 50, g);
  auto* grid = g->AddComponent<Grid>();
  game.RunFrames(1);
  a->transform().SetLocalPosition({1, 1, 0});
  EXPECT_TRUE(engine().registry().SendMessage(*g, "Reposition"));
  EXPECT_EQ(LocalPx(a), glm::vec2(0, 0));
  (void)grid;
}

TEST_F(UiFixture, TableSizesColumnsAndRowsByTheirLargestChild) {
  GameObject* t = Object("Table");
  // Two columns: widths max(100, 60) and max(40, 80); rows: max(50, 30) and max(20, 70).
  const glm::vec2 sizes[4] = {{100, 50}, {40, 30}, {60, 20}, {80, 70}};
  std::vector<engine::Sprite*> cells;
  for (int i = 0; i < 4; ++i) {
    auto* s = Make<engine::Sprite>("Cell" + std::to_string(i), 0, 0, sizes[i].x, sizes[i].y, t);
    cells.push_back(s);
  }
  cells[3]->pivot = {0.0f, 1.0f};  // a top-left pivot sits at the cell's corner itself
  auto* table = t->AddComponent<Table>();
  table->columns = 2;
  table->padding = {5, 10};
  table->Reposition();
  // Column 0 starts at x 0, column 1 at 100 + 2 * 5; row 0 at y 0, row 1 at -(50 + 2 * 10).
  // Each child's top-left corner sits at its cell's, inside the padding.
  const glm::vec2 topLeft[4] = {{5, -10}, {115, -10}, {5, -80}, {115, -80}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    glm::vec2 pivot = cells[static_cast<size_t>(i)]->pivot;
    glm::vec2 want = topLeft[i] + glm::vec2(pivot.x * sizes[i].x, -(1.0f - pivot.y) * sizes[i].y);
    EXPECT_NEAR(LocalPx(&cells[static_cast<size_t>(i)]->gameObject()).x, want.x, 1e-3f);
    EXPECT_NEAR(LocalPx(&cells[static_cast<size_t>(i)]->gameObject()).y, want.y, 1e-3f);
  }
  EXPECT_NEAR(table->tableSize().x, 100 + 80 + 4 * 5, 1e-3f);
  EXPECT_NEAR(table->tableSize().y, 50 + 70 + 4 * 10, 1e-3f);
}

TEST_F(UiFixture, TableOfOneRowAndAChildScaledUp) {
  GameObject* t = Object("Table");
  auto* a = Make<engine::Sprite>("A", 0, 0, 100, 40, t);
  auto* b = Make<engine::Sprite>("B", 0, 0, 50, 40, t);
  a->transform().SetLocalScale({2, 2, 1});
  auto* table = t->AddComponent<Table>();
  table->Reposition();
  EXPECT_NEAR(LocalPx(&a->gameObject()).x, 100, 1e-3f);  // 200 wide, centred
  EXPECT_NEAR(LocalPx(&b->gameObject()).x, 225, 1e-3f);
  EXPECT_NEAR(LocalPx(&b->gameObject()).y, -20, 1e-3f);
}

}  // namespace
