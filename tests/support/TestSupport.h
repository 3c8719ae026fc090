#pragma once
// The game's test fixtures, on top of the engine's (EngineSupport.h): a headless engine with the
// game's components and content registered, and the tenpin program run from the outside.

#include <cstdint>
#include <string>

#include "support/EngineSupport.h"

#ifdef TENPIN_ENGINE_TESTS
#error "the engine's tests use support/EngineSupport.h: they must not need the game"
#endif

namespace testing_support {

/// A TestEngine with the game registered (its components, clips, sound groups and music), as the
/// program starts one.
class TestGame : public TestEngine {
 public:
  explicit TestGame(bool realAssets = false, uint32_t seed = 1, engine::Video video = engine::Video::None,
                    int width = 540, int height = 960);
};

/// Runs the tenpin program with arguments; returns the exit status and what it wrote.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
RunResult RunTenpin(const std::string& args);

}  // namespace testing_support
