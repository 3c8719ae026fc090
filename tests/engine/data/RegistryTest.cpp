// The component registry's operations by name (Invoke, SendMessage), and reading JSON text.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonFile.h"
#include "DataFixtures.h"
#include "engine/core/SceneManager.h"
#include "support/EngineSupport.h"

namespace data_test {
namespace {

using engine::GameObject;

// Objects are spawned straight through the engine, so tests of the registry need a scene file only
// where loading itself matters. The registry already holds the fixture's types when a test body
// starts.
class RegistryTest : public DataTest {
 protected:
  engine::ComponentRegistry& registry() { return engine().registry(); }
  GameObject* Spawn(const std::string& name) { return engine().CreateObject(name); }
};

TEST_F(RegistryTest, TypesAreFoundByNameAndByClass) {
  const engine::ComponentType* t = registry().Find("Switch");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "Switch");
  // Name and class lead to the same record, hence the comparison of pointers and not of contents.
  EXPECT_EQ(registry().FindByType(typeid(Switch)), t);
  EXPECT_EQ(registry().Find("Stranger"), nullptr);
  EXPECT_EQ(registry().FindByType(typeid(Stranger)), nullptr);
  // Press, Reset, Grow and Vanish. A new TENPIN_OP on Switch in the fixture changes this count and
  // the one of five further down.
  EXPECT_EQ(t->operations.size(), 4u);
  EXPECT_EQ(registry().Find("Fields")->fields.count("turn"), 1u);
  // The factory makes a fresh component of the registered class.
  auto made = t->create();
  EXPECT_NE(dynamic_cast<Switch*>(made.get()), nullptr);
  GameObject* o = Spawn("A");
  // The object takes over ownership here, so made must not be used afterwards; the component is
  // fetched again through the object.
  o->AddComponent(std::move(made));
  EXPECT_EQ(o->GetComponent<Switch>()->typeName(), "Switch");
}

TEST_F(RegistryTest, ANameTakenByAnotherClassForgetsTheOldFieldsAndOperations) {
  // The old setters and operations would treat a Target as a Switch or a Fields.
  registry().Add<Switch>("Thing").TENPIN_OP(Switch, Press);
  // The name passes from Switch to Fields to Target. Each change of class must drop the previous
  // tables, so that in the end "label" is the one field checked for and no operation is left.
  registry().Add<Fields>("Thing").TENPIN_FIELD(Fields, count);
  registry().Add<Target>("Thing").TENPIN_FIELD(Target, label);
  const engine::ComponentType* t = registry().Find("Thing");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->type, std::type_index(typeid(Target)));
  EXPECT_EQ(t->fields.count("count"), 0u);
  EXPECT_EQ(t->fields.count("label"), 1u);
  EXPECT_TRUE(t->operations.empty());
  // The fixture registered Target under "Target" as well. Lookup by class gives the later
  // registration, "Thing".
  EXPECT_EQ(registry().FindByType(typeid(Target)), t);
  EXPECT_EQ(registry().FindByType(typeid(Switch)), registry().Find("Switch")) << "its own name still stands";

  game_.WriteScene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Thing", "count": 3}]}]})");
  // LoadNow is called directly because LoadScene would fail the test on a load error. Here the
  // error text is the expected result, and an empty optional would mean the scene loaded.
  auto err = engine().scenes().LoadNow("Bad");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("Thing has no field 'count'"), std::string::npos) << *err;
  LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Thing", "label": "ok"}]}]})");
  ASSERT_NE(Get<Target>("A"), nullptr);
  EXPECT_EQ(Get<Target>("A")->label, "ok");

  // The same class again keeps what it had and gains more.
  registry().Add<Switch>("Switch").Op("Extra", &Switch::Press);
  // The four operations from the fixture plus Extra. Adding the same class under its own name must
  // not clear the record as a change of class does.
  EXPECT_EQ(registry().Find("Switch")->operations.size(), 5u);
}

TEST_F(RegistryTest, InvokeRunsTheNamedOperationOnly) {
  auto* s = Spawn("A")->AddComponent<Switch>();
  // The result tells whether an operation of that name was found and run, so a caller can notice a
  // misspelt name.
  EXPECT_TRUE(registry().Invoke(*s, "Press"));
  EXPECT_TRUE(registry().Invoke(*s, "Press"));
  EXPECT_TRUE(registry().Invoke(*s, "Reset"));
  EXPECT_EQ(s->presses, 2);
  EXPECT_EQ(s->resets, 1);

  EXPECT_FALSE(registry().Invoke(*s, "press")) << "names are exact";
  EXPECT_FALSE(registry().Invoke(*s, "Nope"));
  EXPECT_FALSE(registry().Invoke(*s, ""));
  auto* stranger = Spawn("B")->AddComponent<Stranger>();
  EXPECT_FALSE(registry().Invoke(*stranger, "Press")) << "an unregistered type has no operations";
  // The refused calls above had no side effect: the count is still 2 from the first two.
  EXPECT_EQ(s->presses, 2);
}

TEST_F(RegistryTest, SendMessageCallsTheFirstLiveComponentThatHasTheOperation) {
  GameObject* o = Spawn("A");
  o->AddComponent<Stranger>();  // unregistered, skipped
  o->AddComponent<Target>();    // registered, but no such operation
  auto* off = o->AddComponent<Switch>();
  auto* first = o->AddComponent<Switch>();
  auto* second = o->AddComponent<Switch>();
  // This Switch was added before the other two, so without the check for enabled components it
  // would be the one to receive the message.
  off->SetEnabled(false);

  EXPECT_TRUE(registry().SendMessage(*o, "Press"));
  EXPECT_EQ(off->presses, 0) << "a disabled component hears nothing";
  EXPECT_EQ(first->presses, 1);
  EXPECT_EQ(second->presses, 0) << "only the first that has it";
  EXPECT_FALSE(registry().SendMessage(*o, "Nope"));

  o->SetActive(false);
  EXPECT_FALSE(registry().SendMessage(*o, "Press")) << "an inactive object hears nothing";
  // Still 1: neither the unknown name nor the message to the inactive object reached it.
  EXPECT_EQ(first->presses, 1);
  EXPECT_FALSE(registry().SendMessage(*Spawn("Empty"), "Press"));
}

TEST_F(RegistryTest, OperationsMayChangeTheirOwnObject) {
  // Growing the component list while it is walked must not read freed memory.
  GameObject* grower = Spawn("Grower");
  grower->AddComponent<Switch>();
  // SendMessage stops at the first Switch, so each call adds exactly one: 1 + 20 = 21. Calling
  // every Switch would double the number each round.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(registry().SendMessage(*grower, "Grow"));
  EXPECT_EQ(grower->GetComponents<Switch>().size(), 21u);

  // A weak reference can still be asked after the object is gone, where a raw pointer would
  // dangle.
  engine::Ref<GameObject> gone = Spawn("Gone");
  gone->AddComponent<Switch>();
  // Vanish destroys the object whose component is still running. Deferring the removal keeps that
  // component alive until the call has returned.
  EXPECT_TRUE(registry().SendMessage(*gone, "Vanish"));
  EXPECT_TRUE(gone) << "the destroy waits for the end of the frame";
  game_.RunFrames(1);
  EXPECT_FALSE(gone);
}

TEST_F(RegistryTest, OperationsBoundInDataRunOnLoadedComponents) {
  // Target stands first and has no operations, so the message must pass over it to reach the
  // Switch.
  LoadScene(R"({"objects": [{"name": "Button", "components": [{"type": "Target"}, {"type": "Switch"}]}]})");
  GameObject* button = Find("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(registry().SendMessage(*button, "Press"));
  EXPECT_EQ(Get<Switch>("Button")->presses, 1);
}

// JSON text.

TEST(JsonFileTest, ParseErrorsSayWhere) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The expected message below spells out 256 and a column that follows from it, so a change of
  // this constant means changing that text too.
  const int limit = engine::kMaxJsonDepth;
  // One level past the limit, on the second line; brackets inside strings do not count.
  const std::string tooDeep = "\n \"[[[{\", " + std::string(limit + 1, '[') + std::string(limit + 1, ']');
  const std::string tooDeepInside = "[" + tooDeep + "]";
  const Case cases[] = {
      {"{\"a\": 1,\n \"b\": }", "line 2, column"},
      {tooDeepInside.c_str(), "nested too deep: more than 256 levels at line 2, column 265"},
      {"", "line 1, column 1"},
      {"{\"a\": 1} trailing", "line 1, column"},
      {"[1, 2", "line 1, column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(engine::ParseJson(c.text, out, error));
    // rfind with position 0 can match only at the very start, so this checks the prefix of the
    // message.
    EXPECT_EQ(error.rfind("bad JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  nlohmann::json out;
  std::string error;
  ASSERT_TRUE(engine::ParseJson(R"({"a": [1, 2.5, "x", null]})", out, error)) << error;
  EXPECT_EQ(out["a"][1].get<double>(), 2.5);
  // The limit is inclusive: 256 nested arrays parse, one more does not.
  ASSERT_TRUE(engine::ParseJson(std::string(limit, '[') + std::string(limit, ']'), out, error)) << "at the limit: " << error;
}

TEST(JsonFileTest, TopLevelKeysAreFoundByLine) {
  const std::string text = "{\n \"a\": {\"b\": 1},\n \"note\": \"b\",\n \"b\": [\"c\"],\n \"say \\\"hi\\\"\": 2\n}";
  EXPECT_EQ(engine::LineOfTopLevelKey(text, "a"), 2);
  EXPECT_EQ(engine::LineOfTopLevelKey(text, "b"), 4) << "not the one inside \"a\", nor the value of \"note\"";
  // Keys are compared after unescaping: the text holds backslashes before the inner quotes, the
  // caller passes the plain name.
  EXPECT_EQ(engine::LineOfTopLevelKey(text, "say \"hi\""), 5);
  // Lines count from 1, so 0 is free to mean that there is no such key. Here "c" occurs only as a
  // value in a list.
  EXPECT_EQ(engine::LineOfTopLevelKey(text, "c"), 0);
  EXPECT_EQ(engine::LineAndColumn(text, 3), "line 2, column 2");
}

TEST(JsonFileTest, ReadsFilesAndReportsMissingOnes) {
  testing_support::TempDir dir;
  nlohmann::json out;
  std::string error;
  EXPECT_FALSE(engine::ReadJsonFile((dir.path() / "none.json").string(), out, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

  auto good = dir.Write("good.json", R"({"objects": []})");
  EXPECT_TRUE(engine::ReadJsonFile(good.string(), out, error)) << error;
  EXPECT_TRUE(out["objects"].is_array());

  auto bad = dir.Write("bad.json", "{\n\n  oops\n}");
  EXPECT_FALSE(engine::ReadJsonFile(bad.string(), out, error));
  EXPECT_NE(error.find("line 3, column"), std::string::npos) << error;
}

}  // namespace
}  // namespace data_test
