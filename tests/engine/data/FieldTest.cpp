// Component fields read from scene data: every kind of value, references by path, templates by name.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "DataFixtures.h"

namespace data_test {
namespace {

using engine::GameObject;

// The template is filed as "crate" but its root object is called "Crate". Tests rely on the
// difference: a field's prefab.name() gives "crate", while an object built from it is named
// "Crate".
constexpr const char* kCrate = R"({"name": "Crate", "children": [{"name": "Lid"}]})";

// Compares each axis with a tolerance of 1e-4, because angles and rotated vectors come back
// through float trigonometry and rarely match to the last bit.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class FieldTest : public DataTest {
 protected:
  // The base constructor has already set up game_, so the template can be written here, before a
  // test body loads a scene whose fields name "crate".
  FieldTest() { game_.WriteTemplate("crate", kCrate); }
};

TEST_F(FieldTest, EveryValueKindReadsFromData) {
  // Each value differs from the member's default in Fields, so a field the loader skipped shows up
  // as a failure. Enums are given as numbers: "mode": 2 becomes Speed::Fast.
  LoadScene(R"({"objects": [{"name": "Holder", "components": [{"type": "Fields",
      "flag": true, "count": -7, "speed": 3, "word": "oak", "mode": 2,
      "v2": [1, 2], "v3": [1, 2.5, -3], "v4": [1, 2, 3, 4.5], "turn": [10, 20, 30],
      "numbers": [4, 5, 6], "weights": [0.5, 2], "words": ["a", "b"], "flags": [true, false, true],
      "modes": [1, 0], "points": [[1, 2, 3], [4, 5, 6]]}]}]})");
  Fields* f = Get<Fields>("Holder");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, -7);
  EXPECT_FLOAT_EQ(f->speed, 3.0f) << "a float field takes an integer";
  EXPECT_EQ(f->word, "oak");
  EXPECT_EQ(f->mode, Speed::Fast);
  EXPECT_EQ(f->v2, glm::vec2(1, 2));
  EXPECT_EQ(f->v3, glm::vec3(1, 2.5f, -3));
  EXPECT_EQ(f->v4, glm::vec4(1, 2, 3, 4.5f));
  // The field holds a quaternion, so it is turned back into Euler degrees to compare. That works
  // here because x is 10: at x = 90 or -90 the y and z angles would no longer be unique.
  ExpectVec(engine::QuatToEuler(f->turn), glm::vec3(10, 20, 30));
  EXPECT_EQ(f->numbers, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(f->weights, (std::vector<float>{0.5f, 2.0f}));
  EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(f->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(f->modes, (std::vector<Speed>{Speed::Slow, Speed::Stop}));
  EXPECT_EQ(f->points, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(FieldTest, QuaternionFieldIsEulerDegreesComposedZThenXThenY) {
  // B tells the order apart. With x applied first, +x would stay where it is and the z turn would
  // then leave it at +y, not at the expected +z.
  LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Fields", "turn": [0, 90, 0]}]},
                            {"name": "B", "components": [{"type": "Fields", "turn": [90, 0, 90]}]}]})");
  ASSERT_NE(Get<Fields>("A"), nullptr);
  ASSERT_NE(Get<Fields>("B"), nullptr);
  // 90 degrees about +y turns +z into +x.
  ExpectVec(Get<Fields>("A")->turn * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
  // z first: +x goes to +y, then 90 about x takes +y to +z.
  ExpectVec(Get<Fields>("B")->turn * glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
}

TEST_F(FieldTest, ReferencesResolveByPathAfterTheWholeSceneIsBuilt) {
  // Holder comes first and points at objects written after it.
  LoadScene(R"({"objects": [
      {"name": "Holder", "components": [{"type": "Fields",
        "object": "Room/Lamp", "target": "Room/Shelf", "prefab": "crate",
        "objects": ["Room", "Room/Lamp", null], "targets": ["Room/Shelf", "Room/Lamp"], "prefabs": [null, "crate"]}]},
      {"name": "Room", "children": [
        {"name": "Lamp", "components": [{"type": "Target", "label": "lamp"}]},
        {"name": "Shelf", "components": [{"type": "Fields"}, {"type": "Target", "label": "shelf"}]}]}]})");
  Fields* f = Get<Fields>("Holder");
  GameObject* room = Find("Room");
  GameObject* lamp = Find("Room/Lamp");
  // The looked-up objects are checked too. If the lamp were missing, an unresolved reference would
  // compare equal to it, null against null.
  ASSERT_TRUE(f && room && lamp);
  EXPECT_EQ(f->object.get(), lamp);
  // Shelf carries a Fields before its Target, so this path resolves properly only if the loader
  // searches the object for the type the reference is declared with.
  ASSERT_TRUE(f->target);
  EXPECT_EQ(f->target->label, "shelf") << "the component of that type, not the first on the object";
  EXPECT_EQ(f->target.get(), Get<Target>("Room/Shelf"));
  ASSERT_TRUE(f->prefab);
  EXPECT_EQ(f->prefab.name(), "crate");
  // A null entry keeps its slot: three entries in the data give three elements, so indexes match
  // the file.
  ASSERT_EQ(f->objects.size(), 3u);
  EXPECT_EQ(f->objects[0].get(), room);
  EXPECT_EQ(f->objects[1].get(), lamp);
  EXPECT_FALSE(f->objects[2]) << "null in a list means none";
  ASSERT_EQ(f->targets.size(), 2u);
  EXPECT_EQ(f->targets[0]->label, "shelf");
  EXPECT_EQ(f->targets[1]->label, "lamp");
  ASSERT_EQ(f->prefabs.size(), 2u);
  EXPECT_FALSE(f->prefabs[0]);
  EXPECT_EQ(f->prefabs[1].name(), "crate");
  // The template a field names can be built.
  GameObject* made = engine().Instantiate(f->prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Crate");
  // The lookup starts at the new object's transform, so it shows that the child came along with
  // this copy.
  EXPECT_NE(made->transform().Find("Lid"), nullptr);
}

TEST_F(FieldTest, ReferenceToAnInactiveObjectResolves) {
  // Deeper has no "active" key of its own; it is inactive through its parent Off. Resolving a path
  // must therefore not filter by active state at any step of the way.
  LoadScene(R"({"objects": [
      {"name": "Holder", "components": [{"type": "Fields", "object": "Off/Deeper", "target": "Off/Deeper"}]},
      {"name": "Off", "active": false, "children": [
        {"name": "Deeper", "components": [{"type": "Target", "label": "hidden"}]}]}]})");
  Fields* f = Get<Fields>("Holder");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->object);
  EXPECT_EQ(f->object->name(), "Deeper");
  ASSERT_TRUE(f->target);
  EXPECT_EQ(f->target->label, "hidden");
}

TEST_F(FieldTest, NullClearsReferencesAndTemplatesSetBelow) {
  // The template sets every reference; the scene's override sets them back to none.
  game_.WriteTemplate("stocked", R"({"name": "Stocked", "components": [{"type": "Fields",
      "object": "Stocked/Lid", "target": "Stocked/Lid", "prefab": "crate",
      "objects": ["Stocked"], "targets": ["Stocked/Lid"], "prefabs": ["crate"]}],
      "children": [{"name": "Lid", "components": [{"type": "Target"}]}]})");
  // Full is the control. It shows that the template really sets the references; otherwise the
  // checks on Empty would also pass if the template had set nothing.
  LoadScene(R"({"objects": [
      {"template": "stocked", "name": "Full"},
      {"template": "stocked", "name": "Empty", "overrides": {"": {"Fields": {
        "object": null, "target": null, "prefab": null, "objects": [null], "targets": [], "prefabs": [null]}}}}]})");
  Fields* full = Get<Fields>("Full");
  Fields* empty = Get<Fields>("Empty");
  ASSERT_TRUE(full && empty);
  EXPECT_TRUE(full->object && full->target && full->prefab);
  EXPECT_FALSE(empty->object);
  EXPECT_FALSE(empty->target);
  EXPECT_FALSE(empty->prefab);
  EXPECT_EQ(empty->prefab.name(), "");
  // An override replaces the whole list and does not merge with the template's. [null] leaves one
  // empty slot where "Stocked" was, while [] leaves no slot.
  ASSERT_EQ(empty->objects.size(), 1u);
  EXPECT_FALSE(empty->objects[0]);
  EXPECT_TRUE(empty->targets.empty());
  ASSERT_EQ(empty->prefabs.size(), 1u);
  EXPECT_FALSE(empty->prefabs[0]);
}

TEST_F(FieldTest, RequiredFieldsMayBeGivenByTheTemplateOrByAnOverride) {
  // A template's own value counts; an override may replace it with another.
  game_.WriteTemplate("needy", R"({"name": "Needy", "components": [{"type": "Needs", "prefab": "crate", "object": "Needy"}]})");
  LoadScene(R"({"objects": [
      {"name": "Other"},
      {"template": "needy"},
      {"template": "needy", "name": "Moved", "overrides": {"": {"Needs": {"object": "Other", "speed": 2}}}}]})");
  Needs* plain = Get<Needs>("Needy");
  Needs* moved = Get<Needs>("Moved");
  ASSERT_TRUE(plain && moved);
  // Nothing is overridden here, so both required values come from the template, and its path
  // "Needy" leads to the instance itself.
  EXPECT_EQ(plain->object.get(), Find("Needy"));
  EXPECT_EQ(moved->object.get(), Find("Other"));
  // The override gave just object and speed. The required prefab is still met by the template's
  // value.
  EXPECT_EQ(moved->prefab.name(), "crate");
  // The scene already holds an object called Needy. The new copy's path must lead to the copy
  // itself, not to the one found first by that name in the scene.
  GameObject* more = engine().Instantiate("needy", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->GetComponent<Needs>()->object.get(), more);
}

TEST_F(FieldTest, ResolvedReferencesAreWeak) {
  LoadScene(R"({"objects": [
      {"name": "Holder", "components": [{"type": "Fields", "object": "Lamp", "targets": ["Lamp"]}]},
      {"name": "Lamp", "components": [{"type": "Target"}]}]})");
  Fields* f = Get<Fields>("Holder");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->object);
  // Destroy only marks the object; the removal happens at the end of a frame, so one frame has to
  // run before the references are checked.
  engine().Destroy(Find("Lamp"));
  game_.RunFrames(1);
  EXPECT_FALSE(f->object);
  // The list does not shrink when an object it points at goes away. Its slot stays and turns
  // empty, so code that walks such a list must test each element.
  ASSERT_EQ(f->targets.size(), 1u);
  EXPECT_FALSE(f->targets[0]);
}

}  // namespace
}  // namespace data_test
