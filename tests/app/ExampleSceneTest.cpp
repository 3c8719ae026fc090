// The example scene that docs/ARCHITECTURE.md hands to newcomers: it has to keep loading, drawing and
// simulating as the engine changes, or the first thing a newcomer copies is broken.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace {

using testing_support::TestGame;

TEST(ExampleScene, LoadsWithoutComplaintTheBoxFallsOntoTheGroundAndIsDrawn) {
  std::mutex mutex;
  std::vector<std::string> complaints;  // warnings and errors: a field, material or font that went wrong
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    if (level != engine::LogLevel::Info) complaints.emplace_back(line);
  });
  {
    TestGame game(true, 1, engine::Video::Offscreen, 270, 480);
    ASSERT_TRUE(game.engine().videoError().empty()) << game.engine().videoError();
    game.Load("Example");
    engine::GameObject* box = game.engine().Find("Box");
    ASSERT_NE(box, nullptr);
    const float start = box->transform().position().y;
    game.RunSeconds(1.5f);
    // A unit box resting on the ground's top face (y = 0) has its centre half a unit up.
    EXPECT_GT(start, 1.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);

    engine::Image frame;
    auto err = game.engine().renderer().ReadPixels(frame);
    ASSERT_FALSE(err) << *err;
    engine::Camera* camera = engine::Camera::Main(game.engine());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 at = camera->WorldToScreenPoint(box->transform().position());
    ASSERT_GT(at.z, 0.0f);
    const int x = static_cast<int>(at.x), y = frame.height - 1 - static_cast<int>(at.y);
    ASSERT_TRUE(x >= 0 && x < frame.width && y >= 0 && y < frame.height);
    const uint8_t* p = frame.at(x, y);
    EXPECT_GT(p[0], p[2] + 40) << "the orange box is not where the camera sees it";
  }
  engine::Log::RemoveSink(sink);
  for (const std::string& line : complaints) ADD_FAILURE() << "logged: " << line;
}

}  // namespace
