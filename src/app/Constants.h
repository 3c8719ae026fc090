#pragma once
// The game's fixed vocabulary: location scenes with their default alley materials, the tags code
// looks objects up by, the text forms of stored booleans, and the store pages the menus open.

#include <array>
#include <string_view>

#include "engine/ui/UiRoot.h"

struct Constants {
  static constexpr char ColonSeparator = ':';
  static constexpr std::string_view Material = "Material";
  static constexpr int NumScenes = 10;

  static constexpr std::string_view Beach_scene = "Bowling_beach";
  static constexpr std::string_view Camping_scene = "Bowling_camping";
  static constexpr std::string_view Desert_scene = "Bowling_desert";
  static constexpr std::string_view Dome_scene = "Bowling_dome";
  static constexpr std::string_view Garden_scene = "Bowling_garden";
  static constexpr std::string_view Scific_scene = "Bowling_scific_big";
  static constexpr std::string_view Sky_island_scene = "Bowling_sky_island_rope";
  static constexpr std::string_view Space_scene = "Bowling_space";
  static constexpr std::string_view Space_challenge_scene = "Bowling_space_challenge";
  static constexpr std::string_view Undersea_scene = "Bowling_undersea";

  static constexpr std::string_view Beach_mat_default = "Brown Marble";
  static constexpr std::string_view Camping_mat_default = "Gloss Orange Metal";
  static constexpr std::string_view Desert_mat_default = "Wood Plank";
  static constexpr std::string_view Dome_mat_default = "Brown Marble";
  static constexpr std::string_view Garden_mat_default = "Floral Design";
  static constexpr std::string_view Scific_mat_default = "Yellow Metal Stripes";
  static constexpr std::string_view Sky_island_mat_default = "Old Wood";
  static constexpr std::string_view Space_mat_default = "Gloss Orange Metal";
  static constexpr std::string_view Space_challeng_mat_default = "Gloss Yellow Metal";
  static constexpr std::string_view Undersea_mat_default = "Star Tile";

  struct Location {
    std::string_view scene;
    std::string_view defaultMaterial;
  };
  /// The ten locations in the order above.
  static constexpr std::array<Location, NumScenes> Locations = {{
      {Beach_scene, Beach_mat_default},
      {Camping_scene, Camping_mat_default},
      {Desert_scene, Desert_mat_default},
      {Dome_scene, Dome_mat_default},
      {Garden_scene, Garden_mat_default},
      {Scific_scene, Scific_mat_default},
      {Sky_island_scene, Sky_island_mat_default},
      {Space_scene, Space_mat_default},
      {Space_challenge_scene, Space_challeng_mat_default},
      {Undersea_scene, Undersea_mat_default},
  }};
};

/// Encloses the second constant table; it has no members of its own.
struct App {
  struct Constants {
    static constexpr std::string_view BowlingScriptTag = "BowlingScript";
    static constexpr std::string_view BowlingPinTag = "BowlingPin";
    static constexpr std::string_view AlleyTag = "Alley";
    static constexpr std::string_view StartupScene = "Startup";
    static constexpr std::string_view MainMenuScene = "MainMenu";
    static constexpr int GUIFixedHeight = static_cast<int>(engine::UiRoot::kVirtualHeight);
    static constexpr std::string_view True = "true";
    static constexpr std::string_view False = "false";
  };

  /// A store page: its address in the default store and in the alternative one, and the preference
  /// keys that replace either (an empty or non-text value keeps the built-in address).
  struct StorePage {
    std::string_view url;
    std::string_view amazonUrl;
    std::string_view key;
    std::string_view amazonKey;
  };
  /// This game's own page: rated from the main menu and shared from everywhere.
  static constexpr StorePage GamePage = {"https://tenpin.example/store/tenpin", "https://tenpin.example/amazon/tenpin",
                                         "GameStoreUrl", "GameStoreUrlAmazon"};
  /// The maker's other bowling game.
  static constexpr StorePage BowlingMervicPage = {"https://tenpin.example/store/bowling-mervic",
                                                  "https://tenpin.example/amazon/bowling-mervic",
                                                  "BowlingMervicStoreUrl", "BowlingMervicStoreUrlAmazon"};
};
