#pragma once
// What every benchmark program needs: a scratch folder of its own and a quiet headless engine whose
// preferences and assets live in it, so a benchmark never touches the player's files.

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

extern "C" char** environ;

namespace bench {

/// A fresh folder under the system's temp folder, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tenpin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A headless engine with its data in `dir`/data and its scenes in `dir`/assets; Info lines stay off
/// stderr so a loop of iterations does not flood it.
inline std::unique_ptr<engine::Engine> MakeEngine(const ScratchDir& dir) {
  engine::Log::SetVerbose(false);
  engine::EngineConfig config;
  config.headless = true;
  config.paths = engine::Paths::Under(dir.path() / "data");
  config.assetDir = (dir.path() / "assets").string();
  return std::make_unique<engine::Engine>(config);
}

/// What a run of the program showed from outside.
struct ProgramRun {
  bool ok = false;             ///< it started, exited with status 0 and wrote the marker
  double markerSeconds = 0;    ///< from the spawn to the first time the marker appeared on stderr
  double peakMb = 0;           ///< its maximum resident memory
};

/// Spawns `args` (the program first; the environment as it is) with stderr piped, reads stderr to the
/// end and times the first appearance of `marker` in it.
inline ProgramRun RunProgramUntil(std::vector<std::string> args, const std::string& marker) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ProgramRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return run;
  }
  std::string seen;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) {
    seen.append(buf, static_cast<size_t>(n));
    if (run.markerSeconds == 0 && seen.find(marker) != std::string::npos)
      run.markerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.markerSeconds > 0;
  return run;
}

}  // namespace bench
