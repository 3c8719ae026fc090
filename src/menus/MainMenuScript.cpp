#include "menus/MainMenuScript.h"

void MainMenuScript::Start() {
  Manager& m = Manager::Instance();
  manager = &m;
  m.SetMusic(m.musicOn);
  m.SetSoundFx(m.soundOn);
}

void MainMenuScript::OnRateItButton() { Manager::Instance().OpenStorePage(App::GamePage); }

void MainMenuScript::OnDownloadBowlingMervic() { Manager::Instance().OpenStorePage(App::BowlingMervicPage); }

void MainMenuScript::OnShareWindow() { Manager::Instance().MediaPost(); }
