#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineSupport.h"

namespace engine {
namespace {

using testing_support::TempDir;

// Every test leaves the log as it found it: no file, stderr on.
class LogTest : public testing::Test {
 protected:
  ~LogTest() override {
    Log::SetFile("");
    Log::SetStderr(true);
  }
  TempDir dir_;
};

TEST_F(LogTest, CaptureSeesEveryLevelWhileItLives) {
  Log::SetStderr(false);
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("ball released");
    Log::Warning("pin 7 wobbles");
    Log::Error("lane missing");
    Log::Info("ball released");
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"ball released", "pin 7 wobbles", "lane missing",
                                                       "ball released"}));
    EXPECT_TRUE(inner.Has("pin 7 wobbles"));
    EXPECT_FALSE(inner.Has("pin 7"));  // Has wants the whole line
    EXPECT_TRUE(inner.Contains("pin 7"));
    EXPECT_EQ(inner.Count("ball released"), 2);
    EXPECT_EQ(inner.Count("nothing"), 0);
    inner.Clear();
    EXPECT_TRUE(inner.Lines().empty());
    Log::Write(LogLevel::Warning, "after clear");
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"after clear"}));
  }
  Log::Info("inner is gone");  // a capture that went away hears nothing and breaks nothing
  EXPECT_EQ(outer.Lines().size(), 6u);
  EXPECT_EQ(outer.Lines().back(), "inner is gone");
}

TEST_F(LogTest, SetFileAppendsEveryLineWithItsLevel) {
  Log::SetStderr(false);
  Log::SetVerbose(false);  // hides Info on stderr only: the file still gets it
  const std::string path = (dir_.path() / "logs/deeper/tenpin.log").string();  // folders made as needed
  Log::SetFile(path);
  Log::Info("first");
  Log::Warning("second");
  Log::Error("third");
  Log::SetFile("");
  Log::Info("not in the file");
  Log::SetVerbose(true);
  EXPECT_EQ(dir_.Read("logs/deeper/tenpin.log"), "[I] first\n[W] second\n[E] third\n");

  // Opening it again appends, it does not truncate.
  Log::SetFile(path);
  Log::Info("fourth");
  Log::SetFile("");
  EXPECT_EQ(dir_.Read("logs/deeper/tenpin.log"), "[I] first\n[W] second\n[E] third\n[I] fourth\n");
}

TEST_F(LogTest, CapturesMayComeAndGoWhileAnotherThreadLogs) {
  // The audio thread logs whenever it likes; a capture ending meanwhile must not be written to.
  Log::SetStderr(false);
  std::atomic<bool> stop{false};
  std::atomic<long> written{0};
  std::thread writer([&] {
    while (!stop) {
      Log::Warning("from another thread");
      ++written;
    }
  });
  for (int i = 0; i < 3000; ++i) {
    LogCapture capture;
    Log::Info("from the main thread");
    ASSERT_TRUE(capture.Has("from the main thread"));
  }
  while (written < 1000) std::this_thread::yield();  // make sure the two really overlapped
  stop = true;
  writer.join();
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  dir_.Write("taken", "a file, not a folder");
  const std::string path = (dir_.path() / "taken/tenpin.log").string();
  Log::SetFile(path);  // says so on stderr; must not crash
  LogCapture capture;
  Log::Error("still heard");
  EXPECT_TRUE(capture.Has("still heard"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace engine
