#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kAppName = "tenpin";

// A base directory from the environment counts only when it is an absolute path; a relative one
// would follow the working directory around, so it is ignored like an empty one.
bool Usable(const char* value) { return value && *value && std::filesystem::path(value).is_absolute(); }

// The home folder from the user database, for a session started without a usable $HOME.
std::filesystem::path HomeFromUserDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      Usable(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

std::filesystem::path Home(const Paths::GetEnv& getenv) {
  const char* home = getenv("HOME");
  if (Usable(home)) return home;
  std::filesystem::path fromDatabase = HomeFromUserDatabase();
  if (!fromDatabase.empty()) return fromDatabase;
  // Without any home, a relative ~/.config would land wherever the game was started; the temporary
  // folder at least keeps the files together and out of the player's way.
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec || !temp.is_absolute()) temp = "/tmp";
  std::filesystem::path fallback = temp / (std::string(kAppName) + "-" + std::to_string(geteuid()));
  Log::Warning("No home folder found ($HOME is unset or relative, and the user database has none); "
               "keeping the game's files in \"" + fallback.string() + "\"");
  return fallback;
}

}  // namespace

Paths Paths::FromEnvironment() {
  return FromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

Paths Paths::FromEnvironment(const GetEnv& getenv) {
  // Home is looked up only when some XDG variable is missing, so a fully set environment never
  // depends on $HOME.
  std::filesystem::path home;
  auto base = [&](const char* variable, const char* underHome) -> std::filesystem::path {
    const char* value = getenv(variable);
    if (Usable(value)) return std::filesystem::path(value) / kAppName;
    if (home.empty()) home = Home(getenv);
    return home / underHome / kAppName;
  };
  Paths paths;
  paths.configDir = base("XDG_CONFIG_HOME", ".config");
  paths.dataDir = base("XDG_DATA_HOME", ".local/share");
  paths.stateDir = base("XDG_STATE_HOME", ".local/state");
  return paths;
}

Paths Paths::Under(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  if (ec) absolute = dir;
  return Paths{absolute, absolute, absolute};
}

std::filesystem::path Paths::PreferencesFile() const { return configDir / "prefs.json"; }

std::filesystem::path Paths::LogFile() const { return stateDir / "tenpin.log"; }

}  // namespace engine
