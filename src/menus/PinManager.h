#pragma once
// The pin catalogue of a scene: one entry per pin style with the marks of the selected styles.
// Each new rack takes the next marked style. Marks are saved under "PinSelection_<index>".

#include <string>
#include <vector>

#include "app/SingletonPerfect.h"
#include "engine/data/Template.h"

class Manager;

/// One pin style; only `mat` is applied by the game.
struct PinOption {
  std::string mat;    ///< material name
  std::string colar;  ///< collar material name
  engine::TemplateRef effect;
  std::string name;
  PinOption() = default;
  PinOption(std::string m, std::string c, engine::TemplateRef o, std::string n);
};

class PinManager : public SingletonPerfect<PinManager> {
 public:
  static PinManager& Instance() { return *mInstance(); }

  std::vector<std::string> mats;     ///< pin material by style index: one per style
  std::vector<std::string> colars;   ///< collar material by style index
  std::vector<engine::TemplateRef> effects;
  std::vector<std::string> names;
  std::vector<PinOption> m_pins;
  std::vector<int> m_selectedIds;  ///< 1 = selected
  Manager* manager = nullptr;

  void Awake() override;
  void Start() override;

  /// The number of pin styles.
  int count() const { return static_cast<int>(mats.size()); }
  const PinOption& getPinOptAtIdx(int idx) const;
  /// Replaces the first material of the pin's renderer with style `idx`'s (style 0 when out of range).
  void setPinOpt(engine::GameObject* pin, int idx);
  /// ids = the marks; when none is 1, marks style 0 (in ids and in the catalogue).
  void getMarkedSelected(std::vector<int>& ids);
  void reloadSelection();
  void saveSelection();
  void loadSelection();
};
