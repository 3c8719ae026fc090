#pragma once
// What a first run of the game leaves in the preference file, and a reader for that file, shared
// by the Manager tests and the command-line tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace app_test {

/// The preference file exactly as a first run writes it: the ten best scores 0, both sound
/// switches on, single player with the default names, following camera, swipe on, tilt off. The
/// computer strength is written only when it is chosen, so "CPUMode" is absent.
inline nlohmann::json FirstRunPrefs() {
  return nlohmann::json{
      {"Bowling_beach_highest_score", 0},
      {"Bowling_sky_island_highest_score", 0},
      {"bowling_scific_highest_score", 0},
      {"Bowling_desert_highest_score", 0},
      {"Bowling_space_challenge_highest_score", 0},
      {"Bowling_space_highest_score", 0},
      {"bowling_undersea_highest_score", 0},
      {"bowling_dome_highest_score", 0},
      {"bowling_camping_highest_score", 0},
      {"bowling_garden_highest_score", 0},
      {"Music", "true"},
      {"PlayerMode", 1},
      {"Player1Name", "Player 1"},
      {"Player2Name", "Player 2"},
      {"Player3Name", "Player 3"},
      {"Player4Name", "Player 4"},
      {"SoundFX", "true"},
      {"DestCameraMode", 1},
      {"AllowSwipe", "true"},
      {"AllowTilt", "false"},
  };
}

/// The preference file `folder`/prefs.json parsed; a JSON null when it is missing or not JSON.
inline nlohmann::json ReadPrefsFile(const std::filesystem::path& folder) {
  std::ifstream in(folder / "prefs.json", std::ios::binary);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  return doc.is_discarded() ? nlohmann::json(nullptr) : doc;
}

}  // namespace app_test
