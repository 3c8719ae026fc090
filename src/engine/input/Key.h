#pragma once
// The keys the game reads: arrows, the back key, a few editing keys, F1-F12, letters and digits.
// Names are what scripts and recordings use ("Left", "Escape", "F11", "A", "7").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  Left,
  Right,
  Up,
  Down,
  Escape,  ///< the back key (Android's back button arrives as this too)
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Count  ///< the number of keys, not a key
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's name as scripts write it: "Left", "Escape", "F11", "A", "7".
std::string KeyName(Key key);
/// The key of a name, any letter case; "Shift" means LeftShift and "Back" Escape. Nothing if unknown.
std::optional<Key> KeyFromName(std::string_view name);
/// The names a script may use, for error messages: "Left, Right, ..., A-Z, 0-9".
std::string KeyNameList();

}  // namespace engine
