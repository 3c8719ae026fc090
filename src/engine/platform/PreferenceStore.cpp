#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Enough tries for a burst of bad files within one second; past that something else is wrong.
constexpr int kMaxAsideNames = 1000;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string ErrorText(int error) { return std::generic_category().message(error); }

// A key as JSON writes it: quoted, with control characters escaped, safe inside one log line.
std::string KeyText(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Owns one POSIX file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  /// Closes now and reports whether the close succeeded (it can fail with a delayed write error).
  bool Close() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWhole(const fs::path& path, std::string* content, int* error) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    *error = errno;
    // ENOTDIR: a file stands where the folder should be, so there is no preferences file either.
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
  }
  content->clear();
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got == 0) return ReadResult::Ok;
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return ReadResult::Failed;
    }
    content->append(buffer, static_cast<std::size_t>(got));
  }
}

// The JSON writer refuses invalid UTF-8, so strings are checked before they are stored. Strict
// RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return false;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return false;
    i += length;
  }
  return true;
}

// The double that prints as the float's shortest decimal form, so 0.1f is written as 0.1 rather
// than 0.10000000149011612 and still reads back as exactly the same float.
double JsonNumberFor(float value) {
  char text[64];
  auto printed = std::to_chars(text, text + sizeof text, value);
  if (printed.ec != std::errc()) return value;
  double parsed = 0.0;
  auto read = std::from_chars(text, printed.ptr, parsed);
  if (read.ec != std::errc() || static_cast<float>(parsed) != value) return value;
  return parsed;
}

// Turns the file's text into values; returns the problem in words, or "" when the file is good.
template <typename Map>
std::string Decode(const std::string& text, Map* values) {
  if (text.empty()) return "is empty";
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "is not valid JSON (damaged or cut short)";
  if (!doc.is_object()) return std::string("holds a JSON ") + doc.type_name() + " instead of an object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& value = it.value();
    std::string name = KeyText(it.key());
    if (value.is_number_unsigned()) {
      std::uint64_t number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(INT_MAX)) return "has " + name + " too large for an integer";
      values->insert_or_assign(it.key(), static_cast<int>(number));
    } else if (value.is_number_integer()) {
      std::int64_t number = value.get<std::int64_t>();
      if (number < INT_MIN || number > INT_MAX) return "has " + name + " out of range for an integer";
      values->insert_or_assign(it.key(), static_cast<int>(number));
    } else if (value.is_number_float()) {
      double number = value.get<double>();
      // Anything below the midpoint between FLT_MAX and 2^128 rounds to a finite float; that is
      // where the largest float's shortest form (3.4028235e+38, just above FLT_MAX) lands.
      const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
      if (!(std::fabs(number) < limit)) {
        return "has " + name + " out of range for a float";
      }
      values->insert_or_assign(it.key(), static_cast<float>(number));
    } else if (value.is_string()) {
      values->insert_or_assign(it.key(), value.get<std::string>());
    } else {
      return "has a JSON " + std::string(value.type_name()) + " under " + name +
             ", which is not an integer, float or string";
    }
  }
  return "";
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0) return "unknown";
  return text;
}

// Renames without ever replacing an existing `to`; fails with EEXIST when `to` is taken.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    *error = errno;
    return false;
  }
  // A file system without the no-replace flag: check first, which is good enough for a name that
  // carries the current time.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    *error = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = errno;
  return false;
}

// Copies `from` into a new file `to` (never replacing one); fails with EEXIST when `to` is taken.
bool CopyNoReplace(const fs::path& from, const fs::path& to, int* error) {
  std::string bytes;
  if (ReadWhole(from, &bytes, error) != ReadResult::Ok) {
    if (*error == 0) *error = ENOENT;
    return false;
  }
  FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!out.Valid()) {
    *error = errno;
    return false;
  }
  if (!WriteAll(out.Get(), bytes) || ::fsync(out.Get()) != 0 || !out.Close()) {
    *error = errno;
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Best effort: the rename is already done; this only makes it survive a power cut sooner.
  if (dir.Valid()) ::fsync(dir.Get());
}

// Writes `content` to a temporary file beside `target` and renames it over `target`, so readers
// and crashes see either the old file or the new one, whole.
bool WriteAtomically(const fs::path& target, const std::string& content, std::string* problem) {
  fs::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      *problem = "cannot create the folder " + Quoted(folder) + ": " + ec.message();
      return false;
    }
  }
  // One writer per process at a time, so the process id makes the name unique.
  fs::path temporary = target;
  temporary += ".tmp-" + std::to_string(::getpid());
  FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!out.Valid()) {
    *problem = "cannot create " + Quoted(temporary) + ": " + ErrorText(errno);
    return false;
  }
  const char* step = nullptr;
  if (!WriteAll(out.Get(), content)) {
    step = "cannot write ";
  } else if (::fsync(out.Get()) != 0) {
    step = "cannot flush ";
  } else if (!out.Close()) {
    step = "cannot close ";
  }
  if (step) {
    *problem = step + Quoted(temporary) + ": " + ErrorText(errno);
    out.Close();
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    *problem = "cannot rename " + Quoted(temporary) + " over it: " + ErrorText(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

// A writer killed between creating its temporary file and renaming it leaves "<file>.tmp-<pid>".
// Such a file is removed once no process with that id is alive; a live one may be mid-write.
void RemoveDeadWritersTemporaries(const fs::path& file) {
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view digits = std::string_view(name).substr(prefix.size());
    long pid = 0;
    auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max() || pid == ::getpid()) {
      continue;
    }
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
  std::string text;
  int error = 0;
  RemoveDeadWritersTemporaries(file_);
  ReadResult read = ReadWhole(file_, &text, &error);
  if (read == ReadResult::Missing) return;  // the first run

  std::string problem;
  if (read == ReadResult::Failed) {
    problem = "cannot be read (" + ErrorText(error) + ")";
  } else {
    problem = Decode(text, &values_);
  }
  if (problem.empty()) return;

  // Nothing half-read is kept: the store is either the whole file or empty.
  values_.clear();
  std::filesystem::path keptAs;
  std::string keepError;
  if (KeepBadFileAside(&keptAs, &keepError)) {
    Log::Warning("Preferences file " + Quoted(file_) + " " + problem + "; kept it as " + Quoted(keptAs) +
                 " and started with empty preferences");
  } else {
    badFileNotKept_ = true;
    Log::Warning("Preferences file " + Quoted(file_) + " " + problem + "; could not keep it aside (" +
                 keepError + "), so it stays in place and the game started with empty preferences");
  }
}

bool PreferenceStore::KeepBadFileAside(std::filesystem::path* keptAs, std::string* error) const {
  std::string stamp = TimeStamp();
  auto nameFor = [&](int n) {
    std::filesystem::path name = file_;
    name += ".bad-" + stamp + (n == 0 ? std::string() : "-" + std::to_string(n));
    return name;
  };
  int code = 0;
  for (int n = 0; n < kMaxAsideNames; ++n) {
    std::filesystem::path name = nameFor(n);
    if (RenameNoReplace(file_, name, &code)) {
      *keptAs = name;
      return true;
    }
    if (code == ENOENT) {  // already gone: nothing left to keep
      keptAs->clear();
      return true;
    }
    if (code != EEXIST) break;
  }
  std::string renameError = ErrorText(code);
  // Moving failed (say, the folder does not allow it); a copy at least keeps the bytes.
  for (int n = 0; n < kMaxAsideNames; ++n) {
    std::filesystem::path name = nameFor(n);
    if (CopyNoReplace(file_, name, &code)) {
      *keptAs = name;
      return true;
    }
    if (code != EEXIST) break;
  }
  *error = "moving: " + renameError + "; copying: " + ErrorText(code);
  return false;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  if (const int* value = std::get_if<int>(&it->second)) return static_cast<float>(*value);
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
  // JSON has no NaN or infinity; written, it would turn into null and spoil the whole file.
  if (!std::isfinite(value)) {
    Log::Warning("Preference " + KeyText(key) + " not saved: " + std::to_string(value) +
                 " is not a finite number");
    lastWriteOk_ = false;
    return;
  }
  Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PreferenceStore::Set(const std::string& key, Value value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (!ValidUtf8(key) || (text && !ValidUtf8(*text))) {
    Log::Warning("Preference " + KeyText(key) + " not saved: the key or its text is not valid UTF-8");
    lastWriteOk_ = false;
    return;
  }
  values_.insert_or_assign(key, std::move(value));
  Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Save();
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

const std::filesystem::path& PreferenceStore::File() const { return file_; }

bool PreferenceStore::LastWriteOk() const { return lastWriteOk_; }

void PreferenceStore::Save() {
  if (badFileNotKept_) {
    std::filesystem::path keptAs;
    std::string error;
    if (!KeepBadFileAside(&keptAs, &error)) {
      lastWriteOk_ = false;
      Log::Warning("Preferences not saved to " + Quoted(file_) +
                   ": the old file there could not be kept aside (" + error + ")");
      return;
    }
    badFileNotKept_ = false;
    if (!keptAs.empty()) {
      Log::Info("Kept the old preferences file " + Quoted(file_) + " as " + Quoted(keptAs));
    }
  }

  json doc = json::object();  // json objects keep their keys sorted
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      doc[key] = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
      doc[key] = JsonNumberFor(*real);
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  // Every string was checked as UTF-8 on the way in; `replace` only guarantees the writer never throws.
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string problem;
  lastWriteOk_ = WriteAtomically(file_, text, &problem);
  if (!lastWriteOk_) {
    Log::Warning("Preferences not saved to " + Quoted(file_) + ": " + problem +
                 "; the changes last only until the game closes");
  }
}

}  // namespace engine
