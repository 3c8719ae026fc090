// Object entries of scene files (transform, tag, layer, active, children, component switches) and
// templates: instances in scenes, overrides, references inside and into instances, Instantiate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "DataFixtures.h"

namespace data_test {
namespace {

using engine::GameObject;
using Names = std::vector<std::string>;

// A tolerance of 1e-4 per axis, since Euler angles and world positions are computed through float
// rotations and scales.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Lists direct children only, in sibling order, so comparing the result checks both which children
// exist and how they are ordered.
Names ChildNames(const GameObject& o) {
  Names out;
  for (engine::Transform* c : o.transform().children()) out.push_back(c->gameObject().name());
  return out;
}

using ObjectEntryTest = DataTest;

TEST_F(ObjectEntryTest, TransformTagLayerAndActiveComeFromTheEntry) {
  LoadScene(R"({"comment": "notes are allowed", "objects": [
      {"name": "A", "tag": "Pin", "layer": 5, "comment": "so are these",
       "transform": {"position": [1, 2, 3], "rotation": [0, 0, 12], "scale": 2},
       "children": [
         {"name": "B", "active": false, "transform": {"position": [0, 1, 0], "rotation": [359, 0, 0], "scale": [1, 2, 3]},
          "children": [{"name": "C", "components": [{"type": "Waker"}]}]}]},
      {"name": "Plain"}]})");
  GameObject* a = Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Pin");
  EXPECT_EQ(a->layer(), 5);
  ExpectVec(a->transform().localPosition(), {1, 2, 3});
  ExpectVec(a->transform().localEulerAngles(), {0, 0, 12});
  // A single number for scale applies to the three axes; B below gives a list instead.
  ExpectVec(a->transform().localScale(), {2, 2, 2});

  ASSERT_EQ(a->transform().childCount(), 1);
  GameObject& b = a->transform().GetChild(0)->gameObject();
  EXPECT_EQ(b.name(), "B");
  EXPECT_FALSE(b.activeSelf());
  // The angle has to come back as 359. The equal rotation of -1 degrees would fail this
  // comparison.
  ExpectVec(b.transform().localEulerAngles(), {359, 0, 0});
  ExpectVec(b.transform().localScale(), {1, 2, 3});
  // Local values are relative to the parent: A's scale of 2 doubles B's offset.
  ExpectVec(b.transform().position(), glm::vec3(1, 2, 3) + a->transform().rotation() * glm::vec3(0, 2, 0));

  ASSERT_EQ(b.transform().childCount(), 1);
  GameObject& c = b.transform().GetChild(0)->gameObject();
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy()) << "below an inactive parent";
  EXPECT_TRUE(WakeLog::awoken.empty()) << "a component under an inactive object does not wake";

  GameObject* plain = Find("Plain");
  ASSERT_NE(plain, nullptr);
  // An entry with nothing but a name gets the defaults: tag "Untagged", layer 0, scale 1, active.
  EXPECT_EQ(plain->tag(), "Untagged");
  EXPECT_EQ(plain->layer(), 0);
  ExpectVec(plain->transform().localScale(), {1, 1, 1});
  EXPECT_TRUE(plain->activeSelf());
}

TEST_F(ObjectEntryTest, DisabledComponentWakesButIsNotEnabled) {
  LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "Waker", "enabled": false}, {"type": "Target", "enabled": true}]}]})");
  GameObject* a = Find("A");
  ASSERT_NE(a, nullptr);
  // The Transform is not part of this list. Index 0 is the Waker and index 1 the Target, as in the
  // file.
  ASSERT_EQ(a->components().size(), 2u);
  EXPECT_FALSE(a->components()[0]->enabled());
  EXPECT_FALSE(a->components()[0]->isActiveAndEnabled());
  EXPECT_TRUE(a->components()[1]->isActiveAndEnabled());
  EXPECT_EQ(WakeLog::awoken, (Names{"A"})) << "Awake runs for a disabled component of an active object";
  // Switching the component on later must not run Awake a second time, since it already ran while
  // the component was disabled.
  a->components()[0]->SetEnabled(true);
  EXPECT_TRUE(a->components()[0]->isActiveAndEnabled());
  EXPECT_EQ(WakeLog::awoken.size(), 1u) << "and only once";
}

TEST_F(ObjectEntryTest, ObjectsAreCreatedAndWokenInFileOrderParentsFirst) {
  LoadScene(R"({"objects": [
      {"name": "R1", "components": [{"type": "Waker"}], "children": [
        {"name": "R1a", "components": [{"type": "Waker"}], "children": [{"name": "Deep", "components": [{"type": "Waker"}]}]},
        {"name": "R1b", "components": [{"type": "Waker"}]}]},
      {"name": "R2", "components": [{"type": "Waker"}, {"type": "Waker"}]}]})");
  // The order is depth first: Deep, a grandchild, wakes before its uncle R1b. R2 appears twice
  // because it carries two Wakers, and the log gets one entry per component.
  const Names order = {"R1", "R1a", "Deep", "R1b", "R2", "R2"};
  EXPECT_EQ(WakeLog::awoken, order);
  Names found;
  // Searching the scene by type must give the same order as waking, so the one expected list
  // serves for both.
  for (Waker* w : engine().scene().FindObjectsOfType<Waker>()) found.push_back(w->gameObject().name());
  EXPECT_EQ(found, order);
  Names roots;
  for (GameObject* r : engine().scene().Roots()) roots.push_back(r->name());
  EXPECT_EQ(roots, (Names{"R1", "R2"}));
  EXPECT_EQ(ChildNames(*Find("R1")), (Names{"R1a", "R1b"}));
  // A bare name finds an object at any depth, while a path spells out the parents; both must lead
  // to the same object.
  EXPECT_EQ(Find("R1/R1a/Deep"), Find("Deep"));
}

TEST_F(ObjectEntryTest, ATreeAsDeepAsAllowedLoads) {
  // The text is built from the inside out: it starts with the leaf, and each pass wraps it in one
  // more parent and adds one name to the path. With a limit of 3 the loop would run twice and give
  // N/N/N, exactly three levels.
  std::string entry = R"({"name": "N"})", path = "N";
  for (int level = 1; level < engine::kMaxObjectDepth; ++level) {
    entry = R"({"name": "N", "children": [)" + entry + "]}";
    path += "/N";
  }
  LoadScene(R"({"objects": [)" + entry + "]}");
  GameObject* deepest = Find(path);
  ASSERT_NE(deepest, nullptr);
  // Every object is called N, so the name proves nothing. Having no children shows that the path
  // ended at the leaf and that the tree was not cut short before it.
  EXPECT_EQ(deepest->transform().childCount(), 0);
}

// Templates.

// Its own references point inside it: at its lid, and at the knob's Target.
constexpr const char* kCrate = R"({"name": "Crate", "tag": "Box",
  "transform": {"position": [9, 9, 9], "scale": 3},
  "components": [{"type": "Fields", "count": 1, "object": "Crate/Lid", "target": "Crate/Lid/Knob"}, {"type": "Waker"}],
  "children": [
    {"name": "Lid", "components": [{"type": "Fields", "count": 2, "word": "lid"}, {"type": "Waker"}],
     "children": [{"name": "Knob", "components": [{"type": "Target", "label": "knob"}, {"type": "Waker"}]}]}]})";

// Two crates and references into both.
constexpr const char* kPallet = R"({"name": "Pallet",
  "components": [{"type": "Fields", "objects": ["Pallet/A/Lid", "Pallet/B/Lid"], "targets": ["Pallet/B/Lid/Knob"]}],
  "children": [
    {"template": "crate", "name": "A", "transform": {"position": [-1, 0, 0]}},
    {"template": "crate", "name": "B", "transform": {"position": [1, 0, 0]},
     "overrides": {"Lid/Knob": {"Target": {"label": "b knob"}}}}]})";

// Pallet is made of two crate instances, so it needs both files. Each crate carries three Wakers,
// on its root, Lid and Knob, and the wake checks below count on that number.
class TemplateDataTest : public DataTest {
 protected:
  TemplateDataTest() {
    game_.WriteTemplate("crate", kCrate);
    game_.WriteTemplate("pallet", kPallet);
  }
};

TEST_F(TemplateDataTest, SceneEntryReplacesTheHeaderAddsToTheTreeAndOverridesFields) {
  // The second crate has no changes and serves as the control: it shows that what the first entry
  // replaces, adds or overrides stays with that instance. Watcher has no Waker and so does not
  // appear in the wake log.
  LoadScene(R"({"objects": [
      {"name": "Watcher"},
      {"template": "crate", "name": "Left", "tag": "Special", "transform": {"position": [1, 0, 0]},
       "components": [{"type": "Target", "label": "added"}],
       "children": [{"name": "Extra", "components": [{"type": "Waker"}]}],
       "overrides": {
         "": {"Fields": {"count": 10, "object": "Watcher"}},
         "Lid": {"Fields": {"count": 20}},
         "Lid/Knob": {"Target": {"label": "new knob"}}}},
      {"template": "crate"}]})");
  GameObject* left = Find("Left");
  // An entry without a name keeps the name of the template's root, "Crate", not the template's own
  // name "crate".
  GameObject* plain = Find("Crate");
  ASSERT_TRUE(left && plain);
  EXPECT_EQ(left->tag(), "Special");
  ExpectVec(left->transform().localPosition(), {1, 0, 0});
  // Transform keys the entry does not give keep the template's values.
  ExpectVec(left->transform().localScale(), {3, 3, 3});
  EXPECT_EQ(plain->tag(), "Box");
  ExpectVec(plain->transform().localPosition(), {9, 9, 9});

  // Added components come after the template's, added children after its children.
  ASSERT_EQ(left->components().size(), 3u);
  // Indexes 0 and 1 are the template's Fields and Waker, so the added Target is at 2.
  EXPECT_NE(dynamic_cast<Target*>(left->components()[2].get()), nullptr);
  EXPECT_EQ(Get<Target>("Left")->label, "added");
  EXPECT_EQ(ChildNames(*left), (Names{"Lid", "Extra"}));
  EXPECT_EQ(ChildNames(*plain), (Names{"Lid"}));

  // Overrides reach the root and below; the untouched fields and the other instance keep theirs.
  EXPECT_EQ(Get<Fields>("Left")->count, 10);
  EXPECT_EQ(Get<Fields>("Left")->object.get(), Find("Watcher")) << "an override's path is read in the scene";
  // Override keys are paths below the instance's root, with an empty key for the root itself. They
  // therefore do not change when the entry renames the root to Left.
  EXPECT_EQ(Get<Fields>("Left/Lid")->count, 20);
  // Overrides work field by field: the entry gave Lid only a new count, so its word is still the
  // template's.
  EXPECT_EQ(Get<Fields>("Left/Lid")->word, "lid");
  EXPECT_EQ(Get<Target>("Left/Lid/Knob")->label, "new knob");
  // The crate built after Left still gets 1, so the override was not written back into the shared
  // template data.
  EXPECT_EQ(Get<Fields>("Crate")->count, 1);
  EXPECT_EQ(Get<Fields>("Crate/Lid")->count, 2);
  EXPECT_EQ(Get<Target>("Crate/Lid/Knob")->label, "knob");

  // Creation order: the template's tree, then what the entry added; each instance in file order.
  EXPECT_EQ(WakeLog::awoken, (Names{"Left", "Lid", "Knob", "Extra", "Crate", "Lid", "Knob"}));
}

TEST_F(TemplateDataTest, ReferencesInsideATemplatePointIntoTheirOwnInstance) {
  // The template writes its paths as "Crate/Lid", yet no root here is called Crate except the
  // nested one. The first name of such a path stands for the root of the instance, whatever it is
  // called and wherever it sits.
  LoadScene(R"({"objects": [
      {"template": "crate", "name": "Left"},
      {"template": "crate", "name": "Right"},
      {"name": "Shelf", "children": [{"template": "crate"}]}]})");
  for (const std::string root : {"Left", "Right", "Shelf/Crate"}) {
    SCOPED_TRACE(root);
    Fields* f = Get<Fields>(root);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->object.get(), Find(root + "/Lid")) << "renamed or nested, the instance's own lid";
    EXPECT_EQ(f->target.get(), Get<Target>(root + "/Lid/Knob"));
  }
  // Two instances must not share objects; otherwise the references above could match while
  // pointing into one common tree.
  EXPECT_NE(Find("Left/Lid"), Find("Right/Lid"));
}

TEST_F(TemplateDataTest, SceneReferencesReachIntoTemplateInstances) {
  // Watcher comes first, so its paths name objects that are built later. They also cover a child
  // the scene adds to an instance (Left/Extra) and a crate inside a pallet, two templates deep.
  LoadScene(R"({"objects": [
      {"name": "Watcher", "components": [{"type": "Fields",
        "object": "Left/Lid", "target": "Right/Lid/Knob", "objects": ["Left/Extra", "Store/Pallet/B/Lid"]}]},
      {"template": "crate", "name": "Left", "children": [{"name": "Extra"}]},
      {"template": "crate", "name": "Right"},
      {"name": "Store", "children": [{"template": "pallet"}]}]})");
  Fields* f = Get<Fields>("Watcher");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->object.get(), Find("Left/Lid"));
  EXPECT_EQ(f->target.get(), Get<Target>("Right/Lid/Knob"));
  ASSERT_EQ(f->objects.size(), 2u);
  EXPECT_EQ(f->objects[0].get(), Find("Left/Extra"));
  EXPECT_EQ(f->objects[1].get(), Find("Store/Pallet/B/Lid"));
  // Rules out that the comparison above passed with null on both sides.
  ASSERT_NE(f->objects[1].get(), nullptr);
  EXPECT_EQ(Get<Target>("Store/Pallet/B/Lid/Knob")->label, "b knob") << "an override inside a template";
}

TEST_F(TemplateDataTest, InstantiateTwiceGivesTwoIndependentTrees) {
  // The scene is empty, so every tree and every entry in the wake log comes from the two
  // Instantiate calls below.
  LoadScene(R"({"objects": []})");
  GameObject* one = engine().Instantiate("pallet", glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
  GameObject* two = engine().Instantiate("pallet", glm::vec3(0, 0, -5), glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(one && two);
  ASSERT_NE(one, two);
  // Both roots are called Pallet, so a search by name in the scene could not tell them apart. This
  // one starts at the given root. It dereferences the result at once, so the path must exist.
  auto lid = [](GameObject* root, const std::string& path) { return &root->transform().Find(path)->gameObject(); };
  for (GameObject* root : {one, two}) {
    Fields* f = root->GetComponent<Fields>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->objects.size(), 2u);
    EXPECT_EQ(f->objects[0].get(), lid(root, "A/Lid"));
    EXPECT_EQ(f->objects[1].get(), lid(root, "B/Lid"));
    ASSERT_EQ(f->targets.size(), 1u);
    EXPECT_EQ(f->targets[0].get(), lid(root, "B/Lid/Knob")->GetComponent<Target>());
    EXPECT_EQ(f->targets[0]->label, "b knob");
    // The nested crates' own references stay inside each crate.
    Fields* crateA = lid(root, "A")->GetComponent<Fields>();
    // Crate's own path starts at the nested crate A and not at the pallet around it, so references
    // are bound per template instance, inner ones included.
    EXPECT_EQ(crateA->object.get(), lid(root, "A/Lid"));
  }
  // No frame has run yet, so the wakes can only have happened before Instantiate returned.
  EXPECT_EQ(WakeLog::awoken.size(), 12u) << "two pallets of two crates of three wakers, inside the calls";
  ExpectVec(one->transform().position(), {0, 0, 5});
  // The root is at (0, 0, -5) and B's entry puts it at (1, 0, 0) below it, which gives (1, 0, -5).
  // The position of 9, 9, 9 from the crate template is replaced, and the crate's scale of 3 does
  // not affect its own position.
  ExpectVec(lid(two, "B")->transform().position(), {1, 0, -5});

  // Changing or destroying one copy leaves the other alone.
  lid(one, "A/Lid")->GetComponent<Fields>()->count = 99;
  // Still the template's 2, after the same field in the other copy was set to 99.
  EXPECT_EQ(lid(two, "A/Lid")->GetComponent<Fields>()->count, 2);
  Fields* kept = two->GetComponent<Fields>();
  engine().Destroy(one);
  // The destroy takes effect at the end of this frame. Checking earlier would say nothing about
  // the surviving copy.
  game_.RunFrames(1);
  ASSERT_EQ(kept->objects.size(), 2u);
  EXPECT_EQ(kept->objects[0].get(), lid(two, "A/Lid"));
  EXPECT_TRUE(kept->targets[0]);
}

TEST_F(TemplateDataTest, OverrideChangesTheFirstComponentOfItsType) {
  // An override names a component by its type, which is ambiguous here. The two counts tell the
  // components apart afterwards.
  game_.WriteTemplate("twin", R"({"name": "Twin", "components": [{"type": "Fields", "count": 1}, {"type": "Fields", "count": 2}]})");
  LoadScene(R"({"objects": [{"template": "twin", "overrides": {"": {"Fields": {"word": "set"}}}},
                            {"name": "Watcher", "components": [{"type": "Fields", "object": "Twin"}]}]})");
  GameObject* twin = Find("Twin");
  ASSERT_NE(twin, nullptr);
  auto both = twin->GetComponents<Fields>();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->word, "set") << "the same one GetComponent finds";
  EXPECT_EQ(both[1]->word, "");
  // The count of 2 shows that this is really the template's second component and that the override
  // left it alone.
  EXPECT_EQ(both[1]->count, 2);
}

TEST_F(TemplateDataTest, TemplateMayNameItselfInAField) {
  // A spawner that makes more of itself is not a template including itself.
  game_.WriteTemplate("spawner", R"({"name": "Spawner", "components": [{"type": "Fields", "prefab": "spawner"}]})");
  // Loading must store just the template's name in the field. If it built what the field names,
  // each spawner would need another one and loading would never end.
  LoadScene(R"({"objects": [{"template": "spawner"}]})");
  Fields* f = Get<Fields>("Spawner");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->prefab);
  // An explicit call makes one more spawner and stops there, since the copy's own field is again
  // no more than a name.
  GameObject* more = engine().Instantiate(f->prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(more, nullptr);
  ASSERT_NE(more->GetComponent<Fields>(), nullptr);
  // The copy can spawn in its turn: its field names the same template as the original's.
  EXPECT_EQ(more->GetComponent<Fields>()->prefab.name(), "spawner");
}

}  // namespace
}  // namespace data_test
