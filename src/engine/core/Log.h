#pragma once
// The engine's log: one line per message, to stderr and to a log file, plus any sinks that tests or
// tools attach. Safe to call from any thread (the audio thread logs a failed device, say).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Appends every later line to this file (its folder is created); an empty path closes it.
  static void SetFile(const std::string& path);
  /// Turns the stderr copy off or on (on by default).
  static void SetStderr(bool on);
  /// Shows or hides Info lines on stderr; the file and the sinks always get every line.
  static void SetVerbose(bool on);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

/// Collects the log lines written while it lives. For tests and tools that check a diagnostic.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  /// True when some line equals `line` exactly.
  bool Has(std::string_view line) const;
  /// How many lines equal `line` exactly.
  int Count(std::string_view line) const;
  /// True when some line contains `text`.
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  struct State;
  // Shared with the sink: another thread may be inside the sink while this capture ends.
  std::shared_ptr<State> state_;
  int sink_;
};

}  // namespace engine
