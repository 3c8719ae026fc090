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
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/KeepAside.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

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

// The preferences are a few kilobytes; a file far bigger is not one of ours, and reading it whole
// could take all the memory there is.
constexpr std::uintmax_t kMaxFileBytes = 1u * 1024u * 1024u;

enum class ReadResult { Ok, Missing, Failed, NotAFile, TooLarge };

// What stands at a path when it is neither a regular file nor a folder.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads a regular file (a link to one is followed) of at most kMaxFileBytes. A FIFO or a device is
// not read at all: opening without blocking and looking before reading keeps a pipe nobody writes
// to, or an endless device such as /dev/zero, from holding up the game for ever. `kind` says what
// stood there for NotAFile.
ReadResult ReadWhole(const fs::path& path, std::string* content, int* error, const char** kind) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    *error = errno;
    // ENOTDIR: a file stands where the folder should be, so there is no preferences file either.
    return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    *error = errno;
    return ReadResult::Failed;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = EISDIR;
    return ReadResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    *kind = KindOf(info.st_mode);
    return ReadResult::NotAFile;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) return ReadResult::TooLarge;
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
    // The size was checked, but the file may be growing while it is read.
    if (content->size() + static_cast<std::size_t>(got) > kMaxFileBytes) return ReadResult::TooLarge;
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

// Why a JSON value cannot be one of the store's values, or "" when it can.
std::string WhyUnusable(const json& value) {
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return "too large for an integer";
  } else if (value.is_number_integer()) {
    std::int64_t number = value.get<std::int64_t>();
    if (number < INT_MIN || number > INT_MAX) return "out of range for an integer";
  } else if (value.is_number_float()) {
    // Anything below the midpoint between FLT_MAX and 2^128 rounds to a finite float; that is
    // where the largest float's shortest form (3.4028235e+38, just above FLT_MAX) lands.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!(std::fabs(value.get<double>()) < limit)) return "out of range for a float";
  } else if (!value.is_string()) {
    return std::string("a JSON ") + value.type_name() + ", which is not an integer, float or string";
  }
  return "";
}

// A value as it may appear in a log line: short, on one line.
std::string ValueText(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Turns the file's text into values; returns the problem with the whole file in words, or "" when it
// is a JSON object. A value the store cannot hold is kept as it is, reading as the key's default,
// and said in `keyProblems`: one odd value must not cost every other setting.
template <typename Map>
std::string Decode(const std::string& text, Map* values, std::vector<std::string>* keyProblems) {
  if (text.empty()) return "is empty";
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "is not valid JSON (damaged or cut short)";
  if (!doc.is_object()) return std::string("holds a JSON ") + doc.type_name() + " instead of an object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& value = it.value();
    std::string why = WhyUnusable(value);
    if (!why.empty()) {
      keyProblems->push_back(KeyText(it.key()) + " holds " +
                             (value.is_number() ? ValueText(value) + ", " + why : why));
      values->insert_or_assign(it.key(), PreferenceStore::Unusable{value.dump()});
    } else if (value.is_number_unsigned()) {
      values->insert_or_assign(it.key(), static_cast<int>(value.get<std::uint64_t>()));
    } else if (value.is_number_integer()) {
      values->insert_or_assign(it.key(), static_cast<int>(value.get<std::int64_t>()));
    } else if (value.is_number_float()) {
      values->insert_or_assign(it.key(), static_cast<float>(value.get<double>()));
    } else {
      values->insert_or_assign(it.key(), value.get<std::string>());
    }
  }
  return "";
}

// Copies the regular file `from` into a new file `to` (never replacing one), a piece at a time so
// even a huge file costs little memory; fails with EEXIST when `to` is taken.
bool CopyNoReplace(const fs::path& from, const fs::path& to, int* error) {
  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (!in.Valid() || ::fstat(in.Get(), &info) != 0) {
    *error = errno;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!out.Valid()) {
    *error = errno;
    return false;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    if (got < 0 || !WriteAll(out.Get(), std::string_view(buffer, static_cast<std::size_t>(got)))) {
      *error = errno;
      out.Close();
      ::unlink(to.c_str());
      return false;
    }
  }
  if (::fsync(out.Get()) != 0 || !out.Close()) {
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

PreferenceStore::~PreferenceStore() {
  if (dirty_ || unsaved_) Save();
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) { ++store_.batchDepth_; }

PreferenceStore::Batch::~Batch() {
  if (--store_.batchDepth_ == 0) store_.Flush();
}

void PreferenceStore::Load() {
  std::string text;
  int error = 0;
  const char* kind = nullptr;
  RemoveDeadWritersTemporaries(file_);
  ReadResult read = ReadWhole(file_, &text, &error, &kind);
  if (read == ReadResult::Missing) return;  // the first run
  if (read == ReadResult::NotAFile) {
    // Moving it aside or renaming a new file over it could break whatever it belongs to.
    notOurs_ = true;
    Log::Warning("Preferences file " + Quoted(file_) + " is " + kind +
                 ", not a regular file; left it alone and started with empty preferences, which will not be "
                 "saved this time");
    return;
  }

  std::string problem;
  std::vector<std::string> keyProblems;
  if (read == ReadResult::Failed) {
    problem = "cannot be read (" + ErrorText(error) + ")";
  } else if (read == ReadResult::TooLarge) {
    problem = "is larger than 1 MB, far too large for preferences";
  } else {
    problem = Decode(text, &values_, &keyProblems);
  }
  if (problem.empty()) {
    // A file full of odd values must not flood the log: the first few are named.
    constexpr std::size_t kNamed = 10;
    for (std::size_t i = 0; i < keyProblems.size() && i < kNamed; ++i) {
      Log::Warning("Preferences file " + Quoted(file_) + ": " + keyProblems[i] +
                   "; that key reads as its default, the rest of the file is used");
    }
    if (keyProblems.size() > kNamed) {
      Log::Warning("Preferences file " + Quoted(file_) + ": " + std::to_string(keyProblems.size() - kNamed) +
                   " more keys hold values of kinds the game does not use");
    }
    return;
  }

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
  int code = 0;
  if (MoveAside(file_, keptAs, &code)) return true;
  if (code == ENOENT) {  // already gone: nothing left to keep
    keptAs->clear();
    return true;
  }
  std::string renameError = ErrorText(code);
  // Moving failed (say, the folder does not allow it); a copy at least keeps the bytes.
  const std::string stamp = AsideStamp();
  for (int n = 0; n < kMaxAsideNames; ++n) {
    std::filesystem::path name = AsideName(file_, stamp, n);
    if (CopyNoReplace(file_, name, &code)) {
      *keptAs = name;
      return true;
    }
    if (code != EEXIST) break;
  }
  *error = "moving: " + renameError + "; copying: " + ErrorText(code);
  return false;
}

void PreferenceStore::WarnOfKind(const std::string& key, const Value& held, const char* wanted) const {
  // An unusable value was named when the file was read; a value of another kind is named once.
  if (std::holds_alternative<Unusable>(held) || !kindWarned_.insert(key).second) return;
  static const char* const kKinds[] = {"an integer", "a float", "a string"};
  Log::Warning("Preference " + KeyText(key) + " holds " + kKinds[held.index()] + ", not " + wanted +
               "; it reads as its default");
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  WarnOfKind(key, it->second, "an integer");
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  if (const int* value = std::get_if<int>(&it->second)) return static_cast<float>(*value);
  WarnOfKind(key, it->second, "a number");
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  WarnOfKind(key, it->second, "a string");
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
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // already stored: nothing to write
  values_.insert_or_assign(key, std::move(value));
  kindWarned_.erase(key);
  Changed();
}

void PreferenceStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Changed();
}

void PreferenceStore::Changed() {
  dirty_ = true;
  if (batchDepth_ == 0) Save();
}

void PreferenceStore::Flush() {
  // A failed write is tried again with the next change, not at every flush: a full disk would
  // otherwise be written to sixty times a second.
  if (dirty_) Save();
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

const std::filesystem::path& PreferenceStore::File() const { return file_; }

bool PreferenceStore::LastWriteOk() const { return lastWriteOk_; }

int PreferenceStore::WriteCount() const { return writeCount_; }

void PreferenceStore::WarnUnsaved(const std::string& message) {
  lastWriteOk_ = false;
  unsaved_ = true;
  // Every later change fails the same way until something changes on disk; once is enough.
  if (warnedUnsaved_) return;
  warnedUnsaved_ = true;
  Log::Warning(message);
}

void PreferenceStore::Save() {
  dirty_ = false;
  if (notOurs_) {  // said when the file was read
    lastWriteOk_ = false;
    return;
  }
  if (badFileNotKept_) {
    std::filesystem::path keptAs;
    std::string error;
    if (!KeepBadFileAside(&keptAs, &error)) {
      WarnUnsaved("Preferences not saved to " + Quoted(file_) + ": the old file there could not be kept aside (" +
                  error + ")");
      return;
    }
    badFileNotKept_ = false;
    if (!keptAs.empty()) {
      Log::Info("Kept the old preferences file " + Quoted(file_) + " as " + Quoted(keptAs));
    }
  }

  std::string text;
  std::string problem;
  try {
    json doc = json::object();  // json objects keep their keys sorted
    for (const auto& [key, value] : values_) {
      if (const int* number = std::get_if<int>(&value)) {
        doc[key] = *number;
      } else if (const float* real = std::get_if<float>(&value)) {
        doc[key] = JsonNumberFor(*real);
      } else if (const std::string* string = std::get_if<std::string>(&value)) {
        doc[key] = *string;
      } else {
        json kept = json::parse(std::get<Unusable>(value).json, nullptr, /*allow_exceptions=*/false);
        if (!kept.is_discarded()) doc[key] = std::move(kept);
      }
    }
    // Every string was checked as UTF-8 on the way in; `replace` only guarantees the writer never throws.
    text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {  // out of memory, say: a save never throws at its caller
    problem = std::string("cannot build the file (") + e.what() + ")";
  }
  ++writeCount_;
  if (problem.empty() && WriteAtomically(file_, text, &problem)) {
    lastWriteOk_ = true;
    unsaved_ = false;
    warnedUnsaved_ = false;
    return;
  }
  WarnUnsaved("Preferences not saved to " + Quoted(file_) + ": " + problem +
              "; the changes last only until the game closes");
}

}  // namespace engine
