#pragma once
// Reading JSON data files without exceptions: a parse error comes back as text with its place.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Deepest nesting of arrays and objects a data file may have (the game's own files stay under 20);
/// deeper text is refused before it is parsed, so nothing downstream can recurse without bound.
constexpr int kMaxJsonDepth = 256;

/// Parses `text`; on failure returns false and sets `error` ("bad JSON: parse error at line 2, column 7: ...").
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);
/// Reads and parses a file; on failure returns false and sets `error` (missing, a folder, unreadable, bad JSON).
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
/// "line 3, column 7" (both from 1) of byte `offset` of `text`, for messages about a place in a file.
std::string LineAndColumn(const std::string& text, std::size_t offset);
/// The line (from 1) where `key` names a member of the top-level object of `text`; 0 when it names none.
int LineOfTopLevelKey(const std::string& text, const std::string& key);

}  // namespace engine
