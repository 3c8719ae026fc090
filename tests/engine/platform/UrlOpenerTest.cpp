#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A stand-in for xdg-open that writes the arguments it was started with, each ended by a NUL byte,
// to "args" beside itself. The opener program may be anything; the game itself never runs a shell.
class RecordingOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = dir_.Write("opener.sh", "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$(dirname \"$0\")/args\"\n");
    fs::permissions(script_, fs::perms::owner_all);
    opener_.SetProgram(script_.string());
  }

  /// The recorded arguments after every opener ended (none when it never ran).
  std::vector<std::string> Recorded() {
    opener_.WaitForChildren();
    std::vector<std::string> args;
    if (!fs::exists(dir_.path() / "args")) return args;
    std::string text = dir_.Read("args");
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\0', start);
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    fs::remove(dir_.path() / "args");
    return args;
  }

  TempDir dir_;
  fs::path script_;
  UrlOpener opener_{false};
};

TEST_F(RecordingOpener, HandsTheAddressOverAsOneArgument) {
  // Spaces, quotes, semicolons and shell expansions reach the opener untouched: no shell sees them.
  for (std::string url : {std::string("https://tenpin.example/store/tenpin"),
                          std::string("https://tenpin.example/a b?q='x\"y';rm -rf ~&z=$(id)`id`|*")}) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(opener_.Open(url));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{script_.string(), url}));
  }
  // Every opener has been reaped: no child of this process is left, not even a zombie.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(RecordingOpener, SharesAsAMailWithTheSubjectAndTheLinkEncoded) {
  ASSERT_TRUE(opener_.Share("https://tenpin.example/store/tenpin?a=1&b=2", "SIEH DIR DIESES TOLLE SPIEL AN!"));
  const std::string mail = "mailto:?subject=SIEH%20DIR%20DIESES%20TOLLE%20SPIEL%20AN%21"
                           "&body=https%3A%2F%2Ftenpin.example%2Fstore%2Ftenpin%3Fa%3D1%26b%3D2";
  EXPECT_EQ(Recorded(), (std::vector<std::string>{script_.string(), mail}));
  // Non-ASCII subjects go byte by byte (UTF-8).
  EXPECT_EQ(UrlOpener::PercentEncode("Ü~-._"), "%C3%9C~-._");
}

TEST_F(RecordingOpener, RefusesAnythingButWebAndMailAddresses) {
  LogCapture log;
  for (std::string url : {"file:///etc/passwd", "FILE:/home", "javascript:alert(1)", "-x", "--help", "", "http://",
                          "https:", "ftp://tenpin.example", " https://tenpin.example", "/usr/bin/xterm",
                          "mail:someone@tenpin.example"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(UrlOpener::IsAllowed(url));
    EXPECT_FALSE(opener_.Open(url));
    EXPECT_TRUE(log.Has("UrlOpener: refused to open \"" + url +
                        "\": only http, https and mailto addresses are opened"));
  }
  // Control characters are refused too, and shown escaped: a line break must not forge a log line.
  EXPECT_FALSE(UrlOpener::IsAllowed("https://tenpin.example/\x7f"));
  EXPECT_FALSE(UrlOpener::IsAllowed("https://tenpin.example/\t"));
  EXPECT_FALSE(opener_.Open("https://tenpin.example/\nfile:///etc/passwd"));
  EXPECT_TRUE(log.Has("UrlOpener: refused to open \"https://tenpin.example/\\x0Afile:///etc/passwd\": only http, "
                      "https and mailto addresses are opened"));
  // A page to share must be a web page.
  EXPECT_FALSE(opener_.Share("mailto:someone@tenpin.example", "hi"));
  EXPECT_FALSE(opener_.Share("file:///etc/passwd", "hi"));
  EXPECT_TRUE(Recorded().empty());
  for (std::string url : {"HTTPS://Tenpin.Example/", "http://tenpin.example", "mailto:someone@tenpin.example"})
    EXPECT_TRUE(UrlOpener::IsAllowed(url)) << url;
}

TEST_F(RecordingOpener, HeadlessOnlyLogs) {
  LogCapture log;
  opener_.SetHeadless(true);
  EXPECT_TRUE(opener_.Open("https://tenpin.example/store/tenpin"));
  EXPECT_TRUE(opener_.Share("https://tenpin.example/store/tenpin", "CHECK OUT THIS GREAT GAME"));
  EXPECT_TRUE(log.Has("would open https://tenpin.example/store/tenpin"));
  EXPECT_TRUE(
      log.Has("would share https://tenpin.example/store/tenpin with the subject \"CHECK OUT THIS GREAT GAME\""));
  EXPECT_TRUE(Recorded().empty());
  // Refusal comes first: a headless run says so too.
  EXPECT_FALSE(opener_.Open("file:///etc/passwd"));
}

TEST_F(RecordingOpener, AnOpenerThatFailsIsReported) {
  LogCapture log;
  opener_.SetProgram((dir_.path() / "no-such-opener").string());
  EXPECT_FALSE(opener_.Open("https://tenpin.example/"));
  EXPECT_TRUE(log.Contains("UrlOpener: could not start "));

  fs::path failing = dir_.Write("failing.sh", "#!/bin/sh\nexit 3\n");
  fs::permissions(failing, fs::perms::owner_all);
  opener_.SetProgram(failing.string());
  EXPECT_TRUE(opener_.Open("https://tenpin.example/"));
  opener_.WaitForChildren();
  EXPECT_TRUE(log.Has("UrlOpener: " + failing.string() + " ended with status 3 for https://tenpin.example/"));
}

TEST(UrlOpener, TheEngineOpensThroughXdgOpenAndOnlyLogsHeadless) {
  testing_support::TestEngine game;
  EXPECT_TRUE(game.engine().urls().headless());
  UrlOpener desktop(false);
  desktop.SetProgram("");
  EXPECT_EQ(desktop.program(), "xdg-open");
}

}  // namespace
}  // namespace engine
