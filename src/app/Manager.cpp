#include "app/Manager.h"

#include "app/Constants.h"
#include "app/MyGameServicesScript.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Localization.h"
#include "menus/BallManager.h"
#include "menus/PinManager.h"
#include "scoring/PlayerName.h"

namespace {

const std::string kTrue(App::Constants::True);
const std::string kFalse(App::Constants::False);

const std::string& BoolText(bool flag) { return flag ? kTrue : kFalse; }

// A stored switch that reads neither "true" nor "false" (a file edited by hand or damaged) takes the
// switch's fallback; say so, or the player's setting changes without a trace. A value of another
// kind has been named by the store already.
void WarnUnlessSwitch(const engine::PreferenceStore& store, const std::string& key, const char* takes) {
  if (!store.HasKey(key)) return;
  const std::string v = store.GetString(key, kTrue);
  if (v != kTrue && v != kFalse)
    engine::Log::Warning("Preference \"" + key + "\" holds \"" + v + "\", not \"true\" or \"false\"; it reads as " +
                         takes);
}

}  // namespace

Manager::Manager() = default;
Manager::~Manager() = default;

engine::PreferenceStore& Manager::prefs() { return engine().prefs(); }

void Manager::Awake() {
  engine::Log::Info("Manager created");
  scoreCalc = std::make_unique<ScoreCalc>();
  scoreCalc->SetManager(this);
  scoreCalc->initialize();
  scoreCalc->SetupPlayer();
  LoadData();
  ApplyAntiAliasing();
  isHighResolution = true;
  engine().localization().SetLanguage(LanguageFor(engine().device().systemLanguage()));
}

std::string Manager::LanguageFor(const std::string& systemLanguage) {
  // Only the plain Chinese value maps to "Chinese"; the simplified and traditional variants, like
  // every language the game has no texts for, get English.
  static const char* const kKnown[] = {"German", "Japanese", "Chinese", "Spanish", "Korean",
                                       "French", "Italian",  "Russian", "Portuguese"};
  for (const char* known : kKnown)
    if (systemLanguage == known) return known;
  return "English";
}

// ---- settings ----

void Manager::setCPUMode(int mode) {
  cpuMode = static_cast<CPUMode>(mode);
  SaveCPUMode();
}

void Manager::SetDestCameraMode(int mode) {
  destCameraMode = static_cast<DestCameraMode>(mode);
  SaveDestCameraMode();
}

void Manager::SetAllowedSwipe(bool flg) {
  allowedSwipe = flg;
  SaveAllowSwipe();
}

void Manager::SetAllowedTilt(bool flg) {
  allowedTilt = flg;
  SaveAllowTilt();
}

void Manager::SetQuickCount(bool flg) {
  quickCount = flg;
  SaveQuickCount();
}

void Manager::SetAntiAliasing(bool flg) {
  antiAliasing = flg;
  SaveAntiAliasing();
  ApplyAntiAliasing();
}

void Manager::ApplyAntiAliasing() { engine().renderer().SetAntiAliasing(antiAliasing); }

// ---- persistence ----

void Manager::LoadData() {
  // One write for everything this stores: a first run killed half-way must not leave the marker
  // of a returning player beside half of the settings, and a restart that changes nothing writes
  // nothing.
  engine::PreferenceStore::Batch batch(prefs());
  if (prefs().HasKey(std::string(ScoreSlots()[0].key))) {
    engine::Log::Info("Start LoadData");
    LoadBowlingScore();
    LoadMusic();
    LoadPlayerMode();
    LoadPlayerNames();
    LoadSoundFX();
    LoadDestCameraMode();
    LoadAllowSwipe();
    LoadAllowTilt();
    LoadQuickCount();
    LoadAntiAliasing();
    LoadCPUMode();
  } else {
    engine::Log::Info("First installation");
    SaveData();
  }
}

void Manager::SaveData() {
  // The computer strength, the quick count and the anti-aliasing are not part of it: "CPUMode",
  // "QuickCount" and "AntiAliasing" are written only when they are chosen, so the first run's file
  // stays what older versions wrote.
  SaveBowlingScore();
  SaveMusic();
  SavePlayerMode();
  SavePlayerNames();
  SaveSoundFX();
  SaveDestCameraMode();
  SaveAllowSwipe();
  SaveAllowTilt();
}

void Manager::SaveCPUMode() { prefs().SetInt("CPUMode", cpuMode); }

void Manager::LoadCPUMode() {
  int v = prefs().GetInt("CPUMode");
  cpuMode = (v >= Easy && v <= HardToWin) ? static_cast<CPUMode>(v) : Easy;
}

void Manager::SaveDestCameraMode() { prefs().SetInt("DestCameraMode", destCameraMode == Follow ? 1 : 2); }

void Manager::LoadDestCameraMode() {
  const int stored = prefs().GetInt("DestCameraMode", Follow);
  if (stored != Follow && stored != Static)
    engine::Log::Warning("Preference \"DestCameraMode\" holds " + std::to_string(stored) +
                         ", not 1 or 2; it reads as 1");
  destCameraMode = stored == 2 ? Static : Follow;
}

void Manager::SaveAllowSwipe() { prefs().SetString("AllowSwipe", BoolText(allowedSwipe)); }
void Manager::LoadAllowSwipe() {
  WarnUnlessSwitch(prefs(), "AllowSwipe", "true");
  allowedSwipe = prefs().GetString("AllowSwipe") != kFalse;
}
void Manager::SaveAllowTilt() { prefs().SetString("AllowTilt", BoolText(allowedTilt)); }
void Manager::LoadAllowTilt() {
  WarnUnlessSwitch(prefs(), "AllowTilt", "true");
  allowedTilt = prefs().GetString("AllowTilt") != kFalse;
}

void Manager::SaveQuickCount() { prefs().SetString("QuickCount", BoolText(quickCount)); }
void Manager::LoadQuickCount() {
  WarnUnlessSwitch(prefs(), "QuickCount", "false");
  quickCount = prefs().GetString("QuickCount") == kTrue;
}

void Manager::SaveAntiAliasing() { prefs().SetInt("AntiAliasing", antiAliasing ? 1 : 0); }
void Manager::LoadAntiAliasing() {
  const int stored = prefs().GetInt("AntiAliasing", 1);
  if (stored != 0 && stored != 1)
    engine::Log::Warning("Preference \"AntiAliasing\" holds " + std::to_string(stored) + ", not 0 or 1; it reads as 1");
  antiAliasing = stored != 0;
}

void Manager::SavePlayerMode() {
  int mode = scoreCalc->GetPlayerMode();
  if (mode < ScoreCalc::SingleMode || mode > ScoreCalc::FourPlayerMode) {
    scoreCalc->SetPlayerMode(ScoreCalc::SingleMode);  // its callback saves 1 as well
    mode = ScoreCalc::SingleMode;
  }
  prefs().SetInt("PlayerMode", mode);
}

void Manager::LoadPlayerMode() {
  int v = prefs().GetInt("PlayerMode");
  bool valid = v >= ScoreCalc::SingleMode && v <= ScoreCalc::FourPlayerMode;
  scoreCalc->SetPlayerMode(static_cast<ScoreCalc::PlayerMode>(valid ? v : ScoreCalc::SingleMode));
}

void Manager::SavePlayerNames() {
  prefs().SetString("Player1Name", scoreCalc->GetPlayer1Name());
  prefs().SetString("Player2Name", scoreCalc->GetPlayer2Name());
  prefs().SetString("Player3Name", scoreCalc->GetPlayer3Name());
  prefs().SetString("Player4Name", scoreCalc->GetPlayer4Name());
}

void Manager::LoadPlayerNames() {
  // Read all four before handing any over: each name setter saves all four names at once.
  std::array<std::string, 4> names;
  for (int i = 0; i < 4; ++i) {
    const std::string key = "Player" + std::to_string(i + 1) + "Name";
    std::string& name = names[static_cast<size_t>(i)];
    // A name edited by hand in the file meets the same rule as one typed in; what can be kept of it is.
    PlayerNameCheck check = CheckPlayerName(prefs().GetString(key));
    if (check.problem != PlayerNameCheck::None) {
      engine::Log::Warning("Manager: the stored " + key + " " + PlayerNameProblemText(check.problem) + "; using \"" +
                           check.cleaned + "\"");
    }
    name = std::move(check.cleaned);
    if (name.empty()) name = "Player " + std::to_string(i + 1);
  }
  scoreCalc->SetPlayer1Name(names[0]);
  scoreCalc->SetPlayer2Name(names[1]);
  scoreCalc->SetPlayer3Name(names[2]);
  scoreCalc->SetPlayer4Name(names[3]);
}

// ---- style mark mirrors ----

int Manager::MirrorSize(bool balls) const {
  return balls ? BallManager::Instance().count() : PinManager::Instance().count();
}

void Manager::EnsureMirror(std::optional<std::vector<int>>& mirror, int size) {
  if (!mirror) mirror = std::vector<int>(static_cast<size_t>(std::max(0, size)), 0);
}

namespace {

bool MirrorSelected(const std::optional<std::vector<int>>& mirror, int idx) {
  return idx >= 0 && static_cast<size_t>(idx) < mirror->size() && (*mirror)[static_cast<size_t>(idx)] == 1;
}

void MirrorSet(std::optional<std::vector<int>>& mirror, int idx, int val) {
  if (idx >= 0 && static_cast<size_t>(idx) < mirror->size()) (*mirror)[static_cast<size_t>(idx)] = val;
}

void MirrorDefault(std::optional<std::vector<int>>& mirror) {
  if (!mirror || mirror->empty()) return;
  for (int mark : *mirror)
    if (mark == 1) return;
  (*mirror)[0] = 1;
}

void MirrorFill(std::optional<std::vector<int>>& mirror, bool justCreated, std::vector<int>& ids) {
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = i < mirror->size() ? (*mirror)[i] : 0;
  if (justCreated) {
    // A first query marks style 0 wherever there is a slot for it.
    if (!ids.empty()) ids[0] = 1;
    if (!mirror->empty()) (*mirror)[0] = 1;
  }
}

}  // namespace

bool Manager::isSelectedBall(int idx) {
  if (!m_selectedBallIds) EnsureMirror(m_selectedBallIds, MirrorSize(true));
  return MirrorSelected(m_selectedBallIds, idx);
}

bool Manager::isSelectedPin(int idx) {
  if (!m_selectedPinIds) EnsureMirror(m_selectedPinIds, MirrorSize(false));
  return MirrorSelected(m_selectedPinIds, idx);
}

void Manager::setSelectedBall(int idx, int val) {
  if (!m_selectedBallIds) EnsureMirror(m_selectedBallIds, MirrorSize(true));
  MirrorSet(m_selectedBallIds, idx, val);
}

void Manager::setSelectedPin(int idx, int val) {
  if (!m_selectedPinIds) EnsureMirror(m_selectedPinIds, MirrorSize(false));
  MirrorSet(m_selectedPinIds, idx, val);
}

void Manager::setDefaultBall() { MirrorDefault(m_selectedBallIds); }
void Manager::setDefaultPin() { MirrorDefault(m_selectedPinIds); }

void Manager::saveBallSelection(const std::vector<int>& ids) { m_selectedBallIds = ids; }
void Manager::savePinSelection(const std::vector<int>& ids) { m_selectedPinIds = ids; }

void Manager::getBallSelection(std::vector<int>& ids) {
  bool created = !m_selectedBallIds;
  if (created) EnsureMirror(m_selectedBallIds, MirrorSize(true));
  MirrorFill(m_selectedBallIds, created, ids);
}

void Manager::getPinSelection(std::vector<int>& ids) {
  bool created = !m_selectedPinIds;
  if (created) EnsureMirror(m_selectedPinIds, MirrorSize(false));
  MirrorFill(m_selectedPinIds, created, ids);
}

void Manager::printSelectedPin() {
  if (!isTestingOnly) return;
  engine::Log::Info("Manager.printSelectedPin");
  if (!m_selectedPinIds) {
    engine::Log::Info("Manager.m_selectedPinIds == null - return");
    return;
  }
  for (size_t i = 0; i < m_selectedPinIds->size(); ++i)
    engine::Log::Info("Pin :" + std::to_string(i) + " : " + std::to_string((*m_selectedPinIds)[i]));
}

// ---- device ----

bool Manager::IsSlowDevice() const {
  const engine::DeviceFacts& f = engine().device().facts();
  return f.memoryMB <= 512 || f.processorCount < 2;
}

void Manager::FaceBookPost(const std::string&, const std::string&) {}
void Manager::TwitterPost(const std::string&, const std::string&) {}

// ---- store pages ----

void Manager::MediaPost() {
  // Shared links always name the default store: the page a friend can open wherever they are.
  engine().urls().Share(StorePageUrl(App::GamePage, false),
                        engine().localization().Get("CHECK OUT THIS GREAT GAME"));
}

std::string Manager::StorePageUrl(const App::StorePage& page, bool amazon) {
  const std::string key(amazon ? page.amazonKey : page.key);
  std::string url = prefs().GetString(key);
  return url.empty() ? std::string(amazon ? page.amazonUrl : page.url) : url;
}

void Manager::OpenStorePage(const App::StorePage& page) { engine().urls().Open(StorePageUrl(page, isAmazon())); }

// ---- sound ----

void Manager::SetMusic(bool flag) {
  musicOn = flag;
  if (flag) {
    engine().mixer().UnmuteAllPlaylists();
  } else {
    engine().mixer().MuteAllPlaylists();
  }
  SaveMusic();
}

void Manager::SetSoundFx(bool flag) {
  soundOn = flag;
  if (flag) {
    engine().mixer().UnmuteBus("SoundFX");
  } else {
    engine().mixer().MuteBus("SoundFX");
  }
  SaveSoundFX();
}

void Manager::ApplyAudioSwitches() {
  SetMusic(musicOn);
  SetSoundFx(soundOn);
}

void Manager::LoadMusic() {
  WarnUnlessSwitch(prefs(), "Music", "false");
  musicOn = prefs().GetString("Music") == kTrue;
  SetMusic(musicOn);
}

void Manager::SaveMusic() { prefs().SetString("Music", BoolText(musicOn)); }
void Manager::LoadSoundFX() {
  WarnUnlessSwitch(prefs(), "SoundFX", "false");
  soundOn = prefs().GetString("SoundFX") == kTrue;
}
void Manager::SaveSoundFX() { prefs().SetString("SoundFX", BoolText(soundOn)); }

void Manager::playBallCreateSound() {
  if (soundOn) engine().mixer().PlayGroup("scifi laser gun10");
}
void Manager::playRollingSound() {
  if (soundOn) engine().mixer().PlayGroup("Bowling-BallRoll_long_2");
}
void Manager::stopRollingSound() {
  // Stops even while effects are off: the rumble is a loop, and one started before the switch went
  // off would otherwise play on, unheard, and come back for good when effects are switched on again.
  engine().mixer().StopGroup("Bowling-BallRoll_long_2");
}
void Manager::playStrikeSound() {
  if (soundOn) engine().mixer().PlayGroup("applause_short");
}

// ---- best scores ----

const std::array<Manager::ScoreSlot, 10>& Manager::ScoreSlots() {
  // The order in which the keys are written and read.
  static const std::array<ScoreSlot, 10> slots = {{
      {Constants::Beach_scene, &Manager::bowling_beach_highest_score, "Bowling_beach_highest_score", "Beach Location"},
      {Constants::Sky_island_scene, &Manager::bowling_sky_island_highest_score, "Bowling_sky_island_highest_score",
       "Sky Island Location"},
      {Constants::Scific_scene, &Manager::bowling_scific_highest_score, "bowling_scific_highest_score",
       "Scifi Location"},
      {Constants::Desert_scene, &Manager::bowling_desert_highest_score, "Bowling_desert_highest_score",
       "Desert Location"},
      {Constants::Space_challenge_scene, &Manager::bowling_space_challenge_highest_score,
       "Bowling_space_challenge_highest_score", "Space Challenge Location"},
      // The space location has a leaderboard of its own like every other one, under the name that
      // matches its platform identifier, so its games are not lost.
      {Constants::Space_scene, &Manager::bowling_space_highest_score, "Bowling_space_highest_score", "Space Location"},
      {Constants::Undersea_scene, &Manager::bowling_undersea_highest_score, "bowling_undersea_highest_score",
       "Undersea Location"},
      {Constants::Dome_scene, &Manager::bowling_dome_highest_score, "bowling_dome_highest_score", "Dome Location"},
      {Constants::Camping_scene, &Manager::bowling_camping_highest_score, "bowling_camping_highest_score",
       "Camping Location"},
      {Constants::Garden_scene, &Manager::bowling_garden_highest_score, "bowling_garden_highest_score",
       "Garden Location"},
  }};
  return slots;
}

const Manager::ScoreSlot* Manager::ActiveSlot() {
  const std::string& scene = engine().scenes().activeSceneName();
  for (const ScoreSlot& slot : ScoreSlots())
    if (slot.scene == scene) return &slot;
  return nullptr;
}

void Manager::SaveBowlingScore(int score) {
  const ScoreSlot* slot = ActiveSlot();
  if (!slot) return;
  if (this->*(slot->field) < score) {
    this->*(slot->field) = score;
    SaveBowlingScore();
  }
}

void Manager::SaveBowlingScore() {
  for (const ScoreSlot& slot : ScoreSlots()) prefs().SetInt(std::string(slot.key), this->*(slot.field));
}

void Manager::LoadBowlingScore() {
  for (const ScoreSlot& slot : ScoreSlots()) this->*(slot.field) = prefs().GetInt(std::string(slot.key));
}

int Manager::GetHighestScoreCurrentLevel() {
  const ScoreSlot* slot = ActiveSlot();
  return slot ? this->*(slot->field) : 0;
}

std::string Manager::AchievementFor(int strikes) {
  if (strikes >= 10) return "Master";
  if (strikes >= 8) return "Talented";
  if (strikes >= 5) return "Skilful";
  if (strikes >= 2) return "Good Start";
  return "";
}

void Manager::SubmitScore(int score) {
  const ScoreSlot* slot = ActiveSlot();
  if (!slot) return;  // not a location: no leaderboard
  auto player = scoreCalc ? scoreCalc->GetPlayer1() : nullptr;
  MyGameServicesScript::Instance().ReportScore(std::string(slot->leaderboard), score, player ? player->playerName : "");
}

void Manager::SubmitAchievement(int strikes) {
  std::string name = AchievementFor(strikes);
  if (name.empty()) return;
  MyGameServicesScript::Instance().UnlockAchievement(name);
  engine::Log::Info("Score achievement : " + name);
}

void Manager::ShowLeaderboard() { MyGameServicesScript::Instance().ShowLeaderboardUI(); }
void Manager::ShowAchievement() { MyGameServicesScript::Instance().ShowAchievementUI(); }

bool Manager::SwipeHintShown() { return prefs().GetString("SwipeHintShown") == kTrue; }
void Manager::SetSwipeHintShown() {
  if (!SwipeHintShown()) prefs().SetString("SwipeHintShown", kTrue);
}
