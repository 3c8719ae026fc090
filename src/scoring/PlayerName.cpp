#include "scoring/PlayerName.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (1 to 4), or 0 when it is malformed: a
// stray continuation byte, a cut sequence, an overlong form, a surrogate, a code point past U+10FFFF.
std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// C0 and C1 controls and DEL: line breaks, tabs and escapes would break the score table's lines.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

PlayerNameCheck CheckPlayerName(std::string_view name) {
  PlayerNameCheck check;
  bool badBytes = false, controls = false, tooLong = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < name.size();) {
    char32_t code = 0;
    std::size_t length = SequenceAt(name, i, code);
    if (length == 0) {
      badBytes = true;
      ++i;
      continue;
    }
    if (IsControl(code)) {
      controls = true;
    } else if (kept == kMaxPlayerNameChars) {
      tooLong = true;
    } else {
      check.cleaned.append(name.substr(i, length));
      ++kept;
    }
    i += length;
  }
  check.problem = badBytes ? PlayerNameCheck::NotUtf8
                  : controls ? PlayerNameCheck::ControlCharacter
                  : tooLong  ? PlayerNameCheck::TooLong
                             : PlayerNameCheck::None;
  return check;
}

const char* PlayerNameProblemText(PlayerNameCheck::Problem problem) {
  switch (problem) {
    case PlayerNameCheck::NotUtf8: return "is not valid UTF-8";
    case PlayerNameCheck::ControlCharacter: return "holds control characters";
    case PlayerNameCheck::TooLong:
      static_assert(kMaxPlayerNameChars == 20, "the text below names the limit");
      return "is longer than 20 characters";
    case PlayerNameCheck::None: break;
  }
  return "is a good name";
}
