#pragma once
// Small static helpers: the safe-area offset in GUI units, the match controller lookup, and the
// two-field keys ("Bowling_beach:Material") of the preference store.

#include <string>

class BowlingScript;

struct Utils {
  /// The safe area's offset from the bottom screen edge, in units of the 1280-high virtual GUI.
  static float getTopAdjustGUI();
  /// The current scene's match controller (on the object tagged "BowlingScript"), or nullptr.
  static BowlingScript* getBowlingScript();
  /// firstField + separator + secondField.
  static std::string format2Fields(const std::string& firstField, char separator, const std::string& secondField);
  /// The first and second pieces of `sourceString` split at `separator`; a source without the
  /// separator gives itself and an empty second field.
  static void split2Fields(const std::string& sourceString, char separator, std::string& firstField,
                           std::string& secondField);
};
