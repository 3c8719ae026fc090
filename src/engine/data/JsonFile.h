#pragma once
// Reading JSON data files without exceptions: a parse error comes back as text with its place.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses `text`; on failure returns false and sets `error` ("syntax error at byte 12: ...").
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);
/// Reads and parses a file; on failure returns false and sets `error` (missing, unreadable, bad JSON).
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace engine
