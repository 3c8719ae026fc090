#pragma once
// Where the game keeps its files: settings, data it creates, and state such as the log.

#include <filesystem>
#include <functional>

namespace engine {

struct Paths {
  /// Reads an environment variable; returns null when it is not set (std::getenv has this shape).
  using GetEnv = std::function<const char*(const char*)>;

  std::filesystem::path configDir;  ///< settings, e.g. ~/.config/tenpin
  std::filesystem::path dataDir;    ///< files the game creates and keeps, e.g. ~/.local/share/tenpin
  std::filesystem::path stateDir;   ///< log and other state, e.g. ~/.local/state/tenpin

  /// The XDG base directories of the process environment, each with "tenpin" appended.
  static Paths FromEnvironment();
  /// The same, reading variables through `getenv` (tests pass a table instead of the real environment).
  static Paths FromEnvironment(const GetEnv& getenv);
  /// Everything in one folder (the --data-dir option); a relative `dir` is made absolute now.
  static Paths Under(const std::filesystem::path& dir);

  /// The preference store's file: configDir / "prefs.json".
  std::filesystem::path PreferencesFile() const;
  /// The log file: stateDir / "tenpin.log".
  std::filesystem::path LogFile() const;
};

}  // namespace engine
