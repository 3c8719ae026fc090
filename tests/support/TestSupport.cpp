#include "support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace testing_support {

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

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  return p;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TestGame::TestGame(bool realAssets, uint32_t seed, engine::Video video, int width, int height)
    : realAssets_(realAssets), seed_(seed), video_(video), width_(width), height_(height) {
  Start();
}

TestGame::~TestGame() { engine_.reset(); }

void TestGame::Start() {
  engine::EngineConfig config;
  config.headless = true;
  config.seed = seed_;
  config.paths = engine::Paths::Under(data_.path());
  config.assetDir = realAssets_ ? std::string(TENPIN_ASSET_DIR) : assets_.path().string();
  config.video = video_;
  config.window.width = width_;
  config.window.height = height_;
  engine_ = std::make_unique<engine::Engine>(config);
  RegisterGame(*engine_);
}

void TestGame::Restart() {
  engine_.reset();
  Start();
}

void TestGame::WriteScene(const std::string& name, const std::string& json) const {
  assets_.Write("scenes/" + name + ".json", json);
}

void TestGame::WriteTemplate(const std::string& name, const std::string& json) const {
  assets_.Write("templates/" + name + ".json", json);
}

void TestGame::Load(const std::string& scene) {
  auto err = engine_->scenes().LoadNow(scene);
  ASSERT_FALSE(err.has_value()) << *err;
}

void TestGame::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void TestGame::RunSeconds(float seconds) {
  float end = engine_->time().time() + seconds;
  while (engine_->time().time() < end - 1e-6f) engine_->RunFrame();
}

RunResult RunTenpin(const std::string& args) {
  TempDir io;
  std::string cmd = std::string("'") + TENPIN_BINARY + "' " + args + " >'" + (io.path() / "out").string() + "' 2>'" +
                    (io.path() / "err").string() + "'";
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = io.Read("out");
  r.err = io.Read("err");
  return r;
}

}  // namespace testing_support
