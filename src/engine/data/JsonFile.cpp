#include "engine/data/JsonFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Accepts everything and keeps the first parse error, so no exception is ever thrown.
struct ErrorCatcher : nlohmann::json_sax<nlohmann::json> {
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    message = ex.what();
    // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 1, column 5: ..."
    if (auto p = message.find("] "); p != std::string::npos) message = message.substr(p + 2);
    if (message.empty()) message = "syntax error at byte " + std::to_string(position);
    return false;
  }
};

// Walks the structure of JSON text without building anything: brackets outside strings, and the
// string tokens with their depth. The parser proper reports every syntax error; this only needs to
// be right about text that parses.
template <class OnString>
void Walk(const std::string& text, OnString&& onString, int maxDepth, std::size_t& tooDeepAt) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      std::size_t start = i++;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (!onString(depth, start, i)) return;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) {
        tooDeepAt = i;
        return;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

}  // namespace

std::string LineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

int LineOfTopLevelKey(const std::string& text, const std::string& key) {
  const std::string quoted = nlohmann::json(key).dump();
  std::size_t found = std::string::npos, unused = std::string::npos;
  Walk(
      text,
      [&](int depth, std::size_t start, std::size_t end) {
        if (depth != 1 || text.compare(start, end + 1 - start, quoted) != 0) return true;
        std::size_t next = text.find_first_not_of(" \t\r\n", end + 1);
        if (next == std::string::npos || text[next] != ':') return true;  // a value, not a key
        found = start;
        return false;
      },
      kMaxJsonDepth, unused);
  if (found == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(found), '\n'));
}

bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error) {
  std::size_t tooDeepAt = std::string::npos;
  Walk(text, [](int, std::size_t, std::size_t) { return true; }, kMaxJsonDepth, tooDeepAt);
  if (tooDeepAt != std::string::npos) {
    error = "bad JSON: nested too deep: more than " + std::to_string(kMaxJsonDepth) + " levels at " +
            LineAndColumn(text, tooDeepAt);
    out = nlohmann::json();
    return false;
  }
  out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) return true;
  ErrorCatcher catcher;
  nlohmann::json::sax_parse(text, &catcher);
  error = "bad JSON: " + (catcher.message.empty() ? std::string("cannot be parsed") : catcher.message);
  return false;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read (missing or no permission)";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseJson(buffer.str(), out, error);
}

}  // namespace engine
