#include "engine/platform/KeepAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

namespace engine {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

std::string AsideStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0) return "unknown";
  return text;
}

fs::path AsideName(const fs::path& file, const std::string& stamp, int n) {
  fs::path name = file;
  name += ".bad-" + stamp + (n == 0 ? std::string() : "-" + std::to_string(n));
  return name;
}

bool MoveAside(const fs::path& file, fs::path* keptAs, int* error) {
  const std::string stamp = AsideStamp();
  *error = 0;
  for (int n = 0; n < kMaxAsideNames; ++n) {
    fs::path name = AsideName(file, stamp, n);
    if (RenameNoReplace(file, name, error)) {
      *keptAs = name;
      return true;
    }
    if (*error != EEXIST) return false;
  }
  return false;
}

}  // namespace engine
