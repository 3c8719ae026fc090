#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace engine {
namespace {

constexpr std::uintmax_t kMaxScriptBytes = 64u * 1024u * 1024u;
constexpr size_t kMaxShownToken = 40;  // a binary file must not flood the terminal
constexpr const char* kPointText = "pixels or a per cent like 50%";
constexpr float kMaxCoordinate = 1e6f;  // pixels or per cent: far off any screen, far from overflow

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What a message quotes of a token: printable, and short.
std::string Shown(std::string_view token) {
  std::string out;
  for (char c : token.substr(0, kMaxShownToken)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (token.size() > kMaxShownToken) out += "...";
  return out;
}

std::string FormatSeconds(double s) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), s);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <class T>
std::optional<T> Number(std::string_view token) {
  T value{};
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsSignalName(std::string_view token) {
  if (token.empty() || !(std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_')) return false;
  for (char c : token)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':' || c == '-')) return false;
  return true;
}

// Parses one line's arguments in order; the first problem is kept as "verb: expected X, got Y".
class Args {
 public:
  Args(std::string verb, std::vector<std::string_view> tokens) : verb_(std::move(verb)), tokens_(std::move(tokens)) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool more() const { return next_ < tokens_.size(); }

  void Fail(const std::string& expected) {
    if (failed()) return;
    std::string got = next_ < tokens_.size() ? "'" + Shown(tokens_[next_]) + "'" : std::string("nothing");
    error_ = verb_ + ": expected " + expected + ", got " + got;
  }
  void FailPlain(const std::string& text) {
    if (!failed()) error_ = verb_ + ": " + text;
  }

  std::optional<std::string_view> Peek() const {
    if (failed() || next_ >= tokens_.size()) return std::nullopt;
    return tokens_[next_];
  }

  double Seconds(const std::string& expected, bool zeroAllowed) {
    if (failed()) return 0;
    auto v = next_ < tokens_.size() ? Number<double>(tokens_[next_]) : std::nullopt;
    if (!v || *v < 0 || (!zeroAllowed && *v == 0)) {
      Fail(expected);
      return 0;
    }
    ++next_;
    return *v;
  }

  void Coordinate(const std::string& what, float& out, bool& percent) {
    if (failed()) return;
    const std::string expected = what + " (" + kPointText + ")";
    if (next_ >= tokens_.size()) return Fail(expected);
    std::string_view t = tokens_[next_];
    percent = !t.empty() && t.back() == '%';
    if (percent) t.remove_suffix(1);
    auto v = Number<float>(t);
    if (!v || std::fabs(*v) > kMaxCoordinate) return Fail(expected);
    ++next_;
    out = *v;
  }

  ScriptPoint Point(const std::string& x, const std::string& y) {
    ScriptPoint p;
    Coordinate(x, p.x, p.xPercent);
    Coordinate(y, p.y, p.yPercent);
    return p;
  }

  float Tilt() {
    if (failed()) return 0;
    auto v = next_ < tokens_.size() ? Number<float>(tokens_[next_]) : std::nullopt;
    if (!v || *v < -1.0f || *v > 1.0f) {
      Fail("a tilt from -1 to 1 (0.15 is gentle, 0.5 strong)");
      return 0;
    }
    ++next_;
    return *v;
  }

  Key KeyArg() {
    if (failed()) return Key::Escape;
    auto k = next_ < tokens_.size() ? KeyFromName(tokens_[next_]) : std::nullopt;
    if (!k) {
      Fail("a key name (" + KeyNameList() + ")");
      return Key::Escape;
    }
    ++next_;
    return *k;
  }

  std::string_view Take() { return tokens_[next_++]; }

  void End() {
    if (!failed() && more()) Fail("the end of the line");
  }

 private:
  std::string verb_;
  std::vector<std::string_view> tokens_;
  size_t next_ = 0;
  std::string error_;
};

// What the script has done so far, so a line that cannot follow it is caught here, not in the game.
struct ScriptState {
  double cursor = 0;       // seconds since the start or the last signal
  int pressedLine = 0;     // line of the press that holds the pointer, 0 when up
  std::map<Key, int> held;  // keys down, with the line that pressed them
};

const char* kVerbs = "wait, at, press, move, release, cancel, swipe, tilt, key, keydown, keyup or type";

// "type TEXT": everything after the one blank that follows the word is the text, blanks and '#'
// included (a name may hold either), so a type line carries no comment. Nothing when the line is
// another command.
std::optional<std::string_view> TypedText(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (line.size() - i < 4 || Lower(line.substr(i, 4)) != "type") return std::nullopt;
  i += 4;
  if (i < line.size() && !IsBlank(line[i])) return std::nullopt;  // a longer word
  if (i < line.size()) ++i;
  std::string_view text = line.substr(i);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

// Parses one line's tokens into steps; returns an error text without the "FILE line N: " part.
std::string ParseLine(const std::vector<std::string_view>& tokens, int line, ScriptState& st,
                      std::vector<ScriptStep>& out) {
  std::string verb = Lower(tokens[0]);
  Args a(verb, std::vector<std::string_view>(tokens.begin() + 1, tokens.end()));
  ScriptStep s;
  s.line = line;
  auto pressedSince = [&] { return "the pointer is pressed since line " + std::to_string(st.pressedLine); };

  if (verb == "wait") {
    auto t = a.Peek();
    if (t && !t->empty() && IsSignalName(*t)) {
      s.op = ScriptOp::WaitSignal;
      s.signal = std::string(a.Take());
      st.cursor = 0;
    } else {
      s.op = ScriptOp::Wait;
      s.seconds = a.Seconds("a time in seconds (0 or more) or a signal name", true);
      st.cursor += s.seconds;
    }
  } else if (verb == "at") {
    s.op = ScriptOp::At;
    s.seconds = a.Seconds("a time in seconds (0 or more)", true);
    if (!a.failed() && s.seconds < st.cursor - 1e-9)
      a.FailPlain("expected a time of at least " + FormatSeconds(st.cursor) +
                  " s (where the script already is), got '" + FormatSeconds(s.seconds) + "'");
    st.cursor = std::max(st.cursor, s.seconds);
  } else if (verb == "press" || verb == "move" || verb == "release") {
    s.op = verb == "press" ? ScriptOp::Press : verb == "move" ? ScriptOp::Move : ScriptOp::Release;
    s.from = a.Point("an x position", "a y position");
    a.End();
    if (!a.failed() && s.op == ScriptOp::Press && st.pressedLine)
      a.FailPlain("expected a release first (" + pressedSince() + ")");
    if (!a.failed() && s.op == ScriptOp::Release && !st.pressedLine)
      a.FailPlain("expected a press before it (the pointer is not pressed)");
    if (s.op == ScriptOp::Press) st.pressedLine = line;
    if (s.op == ScriptOp::Release) st.pressedLine = 0;
  } else if (verb == "cancel") {
    s.op = ScriptOp::Cancel;
    a.End();
    if (!a.failed() && !st.pressedLine) a.FailPlain("expected a press before it (the pointer is not pressed)");
    st.pressedLine = 0;
  } else if (verb == "swipe") {
    s.op = ScriptOp::Swipe;
    s.from = a.Point("an x position to start from", "a y position to start from");
    s.to = a.Point("an x position to end at", "a y position to end at");
    s.seconds = a.Seconds("a duration in seconds (more than 0)", false);
    a.End();
    if (!a.failed() && st.pressedLine) a.FailPlain("expected a release first (" + pressedSince() + ")");
    st.cursor += s.seconds;
  } else if (verb == "tilt") {
    s.op = ScriptOp::Tilt;
    s.tilt = a.Tilt();
    double duration = a.more() ? a.Seconds("a duration in seconds (more than 0) or the end of the line", false) : 0;
    a.End();
    if (a.failed()) return a.error();
    out.push_back(s);
    if (duration > 0) {
      ScriptStep wait{ScriptOp::Wait, line, duration, {}, {}, 0.0f, Key::Escape, {}, {}};
      ScriptStep back{ScriptOp::Tilt, line, 0, {}, {}, 0.0f, Key::Escape, {}, {}};
      out.push_back(wait);
      out.push_back(back);
      st.cursor += duration;
    }
    return {};
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    s.key = a.KeyArg();
    a.End();
    if (a.failed()) return a.error();
    std::string name = KeyName(s.key);
    auto held = st.held.find(s.key);
    if (verb != "keyup" && held != st.held.end())
      return verb + ": expected keyup " + name + " first (" + name + " is held since line " +
             std::to_string(held->second) + ")";
    if (verb == "keyup" && held == st.held.end())
      return verb + ": expected keydown " + name + " before it (" + name + " is not held)";
    s.op = verb == "keyup" ? ScriptOp::KeyUp : ScriptOp::KeyDown;
    out.push_back(s);
    if (verb == "key") {
      s.op = ScriptOp::KeyUp;
      out.push_back(s);
    } else if (verb == "keydown") {
      st.held[s.key] = line;
    } else {
      st.held.erase(s.key);
    }
    return {};
  } else {
    return "expected a command (" + std::string(kVerbs) + "), got '" + Shown(tokens[0]) + "'";
  }
  a.End();
  if (a.failed()) return a.error();
  out.push_back(s);
  return {};
}

}  // namespace

glm::vec2 ScriptPoint::Resolve(const Screen& screen) const {
  return {xPercent ? x / 100.0f * static_cast<float>(screen.width) : x,
          yPercent ? y / 100.0f * static_cast<float>(screen.height) : y};
}

ScriptParseResult ParseInputScript(std::string_view text, const std::string& source) {
  ScriptParseResult result;
  result.script.source = source;
  ScriptState state;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (auto typed = TypedText(line)) {
      if (typed->empty()) {
        result.error =
            source + " line " + std::to_string(lineNumber) + ": type: expected the text to type, got nothing";
        result.errorLine = lineNumber;
        result.script.steps.clear();
        return result;
      }
      ScriptStep s;
      s.op = ScriptOp::Type;
      s.line = lineNumber;
      s.text = std::string(*typed);
      result.script.steps.push_back(std::move(s));
      continue;
    }
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto tokens = Tokens(line);
    if (tokens.empty()) continue;
    std::string err = ParseLine(tokens, lineNumber, state, result.script.steps);
    if (!err.empty()) {
      result.error = source + " line " + std::to_string(lineNumber) + ": " + err;
      result.errorLine = lineNumber;
      result.script.steps.clear();
      return result;
    }
  }
  return result;
}

ScriptParseResult LoadInputScript(const std::filesystem::path& path) {
  ScriptParseResult result;
  result.script.source = path.string();
  auto fail = [&](const std::string& why) {
    result.error = "cannot read the script '" + path.string() + "': " + why;
    return result;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail("it is a folder");
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (size > kMaxScriptBytes) return fail("larger than 64 MB, not a script");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return fail("read error");
  return ParseInputScript(text.str(), path.string());
}

}  // namespace engine
