/*
 * Writes each message as one prefixed line to stderr and the log file under a single mutex, then
 * passes the bare message to the sinks once that mutex is released. The settings, the open file
 * and the sinks sit in one process-wide state. LogCapture registers a sink that appends to a line
 * list under the capture's own mutex, and its queries read that list under the same mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  bool verbose = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging stays valid during exit
  return *state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[I] ";
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Error: return "[E] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Sinks run from a copy after the lock ends, because the mutex is not recursive: a sink that
  // logs or removes itself would otherwise deadlock. So a sink can still be called shortly after
  // RemoveSink returns on another thread.
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr && (s.verbose || level != LogLevel::Info)) {
      // A string_view need not end in a null, so the length is passed explicitly.
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
      // Flushed per line so that a crash does not lose what the C library still buffers.
      std::fflush(s.file);
    }
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  std::error_code ec;
  // Failure lands in `ec` instead of throwing; what counts is whether the open below succeeds.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  s.file = std::fopen(path.c_str(), "a");
  // Printed directly, since Log::Warning would lock the mutex already held here.
  if (!s.file) std::fprintf(stderr, "[W] cannot open the log file %s\n", path.c_str());
}

void Log::SetStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

void Log::SetVerbose(bool on) {
  std::lock_guard lock(State().mutex);
  State().verbose = on;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not handed out again on removal, so a stale id cannot remove a newer
  // sink.
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // Write calls a copy of the sink outside its lock, so the sink keeps the lines alive itself.
  std::shared_ptr<State> st = state_;
  sink_ = Log::AddSink([st](LogLevel, std::string_view line) {
    std::lock_guard lock(st->mutex);
    st->lines.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sink_);
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

// Takes no lock itself: Count locks the same non-recursive mutex.
bool LogCapture::Has(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& l : state_->lines) n += (l == line);
  return n;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& l : state_->lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
