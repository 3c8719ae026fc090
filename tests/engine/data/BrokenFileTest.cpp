// Broken scene and template files: one clear message naming the file, the object and the problem,
// and the scene that was running stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "DataFixtures.h"
#include "engine/core/SceneManager.h"

namespace data_test {
namespace {

using engine::GameObject;

// One row of the table below. The pointers are borrowed, so the text behind them has to outlive
// the table; literals and the file-level strings built above the table do.
struct BrokenCase {
  const char* name;
  const char* scene;    // the file's text; nullptr: there is no file; kFolder: a folder of that name
  // The text carries its own single quotes, as in "'A/B'". The closing quote matters: with it, a
  // message about 'A/B/C' does not pass for one about 'A/B'.
  const char* object;   // the object path the message names ("" when the file has none to name)
  // Where the fault lies inside a template, the fragment also holds that template's file and the
  // object path within it, so both ends of the trail are checked: the entry in the scene and the
  // place in the template.
  const char* problem;  // a fragment that says what is wrong
};

// Recognised by its address, not its text. A row has to use this constant itself, because a
// literal with the same words may be a different pointer and would be written out as a scene file.
const char* const kFolder = "(a folder)";

// `levels` object entries inside one another, each named N, around `inner` (entries or nothing).
std::string Nested(int levels, const std::string& inner = "") {
  // Builds the opening halves, then the inner text, then the closing halves. Nested(2) gives
  // {"name": "N", "children": [{"name": "N", "children": []}]}. With an entry as `inner` the
  // result is one level deeper than `levels`.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}
// The object path of the innermost entry that Nested(levels) makes: NestedPath(3) is "N/N/N". The
// first N is there from the start, which is why the loop begins at 1; 0 levels would also give
// "N".
std::string NestedPath(int levels) {
  std::string path = "N";
  for (int i = 1; i < levels; ++i) path += "/N";
  return path;
}
// Entries go in as raw JSON, separated by commas if there are several. Nothing is checked here, so
// broken text reaches the loader as it stands.
std::string Scene(const std::string& entries) { return R"({"objects": [)" + entries + "]}"; }

// One level past the limit, the smallest depth that has to fail. With the limit at 64 this is 65.
// The table spells out 64 in its expected text, so a change of the limit needs that row changed
// too.
const int kTooDeep = engine::kMaxObjectDepth + 1;
// The file and the loader's walk both stop early, instead of the stack running out.
const std::string kThirtyThousandDeep = Scene(Nested(30000));
// This string and its neighbours stay above the table because the table takes their c_str() while
// it is being built. Objects of one source file are constructed from top to bottom, so a string
// moved below it would be read before it exists.
const std::string kTooDeepScene = Scene(Nested(kTooDeep));
// The loader should name the first object past the limit, which here is the innermost of the 65.
const std::string kTooDeepPath = "'" + NestedPath(kTooDeep) + "'";
// Half the levels in the scene, half in a template that is fine on its own.
const std::string kTooDeepAcrossATemplate =
    Scene(Nested(engine::kMaxObjectDepth / 2, R"({"template": "half_deep"})"));
// The template entry has no name of its own, so the path ends in the template's name, half_deep,
// below 32 levels of N.
const std::string kTooDeepAcrossATemplateEntry = "'" + NestedPath(engine::kMaxObjectDepth / 2) + "/half_deep'";
// The inner path counts from the scene's root, not the template's: 32 levels of N outside and 65 /
// 2 + 1 = 33 inside make 65. The two halves add up to one past the limit whether the limit is even
// or odd.
const std::string kTooDeepAcrossATemplateProblem = "templates/half_deep.json: object '" +
                                                   NestedPath(engine::kMaxObjectDepth / 2) + "/" +
                                                   NestedPath(kTooDeep / 2 + 1) + "': nested too deep";
// The template is too deep by itself, so this path has 65 levels of N and leaves out the entry
// name Here that the scene gives it.
const std::string kTooDeepTemplateProblem = "templates/deep.json: object '" + NestedPath(kTooDeep) + "': nested too deep";

// Every object of the broken files carries a Waker, so an Awake on a half-built object would show.
const std::vector<BrokenCase> kBrokenScenes = {
    {"missing file", nullptr, "", "cannot be read"},
    {"a folder of the file's name", kFolder, "", "is a folder, not a scene file"},
    {"a folder of a template's name", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "folder"}]})",
     "'folder'", "templates/folder.json: is a folder, not a template file"},
    {"JSON nested 30000 deep", kThirtyThousandDeep.c_str(), "", "nested too deep: more than 256 levels at line 1, column"},
    {"objects nested too deep", kTooDeepScene.c_str(), kTooDeepPath.c_str(), "nested too deep: more than 64 object levels"},
    {"a template nested too deep", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "deep", "name": "Here"}]})",
     "'Here'", kTooDeepTemplateProblem.c_str()},
    {"objects nested too deep across a template", kTooDeepAcrossATemplate.c_str(), kTooDeepAcrossATemplateEntry.c_str(),
     kTooDeepAcrossATemplateProblem.c_str()},
    {"templates included too deep", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "chain_0"}]})",
     "'chain_0'", "templates nested too deep: more than 32 inside one another"},
    {"templates named in fields too deep", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "prefab": "spawns_0"}]}]})",
     "'A'", "templates nested too deep: more than 32 inside one another"},
    {"required template given null",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Needs", "prefab": null, "object": "A"}]}]})", "'A'",
     "component Needs, field 'prefab' is required (a template name)"},
    {"required reference not given",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"name": "B", "components": [{"type": "Needs", "prefab": "crate"}]}]}]})",
     "'A/B'", "component Needs, field 'object' is required (an object path)"},
    {"required reference cleared by an override",
     R"({"objects": [{"template": "needy", "overrides": {"": {"Needs": {"object": null}}}}]})", "'Needy'",
     "component Needs, field 'object' is required"},
    {"template without a required field",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "lacking", "name": "Here"}]})", "'Here'",
     "templates/lacking.json: object 'Lacking/Inner': component Needs, field 'prefab' is required"},
    {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [}\n]}", "", "line 3, column"},
    {"not an object", R"([{"name": "A"}])", "", "a scene file is a JSON object"},
    {"objects not an array", R"({"objects": {"name": "A"}})", "", "\"objects\" must be an array"},
    {"unknown top-level key", R"({"objects": [], "objcts": []})", "", "unknown top-level key 'objcts'"},
    {"entry without a name",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"tag": "Pin"}]}]})", "'A'",
     "needs a \"name\""},
    {"top-level entry without a name", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"tag": "Pin"}]})",
     "", "needs a \"name\""},
    {"entry not an object", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [3]}]})", "'A'",
     "must be a JSON object"},
    {"unknown key in an entry",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"name": "B", "colour": "red"}]}]})",
     "'A/B'", "unknown key 'colour'"},
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "'A/B'", "unknown component type 'Nope'"},
    {"component without a type", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"count": 1}]}]})", "'A'",
     "needs a \"type\""},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "volume": 3}]}]})",
     "'A'", "Fields has no field 'volume'"},
    {"int given a string", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "count": "many"}]}]})",
     "'A'", "field 'count' expects an integer, got string"},
    {"int given a fraction", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "count": 1.5}]}]})",
     "'A'", "field 'count' expects an integer"},
    {"int too large", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "count": 4294967297}]}]})",
     "'A'", "field 'count' expects an integer"},
    {"enum given a fraction", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "mode": 0.5}]}]})",
     "'A'", "field 'mode' expects an integer"},
    {"bool given a number", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "flag": 1}]}]})",
     "'A'", "field 'flag' expects true or false"},
    {"float given a string", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "speed": "fast"}]}]})",
     "'A'", "field 'speed' expects a number"},
    {"string given a number", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "word": 5}]}]})",
     "'A'", "field 'word' expects a string"},
    {"vec3 of two", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "v3": [1, 2]}]}]})", "'A'",
     "field 'v3' expects an array of 3 numbers"},
    {"vec2 with a string", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "v2": [1, "x"]}]}]})",
     "'A'", "field 'v2' expects an array of 2 numbers"},
    {"quat given a string", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "turn": "up"}]}]})",
     "'A'", "field 'turn' expects an array of 3 Euler angles"},
    {"reference given a number", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "object": 5}]}]})",
     "'A'", "field 'object' expects an object path"},
    {"template given a number", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "prefab": 5}]}]})",
     "'A'", "field 'prefab' expects a template name"},
    {"list given a number", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "numbers": 5}]}]})",
     "'A'", "field 'numbers' expects an array"},
    {"list with a wrong entry",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "words": ["a", 2]}]}]})", "'A'",
     "field 'words' entry 1 expects a string"},
    {"enabled not a bool",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "enabled": "no"}]}]})", "'A'",
     "'enabled' must be true or false"},
    {"reference to nothing",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [
          {"name": "B", "components": [{"type": "Fields", "object": "A/Nowhere"}]}]}]})",
     "'A/B'", "field 'object' refers to 'A/Nowhere', which does not exist"},
    {"list reference to nothing",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "objects": ["A", "Gone"]}]}]})", "'A'",
     "refers to 'Gone', which does not exist"},
    {"component reference to an object without it",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "target": "C"}]},
                     {"name": "C", "components": [{"type": "Waker"}]}]})",
     "'A'", "field 'target' refers to 'C', which has no Target"},
    {"unknown template",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"template": "nope"}]}]})", "'A/nope'",
     "templates/nope.json: cannot be read"},
    {"unknown template in a field",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}, {"type": "Fields", "prefab": "nope"}]}]})", "'A'",
     "templates/nope.json: cannot be read"},
    {"template that includes itself",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "children": [{"template": "loop"}]}]})", "'A/loop'",
     "templates/loop.json: object 'Loop/loop': template 'loop' includes itself: loop.json -> loop.json"},
    // The loop closes in pong.json, where "ping" is named again.
    {"templates that include each other", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "ping"}]})",
     "'ping'", "templates/pong.json: object 'Pong/ping': template 'ping' includes itself: ping.json -> pong.json -> ping.json"},
    {"broken template", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "bad", "name": "Here"}]})",
     "'Here'", "templates/bad.json: object 'Bad/Inner': unknown component type 'Nope'"},
    {"template file not an object", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}]}, {"template": "list"}]})",
     "'list'", "a template file holds one object entry"},
    {"template reference outside itself", R"({"objects": [{"name": "Outside", "components": [{"type": "Waker"}]}, {"template": "reaching"}]})",
     "'Reaching'", "refers to 'Outside', which does not exist"},
    {"override of a missing child",
     R"({"objects": [{"template": "crate", "name": "C", "overrides": {"Lid/Nope": {"Fields": {"count": 1}}}}]})", "'C'",
     "override path 'Lid/Nope' does not exist"},
    {"override of a missing component",
     R"({"objects": [{"template": "crate", "name": "C", "overrides": {"Lid": {"Target": {"label": "x"}}}}]})", "'C/Lid'",
     "has no component Target"},
    {"override of an unknown field",
     R"({"objects": [{"template": "crate", "name": "C", "overrides": {"Lid": {"Fields": {"cont": 1}}}}]})", "'C/Lid'",
     "has no field 'cont'"},
    {"overrides without a template", R"({"objects": [{"name": "A", "overrides": {}}]})", "'A'",
     "'overrides' only goes with \"template\""},
    {"tag not a string", R"({"objects": [{"name": "A", "tag": 3, "components": [{"type": "Waker"}]}]})", "'A'",
     "'tag' must be a string"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 32, "components": [{"type": "Waker"}]}]})", "'A'",
     "'layer' must be an integer from 0 to 31"},
    {"layer far out of range", R"({"objects": [{"name": "A", "layer": 4294967301, "components": [{"type": "Waker"}]}]})", "'A'",
     "'layer' must be an integer from 0 to 31"},
    {"active not a bool", R"({"objects": [{"name": "A", "active": "yes", "components": [{"type": "Waker"}]}]})", "'A'",
     "'active' must be true or false"},
    {"components not a list", R"({"objects": [{"name": "A", "components": {"type": "Waker"}}]})", "'A'",
     "'components' must be an array"},
    {"transform not an object", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "transform": [0, 0, 0]}]})",
     "'A'", "'transform' must be an object"},
    {"position of two", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "transform": {"position": [1, 2]}}]})",
     "'A'", "transform 'position' expects an array of 3 numbers"},
    {"rotation not numbers",
     R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "transform": {"rotation": ["a", "b", "c"]}}]})", "'A'",
     "transform 'rotation' expects an array of 3 numbers"},
    {"scale a string", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "transform": {"scale": "big"}}]})", "'A'",
     "transform 'scale' expects an array of 3 numbers"},
    {"unknown transform key", R"({"objects": [{"name": "A", "components": [{"type": "Waker"}], "transform": {"pos": [1, 2, 3]}}]})",
     "'A'", "unknown transform key 'pos'"},
};

// Writes the templates that the scenes and the Instantiate test name. Googletest builds a new
// fixture for each test, so both tests start with the full set, the sound templates and the broken
// ones alike.
class BrokenFileTest : public DataTest {
 protected:
  BrokenFileTest() {
    // A sound template for the override cases to miss. Lid has Fields and Waker but no Target, and
    // there is nothing below it, so 'Lid/Nope', Target and the field 'cont' each fail for one
    // reason.
    game_.WriteTemplate("crate", R"({"name": "Crate", "components": [{"type": "Waker"}],
        "children": [{"name": "Lid", "components": [{"type": "Fields"}, {"type": "Waker"}]}]})");
    // The inner entry has no name, so it goes by its template's name. That is why the expected
    // path reads 'Loop/loop'.
    game_.WriteTemplate("loop", R"({"name": "Loop", "components": [{"type": "Waker"}], "children": [{"template": "loop"}]})");
    // Neither of these two files names itself, so comparing a template with its direct parent
    // would not find the loop. The loader has to know the whole chain of files it is in.
    game_.WriteTemplate("ping", R"({"name": "Ping", "components": [{"type": "Waker"}], "children": [{"template": "pong"}]})");
    game_.WriteTemplate("pong", R"({"name": "Pong", "components": [{"type": "Waker"}], "children": [{"template": "ping"}]})");
    // The root is fine and the fault sits in its child, so the message has to lead to 'Bad/Inner'
    // by the template's own names even when the scene calls the entry Here.
    game_.WriteTemplate("bad", R"({"name": "Bad", "components": [{"type": "Waker"}],
        "children": [{"name": "Inner", "components": [{"type": "Nope"}]}]})");
    // Valid JSON with an array at the top, so parsing succeeds and the check on the file's shape
    // has to refuse it.
    game_.WriteTemplate("list", R"([{"name": "Listed"}])");
    // The scene that uses this template does have an object called Outside. The load must fail all
    // the same, because a template's references are looked up inside the template.
    game_.WriteTemplate("reaching", R"({"name": "Reaching", "components": [{"type": "Fields", "object": "Outside"}]})");
    // The path exists but is a folder, which is a different message from the one for a missing
    // file.
    std::filesystem::create_directories(game_.assets().path() / "templates/folder.json");
    // 64 wrappers around one more entry make 65 levels, so the innermost object alone is past the
    // limit.
    game_.WriteTemplate("deep", Nested(kTooDeep - 1, R"({"name": "N", "components": [{"type": "Waker"}]})"));
    // 65 / 2 = 32 wrappers and the inner entry make 33 levels, well within 64. It becomes too deep
    // when a scene puts 32 levels above it.
    game_.WriteTemplate("half_deep", Nested(kTooDeep / 2, R"({"name": "N", "components": [{"type": "Waker"}]})"));
    // Two chains of templates, each file naming the next: chain_0 to chain_40 through children,
    // spawns_0 to spawns_40 through a template field. Both run past the limit of 32, and the field
    // chain shows that naming a template counts as nesting even where no child is included.
    for (int i = 0; i < 40; ++i) {
      const std::string n = std::to_string(i + 1);
      game_.WriteTemplate("chain_" + std::to_string(i), R"({"name": "C", "children": [{"template": "chain_)" + n + R"("}]})");
      game_.WriteTemplate("spawns_" + std::to_string(i),
                          R"({"name": "S", "components": [{"type": "Fields", "prefab": "spawns_)" + n + R"("}]})");
    }
    // The last link of each chain names no further template. Without these two files the chains
    // would end at a missing file, and that fault could stand in for the depth limit.
    game_.WriteTemplate("chain_40", R"({"name": "C"})");
    game_.WriteTemplate("spawns_40", R"({"name": "S"})");
    // Gives both required fields, so the override that sets 'object' to null is what leaves one
    // empty.
    game_.WriteTemplate("needy", R"({"name": "Needy", "components": [{"type": "Needs", "prefab": "crate", "object": "Needy"}]})");
    // Inner gives 'object' but no 'prefab', so one required field is missing, one level down.
    game_.WriteTemplate("lacking", R"({"name": "Lacking", "components": [{"type": "Waker"}],
        "children": [{"name": "Inner", "components": [{"type": "Needs", "object": "Lacking"}]}]})");
  }
};

// One engine goes through all the cases without a restart, so anything a failed load leaves behind
// can also show up in a later case.
TEST_F(BrokenFileTest, EachBrokenFileFailsWithOneMessageAndTheRunningSceneStays) {
  LoadScene(R"({"objects": [{"name": "Keeper", "components": [{"type": "Waker"}, {"type": "Fields", "count": 4}],
                             "children": [{"name": "Child"}]}]})",
            "Good");
  // The Ref tells whether this very object still lives: it turns false once the object is
  // destroyed, as the end of the test checks.
  engine::Ref<GameObject> keeper = Find("Keeper");
  ASSERT_TRUE(keeper);
  game_.RunFrames(1);
  const size_t objects = engine().scene().objectCount();
  // Each case puts its file at this same path, and the error text is searched for the same string.
  const auto scenePath = game_.assets().path() / "scenes/Broken.json";

  for (const BrokenCase& c : kBrokenScenes) {
    SCOPED_TRACE(c.name);
    // remove_all copes with a file, a folder or nothing at all. The folder case would otherwise
    // leave a directory where the next case has to write its file, and the missing-file case needs
    // the path empty.
    std::filesystem::remove_all(scenePath);
    // The folder marker is not null either, so it has to be tested before the plain text.
    if (c.scene == kFolder) std::filesystem::create_directories(scenePath);
    else if (c.scene) game_.WriteScene("Broken", c.scene);
    // Clears what earlier loads recorded, such as Keeper's own Awake, so that the empty lists
    // below speak for this case alone.
    WakeLog::Reset();

    auto err = engine().scenes().LoadNow("Broken");
    // An empty result means the load succeeded. There is then no message to look into, so the case
    // is counted as failed and the loop moves on to the next one.
    if (!err) {
      ADD_FAILURE() << "the broken file loaded";
      continue;
    }
    // The scene file is named even where the fault is in a template; the template's file is then
    // part of the problem text.
    EXPECT_NE(err->find(scenePath.string()), std::string::npos) << "names the file: " << *err;
    // An empty string begins with its terminating zero, so rows without an object skip this check.
    if (*c.object) {
      EXPECT_NE(err->find(std::string("object ") + c.object), std::string::npos) << "names the object: " << *err;
    }
    EXPECT_NE(err->find(c.problem), std::string::npos) << "says what is wrong: " << *err;
    EXPECT_EQ(err->find('\n'), std::string::npos) << "one line: " << *err;

    EXPECT_EQ(engine().scene().name(), "Good");
    EXPECT_TRUE(keeper);
    // Compares addresses: a rebuilt scene with another Keeper in it would pass a search by name
    // but not this.
    EXPECT_EQ(Find("Keeper"), keeper.get());
    EXPECT_NE(Find("Keeper/Child"), nullptr);
    // The total also catches leftover objects that a search by name would miss.
    EXPECT_EQ(engine().scene().objectCount(), objects);
    EXPECT_TRUE(WakeLog::awoken.empty()) << "no half-built object woke";
    EXPECT_TRUE(WakeLog::destroyed.empty()) << "nothing of the running scene ended";
  }
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(Get<Fields>("Keeper"), nullptr);
  // The count of 4 came from the good file, so the component's data stayed as well as the object.
  EXPECT_EQ(Get<Fields>("Keeper")->count, 4);
  // If a failed load had left work for a later frame that ends Keeper, this frame would bring it
  // out before the check.
  game_.RunFrames(1);
  EXPECT_TRUE(keeper);

  // The same engine still loads a good file afterwards.
  LoadScene(R"({"objects": [{"name": "Next", "components": [{"type": "Waker"}]}]})", "Next");
  // The whole list is compared, so a second destroy of Keeper would fail too. Its Child carries no
  // Waker and so does not appear.
  EXPECT_EQ(WakeLog::destroyed, (std::vector<std::string>{"Keeper"}));
  EXPECT_EQ(WakeLog::awoken, (std::vector<std::string>{"Next"}));
  EXPECT_FALSE(keeper);
}

// The same kinds of broken template, reached from running code instead of a scene file. The caller
// gets nullptr and the reason goes to the log.
TEST_F(BrokenFileTest, InstantiateOfABrokenTemplateGivesNothingAndLeavesTheSceneAlone) {
  LoadScene(R"({"objects": [{"name": "Keeper", "components": [{"type": "Waker"}]}]})", "Good");
  const size_t objects = engine().scene().objectCount();
  WakeLog::Reset();
  engine::LogCapture log;
  // The capture keeps filling through the loop, so each turn looks for its own file name. "nope"
  // is written nowhere and stands for a missing file; "chain_0" has to be named although the limit
  // is met much further down the chain.
  for (const char* name : {"bad", "loop", "list", "reaching", "nope", "folder", "deep", "chain_0", "lacking"}) {
    SCOPED_TRACE(name);
    // glm's quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    EXPECT_EQ(engine().Instantiate(name, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains(std::string("templates/") + name + ".json")) << "the log names the template's file";
  }
  // A default TemplateRef names no template, so here just the null result is checked, not a file
  // name in the log.
  EXPECT_EQ(engine().Instantiate(engine::TemplateRef(), glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  // Checked once after all ten attempts: an object left by one of them would still be counted
  // here.
  EXPECT_EQ(engine().scene().objectCount(), objects);
  EXPECT_TRUE(WakeLog::awoken.empty());
}

}  // namespace
}  // namespace data_test
