#pragma once
// A start-up service that holds two flags; nothing reads them, nothing else lives here.

#include "app/SingletonPerfect.h"

class SettingManager : public SingletonPerfect<SettingManager> {
 public:
  static SettingManager& Instance() { return *mInstance(); }
  bool m_musicOn = true;
  bool m_soundOn = true;
};
