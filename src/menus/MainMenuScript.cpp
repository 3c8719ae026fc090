#include "menus/MainMenuScript.h"

void MainMenuScript::Start() {
  Manager& m = Manager::Instance();
  manager = &m;
  m.SetMusic(m.musicOn);
  m.SetSoundFx(m.soundOn);
}
