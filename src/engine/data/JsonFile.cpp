#include "engine/data/JsonFile.h"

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

}  // namespace

bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error) {
  out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) return true;
  ErrorCatcher catcher;
  nlohmann::json::sax_parse(text, &catcher);
  error = "bad JSON: " + (catcher.message.empty() ? std::string("cannot be parsed") : catcher.message);
  return false;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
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
