/*
 * Adds the game's registration to the engine fixture and runs the tenpin program through the
 * shell, capturing its output in a temporary folder.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <cstdlib>

#include "app/GameComponents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace testing_support {

TestGame::TestGame(bool realAssets, uint32_t seed, engine::Video video, int width, int height)
    : TestEngine(&RegisterGame, realAssets, seed, video, width, height) {}

// args goes to the shell unquoted, so it may hold several arguments.
RunResult RunTenpin(const std::string& args) {
  TempDir io;
  std::string cmd = std::string("'") + TENPIN_BINARY + "' " + args + " >'" + (io.path() / "out").string() + "' 2>'" +
                    (io.path() / "err").string() + "'";
  int status = std::system(cmd.c_str());
  RunResult r;
  // -1 stands for a command that did not exit normally.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = io.Read("out");
  r.err = io.Read("err");
  return r;
}

}  // namespace testing_support
