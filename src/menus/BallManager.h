#pragma once
// The ball catalogue of a scene: one entry per ball style (a ball, or a disk of two rings), with
// the marks of the styles the player has selected. New balls cycle through the marked styles.
// The marks are saved under "BallSelection_<index>" and mirrored in the Manager for the screens.

#include <string>
#include <vector>

#include "app/SingletonPerfect.h"
#include "engine/data/Template.h"

class Manager;

/// One ball style: the surface material (a disk's outside ring), a disk's inside ring, an effect.
struct BallOption {
  std::string matBallOutsideRing;  ///< material name
  std::string matInsideRing;       ///< material name; empty for a ball
  engine::TemplateRef effect;      ///< may be none
  std::string name;
  bool is_ball = true;             ///< exactly when matInsideRing is empty
  BallOption() = default;
  BallOption(std::string mBallOutsideRing, std::string mInsideRing, engine::TemplateRef mEffect, std::string n);
};

class BallManager : public SingletonPerfect<BallManager> {
 public:
  static BallManager& Instance() { return *mInstance(); }

  std::vector<engine::Ref<engine::GameObject>> effects;          ///< one per ball style, each with a BallDiskMaterialsScript
  std::vector<engine::Ref<engine::GameObject>> effects_display;  ///< not used by the catalogue logic
  std::vector<std::string> names;                                ///< display names by style index
  std::vector<BallOption> m_balls;
  std::vector<int> m_selectedIds;  ///< 1 = selected
  int m_curBallIdx = 0;
  Manager* manager = nullptr;

  void Awake() override;
  void Start() override;

  /// The number of ball styles.
  int count() const { return static_cast<int>(effects.size()); }
  /// The option at `idx` (style 0 when `idx` is out of range; a default option when there is none).
  const BallOption& getBallOptAtIdx(int idx) const;
  /// The first marked style after pulling the marks from the Manager's mirror (0 when none).
  int getStartBallIdx();
  /// The next marked style after the one in use, cyclically.
  int getNexBallIdx();
  /// Dresses a model: the first material of `ballOutsideRing`'s renderer, the effect as its child,
  /// and the first material of `insideRing` (none for a ball).
  void setBallDiskOpt(engine::GameObject* ballOutsideRing, engine::GameObject* insideRing, int idx, bool display);
  /// Pulls the marks back from the Manager's mirror (after a catalogue screen edited it).
  void reloadSelection();
  /// Writes every mark to the preference store under "BallSelection_<index>".
  void saveSelection();
  /// Reads the stored marks (absent: 0); style 0 is marked when no style has a stored key.
  void loadSelection();
  /// ids = the marks (no default added).
  void getMarkedSelected(std::vector<int>& ids) const;
};
