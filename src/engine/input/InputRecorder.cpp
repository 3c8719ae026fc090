#include "engine/input/InputRecorder.h"

#include <array>
#include <charconv>

namespace engine {
namespace {

// Waits are written to 1/10 ms, a tenth of ScriptPlayer's tolerance, so each frame's moment reads
// back within it. Each wait is measured against what the earlier waits add up to once read back,
// so rounding never accumulates over a long session.
constexpr int kWaitDecimals = 4;

std::string FixedSeconds(double seconds) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), seconds, std::chars_format::fixed, kWaitDecimals);
  std::string s = ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

double ReadBack(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::string Point(glm::vec2 p) { return ScriptNumber(p.x) + " " + ScriptNumber(p.y); }

}  // namespace

std::string ScriptNumber(float value) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

InputRecorder::InputRecorder(int screenWidth, int screenHeight) {
  text_ = "# tenpin input recording; points are pixels (y up) of a " + std::to_string(screenWidth) + " x " +
          std::to_string(screenHeight) + " screen\n";
}

void InputRecorder::AddFrame(double clock, const std::vector<InputEvent>& events, const std::string& typed) {
  if (!started_) {
    started_ = true;
    start_ = clock;
  }
  // A line break typed would end the line early; no text field takes control characters anyway.
  std::string text;
  for (char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
  if (events.empty() && text.empty()) return;
  double t = clock - start_;
  if (t - written_ > 0) {
    std::string wait = FixedSeconds(t - written_);
    double read = ReadBack(wait);
    if (read > 0) {
      text_ += "wait " + wait + "\n";
      written_ += read;
    }
  }
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::Press:
        text_ += "press " + Point(e.position) + "\n";
        break;
      case InputEvent::Type::Move:
        text_ += "move " + Point(e.position) + "\n";
        break;
      case InputEvent::Type::Release:
        text_ += "release " + Point(e.position) + "\n";
        break;
      case InputEvent::Type::Cancel:
        text_ += "cancel\n";
        break;
      case InputEvent::Type::KeyDown:
        text_ += "keydown " + KeyName(e.key) + "\n";
        break;
      case InputEvent::Type::KeyUp:
        text_ += "keyup " + KeyName(e.key) + "\n";
        break;
      case InputEvent::Type::Tilt:
        text_ += "tilt " + ScriptNumber(e.value) + "\n";
        break;
      default:  // Input reports a stick and a lost focus by their effects
        break;
    }
  }
  if (!text.empty()) text_ += "type " + text + "\n";
}

std::string InputRecorder::Take() {
  std::string out;
  out.swap(text_);
  return out;
}

}  // namespace engine
