#pragma once
// The one rule for a player's name, wherever it comes from (the command line, the game-mode
// screen, the preference file): valid UTF-8, no control characters, at most 20 characters.

#include <cstddef>
#include <string>
#include <string_view>

/// A name's length is counted in characters (code points), so every script gets the same room.
inline constexpr std::size_t kMaxPlayerNameChars = 20;

struct PlayerNameCheck {
  enum Problem { None, NotUtf8, ControlCharacter, TooLong };
  /// The first problem found, the worst first: bad bytes, then control characters, then length.
  Problem problem = None;
  /// The name with malformed bytes and control characters dropped and cut to the limit; the name
  /// itself when there is no problem.
  std::string cleaned;
};

/// Checks `name` against the rule. An empty name passes: the callers give it their own meaning.
PlayerNameCheck CheckPlayerName(std::string_view name);

/// The problem in words, to follow a name or key in a message: "is not valid UTF-8", ...
const char* PlayerNameProblemText(PlayerNameCheck::Problem problem);
