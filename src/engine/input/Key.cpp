#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<const char*, static_cast<int>(Key::F1)> kNamedKeys = {
    "Left", "Right", "Up", "Down", "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift", "RightShift"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string KeyName(Key key) {
  int k = static_cast<int>(key);
  if (k < static_cast<int>(Key::F1)) return kNamedKeys[k];
  if (k <= static_cast<int>(Key::F12)) return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
  if (k <= static_cast<int>(Key::Z)) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (k <= static_cast<int>(Key::Num9)) return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Num0))));
  return "?";
}

std::optional<Key> KeyFromName(std::string_view name) {
  if (EqualsIgnoringCase(name, "Shift")) return Key::LeftShift;
  if (EqualsIgnoringCase(name, "Back")) return Key::Escape;
  for (int k = 0; k < kKeyCount; ++k)
    if (EqualsIgnoringCase(name, KeyName(static_cast<Key>(k)))) return static_cast<Key>(k);
  return std::nullopt;
}

std::string KeyNameList() {
  std::string list;
  for (const char* n : kNamedKeys) list += std::string(n) + ", ";
  return list + "Shift, F1-F12, A-Z, 0-9";
}

}  // namespace engine
