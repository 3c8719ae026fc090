#pragma once
// What every benchmark program needs: a scratch folder of its own and a quiet headless engine whose
// preferences and assets live in it, so a benchmark never touches the player's files.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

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

}  // namespace bench
