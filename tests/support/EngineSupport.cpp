/*
 * Gives each test temporary folders and a headless engine built on them. The constructor's
 * settings are kept as members, so Start can build the same engine again for Restart. The helpers
 * move the game on by calling RunFrame, and taps and typing push input events and then run frames
 * for the engine to act on them. Problems are reported as GoogleTest failures.
 */
#include "support/EngineSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"
#include "engine/core/Time.h"

namespace testing_support {

// The process id separates test programs running side by side, the counter separates folders
// within one program, and the random number helps avoid leftovers from an earlier run.
// create_directory returns true only when it made the folder, so a name already taken leads to
// another try.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("tenpin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(rd() % 100000));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      break;
    }
  }
}

// Owner permissions are restored first, so a folder that a test made read-only can still be
// emptied. The error_code overloads report failure without throwing, which matters in a
// destructor.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// Replaces a file that already exists. Binary mode keeps the bytes as given, and the stream closes
// on return, so the caller can read the file at once.
std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  return p;
}

// A missing file reads as an empty string, the same as an empty file.
std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TestEngine::TestEngine(bool realAssets, uint32_t seed, engine::Video video, int width, int height)
    : TestEngine(nullptr, realAssets, seed, video, width, height) {}

TestEngine::TestEngine(Setup setup, bool realAssets, uint32_t seed, engine::Video video, int width, int height)
    : setup_(setup), realAssets_(realAssets), seed_(seed), video_(video), width_(width), height_(height) {
  Start();
}

// The engine goes first, while its data and asset folders still exist; the TempDir members remove
// them afterwards.
TestEngine::~TestEngine() { engine_.reset(); }

void TestEngine::Start() {
  engine::EngineConfig config;
  config.headless = true;
  config.seed = seed_;
  config.paths = engine::Paths::Under(data_.path());
  // With real assets the engine is not pointed at assets_, where WriteScene and WriteTemplate put
  // their files.
  config.assetDir = realAssets_ ? std::string(TENPIN_ASSET_DIR) : assets_.path().string();
  config.video = video_;
  config.window.width = width_;
  config.window.height = height_;
  engine_ = std::make_unique<engine::Engine>(config);
  if (setup_) setup_(*engine_);
}

// The old engine is destroyed before the new one is built, so the two never share the folders.
// References taken from the old engine are invalid afterwards.
void TestEngine::Restart() {
  engine_.reset();
  Start();
}

void TestEngine::WriteScene(const std::string& name, const std::string& json) const {
  assets_.Write("scenes/" + name + ".json", json);
}

void TestEngine::WriteTemplate(const std::string& name, const std::string& json) const {
  assets_.Write("templates/" + name + ".json", json);
}

// ASSERT_FALSE returns from this function only, so the calling test goes on after a failed load
// unless it checks for the failure itself.
void TestEngine::Load(const std::string& scene) {
  auto err = engine_->scenes().LoadNow(scene);
  ASSERT_FALSE(err.has_value()) << *err;
}

void TestEngine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void TestEngine::RunSeconds(float seconds) {
  // The small slack in the loop below keeps float rounding from adding a frame when the clock
  // lands just short of the end.
  float end = engine_->time().time() + seconds;
  while (engine_->time().time() < end - 1e-6f) engine_->RunFrame();
}

bool TestEngine::Tap(const std::string& path) {
  engine::GameObject* object = engine_->scene().Find(path);
  if (!object) {
    ADD_FAILURE() << "nothing to tap at " << path;
    return false;
  }
  engine::Widget* widget = object->GetComponent<engine::Widget>();
  if (!widget || !object->activeInHierarchy()) {
    ADD_FAILURE() << path << " is " << (widget ? "hidden" : "not a widget");
    return false;
  }
  engine::Rect rect = widget->ScreenRect();
  if (rect.width <= 0 || rect.height <= 0) {
    ADD_FAILURE() << path << " is not on the screen";
    return false;
  }
  return TapWidget(object);
}

bool TestEngine::TapWidget(engine::GameObject* object, int framesAfter) {
  engine::Widget* widget = object ? object->GetComponent<engine::Widget>() : nullptr;
  if (!widget) {
    ADD_FAILURE() << (object ? object->name() + " is not a widget" : std::string("nothing to tap"));
    return false;
  }
  engine::Rect rect = widget->ScreenRect();
  glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  engine_->input().PushPress(centre);
  // Press and release get separate frames, so the engine sees the finger down before it goes up.
  RunFrames(1);
  engine_->input().PushRelease(centre);
  RunFrames(framesAfter);
  return true;
}

// The text gets its own frame before Return, so it is in the field when the field is submitted.
void TestEngine::TypeAndSubmit(const std::string& utf8) {
  engine_->input().PushText(utf8);
  RunFrames(1);
  engine_->input().PushKeyDown(engine::Key::Return);
  RunFrames(1);
  engine_->input().PushKeyUp(engine::Key::Return);
  RunFrames(1);
}

}  // namespace testing_support
