#pragma once
// Where a file the engine cannot use (a damaged preference file, a broken database) is kept instead
// of being deleted: beside it, as "<name>.bad-<local time>", with "-2", "-3" ... when that is taken.

#include <filesystem>
#include <string>

namespace engine {

/// The local time as the aside names carry it, "20261225-213000".
std::string AsideStamp();
/// The `n`-th aside name for `file` under `stamp` (0 is the plain one).
std::filesystem::path AsideName(const std::filesystem::path& file, const std::string& stamp, int n);
/// How many names are tried before giving up: enough for a burst of bad files within one second.
inline constexpr int kMaxAsideNames = 1000;

/// Moves `file` to its first free aside name, never over an existing file. True with the new name in
/// `keptAs`; false with the errno code in `error` (ENOENT when `file` is already gone).
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* keptAs, int* error);

}  // namespace engine
