#pragma once
// The alley materials of a location scene: the default material of each of the ten locations, the
// one each location wears now (kept in the preference store under "<scene>:Material"), and the
// materials this scene offers. It dresses the scene's alley with the active location's material and
// stores every change at once. One is placed in every location scene (the match template).

#include <map>
#include <string>
#include <vector>

#include "app/SingletonPerfect.h"

class Manager;

class AlleyMaterialManager : public SingletonPerfect<AlleyMaterialManager> {
 public:
  static AlleyMaterialManager& Instance() { return *mInstance(); }
  /// The scene's own manager when the scene has one (or one was already taken), without creating
  /// one: a manager made up in a scene that has none would outlive it and shadow the next
  /// location's placed one.
  static AlleyMaterialManager* InScene();

  // Fields, in the order the game's documents give them.
  std::vector<std::string> m_mats;             ///< material names this scene offers (scene data)
  engine::Ref<engine::GameObject> m_sceneAlley;  ///< whose renderer's first material is the alley's
  Manager* manager = nullptr;
  std::map<std::string, std::string> m_defaultMats;  ///< scene name -> default material name
  std::map<std::string, std::string> m_currentMats;  ///< scene name -> current material name
  int m_numScenes = 10;

  void Awake() override;
  void Start() override;

  /// Fills the defaults of the ten locations and makes them current.
  void init();
  /// Takes each location's stored material where this scene offers it.
  void loadSceneMats();
  void loadEachSceneMat(const std::string& scene);
  /// Dresses the alley with `matName` and stores it for the active scene; nothing when the alley
  /// is missing (logged) or the scene offers no such material.
  void setAlleyOpt(const std::string& matName);
  /// Dresses the alley with the active scene's current material.
  void setActiveSceneMat();
  /// The active scene's current material name; empty for a scene that is not a location.
  std::string getActiveSceneMat() const;
  /// Both restore, apply and store the active scene's default.
  void resetCurrentScene();
  void resetActiveSceneMat() { resetCurrentScene(); }
  void setSceneAlley(engine::GameObject* alley) { m_sceneAlley = alley; }
  /// The number of materials this scene offers.
  int count() const { return static_cast<int>(m_mats.size()); }
  /// The scene part of a stored key ("Bowling_beach:Material" gives "Bowling_beach").
  static std::string getSceneFromKey(const std::string& key);
  /// The stored key of a location's material: scene + ':' + "Material".
  static std::string keyOf(const std::string& scene);

 private:
  void saveActiveSceneAlleyMat(const std::string& matName);
  std::string activeScene() const;
  bool offers(const std::string& matName) const;
};
