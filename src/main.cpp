// tenpin: a ten-pin bowling game. This program parses the command line, sets up the engine with the
// game's components and opens the start-up scene (or the one asked for).

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Constants.h"
#include "app/GameComponents.h"
#include "app/Manager.h"
#include "app/StartupScript.h"
#include "match/AutoPlayer.h"
#include "scoring/PlayerName.h"
#include "scoring/ScoreTableFill.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/platform/Memory.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"

namespace {

constexpr long kHeadlessDefaultFrames = 3600;  // one virtual minute, so a bare headless run ends
constexpr long kUntilResultFrames = 216000;    // an hour of virtual time: a game takes a few minutes

// Every player's table of the match, as the score table would show it, and the totals.
void PrintScores(engine::Engine& engine) {
  // Looked up, not created: a run without a match has no Manager and nothing to print.
  Manager* manager = engine.scene().FindObjectOfType<Manager>();
  if (!manager) {
    std::fputs("no score table: no match was played\n", stdout);
    return;
  }
  ScoreCalc& calc = manager->GetScoreCalc();
  bool any = false;
  for (const ScoreCalc::PlayerRef& p : calc.Seats()) {
    if (!p) continue;
    ScoreCells cells = FillScoreCells(calc, *p);
    std::fputs(FormatScoreTable(p->playerName, cells).c_str(), stdout);
    any = true;
  }
  if (!any) std::fputs("no score table: no match was played\n", stdout);
}

const char* kHelp =
    "usage: tenpin [options]\n"
    "\n"
    "  --help             show this help and exit\n"
    "  --headless         run without window or sound, on the virtual clock (1/60 s a frame)\n"
    "  --scene NAME       start in this scene (the file scenes/NAME.json of the assets) instead of the start-up scene\n"
    "  --frames N         stop after N frames (headless default: 3600)\n"
    "  --seed N           seed of the random generator (default: 1 headless, the clock otherwise)\n"
    "  --data-dir DIR     keep settings, data and the log in DIR instead of the XDG folders\n"
    "  --assets DIR       read scenes and templates from DIR instead of the game's own assets/ folder\n"
    "  --script FILE      play the scripted input in FILE (the format is in the README, \"Scripted input\")\n"
    "  --record FILE      write what the player does to FILE, as a script that --script plays back\n"
    "  --screenshot FILE  write the last frame as a PNG at exit (without a display, or with --headless,\n"
    "                     only that frame is drawn, offscreen: the game runs as fast as undrawn)\n"
    "  --draw-every-frame with --screenshot offscreen, draw every frame as a window would (slow: a\n"
    "                     whole game takes minutes; the picture is the same)\n"
    "  --fps N            frames a second in a window: 0 uncapped, 1 to 1000 a limit (default: vsync\n"
    "                     where the display has it, else 60); headless runs keep the virtual clock\n"
    "  --size WxH         window size in pixels (default 540x960, portrait)\n"
    "  --no-aa            draw every edge hard, whatever the anti-aliasing setting says (which stays\n"
    "                     as stored)\n"
    "  --autoplay         a built-in player throws every waiting ball and taps tap-to-play\n"
    "  --until-result     stop when a result screen is shown (headless: no frame limit then, up to\n"
    "                     an hour of game time)\n"
    "  --print-score      print every player's score table, as the table shows it, at exit\n"
    "  --until-signal NAME[#N][+SECONDS]\n"
    "                     stop SECONDS of game time after the game raises the signal NAME for the N-th\n"
    "                     time (ball-ready, throw-counted, strike-shown, spare-shown, tap-to-play,\n"
    "                     game-over, fireworks-started, result-shown, scene-shown:SCENE): with\n"
    "                     --screenshot, a picture of that moment\n"
    "  --mode MODE        the player mode: single, two, three, four or cpu (one player against the\n"
    "                     computer); stored, as the game-mode screen stores it\n"
    "  --cpu STRENGTH     the computer's strength: easy, challenging or hard; stored\n"
    "  --names A,B,...    the players' names, 1 to 4, comma-separated, each 1 to 20 characters\n"
    "                     (spaces around a name are dropped); stored for players 1, 2, ...\n";

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene{App::Constants::StartupScene};
  std::optional<long> frames;
  std::optional<uint32_t> seed;
  std::string dataDir;
  std::string assetDir;
  std::string script;
  std::string record;
  std::string screenshot;
  int width = 540;
  int height = 960;
  bool autoplay = false;
  bool untilResult = false;
  bool printScore = false;
  bool drawEveryFrame = false;
  bool noAntiAliasing = false;
  int fps = engine::kFpsAuto;
  std::string untilSignal;  // stop after this signal ...
  int untilSignalCount = 1;     // ... raised this often ...
  float untilSignalDelay = 0;   // ... and this many seconds of game time later
  std::optional<ScoreCalc::PlayerMode> mode;
  std::optional<Manager::CPUMode> cpu;
  std::vector<std::string> names;
};

constexpr size_t kMaxPlayers = 4;

std::string Trimmed(const std::string& text) {
  const char* space = " \t";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Splits "A,B,..." into trimmed names; returns an error text when a name or the count is wrong.
std::optional<std::string> ParseNames(const std::string& list, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string name = Trimmed(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (name.empty()) return "--names needs a name between every two commas, not '" + list + "'";
    switch (CheckPlayerName(name).problem) {
      case PlayerNameCheck::NotUtf8: return "--names takes UTF-8 text only, and a name is not valid UTF-8";
      case PlayerNameCheck::ControlCharacter: return "--names takes no control characters in a name";
      case PlayerNameCheck::TooLong:
        return "--names: '" + name + "' is longer than " + std::to_string(kMaxPlayerNameChars) + " characters";
      case PlayerNameCheck::None: break;
    }
    // The computer is told apart by its name: a human called that would have its turns thrown for it.
    if (name == ScoreCalc().GetPlayerCPUName()) return "--names: '" + name + "' is the computer's name";
    out.push_back(name);
    if (out.size() > kMaxPlayers)
      return "--names takes 1 to " + std::to_string(kMaxPlayers) + " names, not more: '" + list + "'";
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return {};
}

// The player mode and names through the same setters the game-mode screen uses, so they are
// stored as its choices would be. Runs after Manager's creation, which loads the stored ones.
void ApplyPlayerSetup(const Options& o) {
  Manager& manager = Manager::Instance();
  ScoreCalc& calc = manager.GetScoreCalc();
  if (o.mode) calc.SetPlayerMode(*o.mode);
  if (o.cpu) manager.setCPUMode(*o.cpu);
  for (size_t i = 0; i < o.names.size(); ++i) {
    switch (i) {
      case 0: calc.SetPlayer1Name(o.names[i]); break;
      case 1: calc.SetPlayer2Name(o.names[i]); break;
      case 2: calc.SetPlayer3Name(o.names[i]); break;
      case 3: calc.SetPlayer4Name(o.names[i]); break;
      default: break;  // ParseNames allows no more than four
    }
  }
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tenpin: %s (see tenpin --help)\n", problem.c_str());
  return 2;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns an error text, or nothing when the command line is good.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    auto value = [&](std::string& out) -> std::optional<std::string> {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        // A following flag is not taken as the value: "--data-dir --headless" lacks its folder.
        out = args[++i];
      } else {
        return flag + " needs a value";
      }
      if (out.empty()) return flag + " needs a value";
      return {};
    };
    std::string v;
    const bool bare = flag == "--help" || flag == "--headless" || flag == "--autoplay" || flag == "--until-result" ||
                      flag == "--print-score" || flag == "--draw-every-frame" || flag == "--no-aa";
    if (bare && inlineValue) return flag + " takes no value";
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--until-result") {
      o.untilResult = true;
    } else if (flag == "--print-score") {
      o.printScore = true;
    } else if (flag == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (flag == "--no-aa") {
      o.noAntiAliasing = true;
    } else if (flag == "--fps") {
      if (auto err = value(v)) return err;
      int n = 0;
      if (!ParseNumber(v, n) || n < 0 || n > engine::kMaxFps)
        return "--fps needs a whole number from 0 (uncapped) to " + std::to_string(engine::kMaxFps) + ", not '" + v + "'";
      o.fps = n;
    } else if (flag == "--scene") {
      if (auto err = value(v)) return err;
      if (v.find('/') != std::string::npos || v.find("..") != std::string::npos)
        return "--scene takes a scene name, not a path: '" + v + "'";
      o.scene = v;
    } else if (flag == "--frames") {
      if (auto err = value(v)) return err;
      long n = 0;
      if (!ParseNumber(v, n) || n <= 0) return "--frames needs a whole number above 0, not '" + v + "'";
      o.frames = n;
    } else if (flag == "--seed") {
      if (auto err = value(v)) return err;
      uint32_t n = 0;
      if (!ParseNumber(v, n)) return "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
      o.seed = n;
    } else if (flag == "--data-dir") {
      if (auto err = value(v)) return err;
      o.dataDir = v;
    } else if (flag == "--assets") {
      if (auto err = value(v)) return err;
      std::error_code ec;
      if (!std::filesystem::is_directory(v, ec)) return "--assets needs a folder, and '" + v + "' is not one";
      o.assetDir = v;
    } else if (flag == "--script") {
      if (auto err = value(v)) return err;
      o.script = v;
    } else if (flag == "--record") {
      if (auto err = value(v)) return err;
      o.record = v;
    } else if (flag == "--until-signal") {
      if (auto err = value(v)) return err;
      std::string name = v, count, delay;
      if (auto plus = name.find('+'); plus != std::string::npos) {
        delay = name.substr(plus + 1);
        name = name.substr(0, plus);
      }
      if (auto hash = name.find('#'); hash != std::string::npos) {
        count = name.substr(hash + 1);
        name = name.substr(0, hash);
      }
      bool good = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
      });
      if (good && !count.empty()) good = ParseNumber(count, o.untilSignalCount) && o.untilSignalCount >= 1;
      if (good && !delay.empty()) {
        char* end = nullptr;
        o.untilSignalDelay = std::strtof(delay.c_str(), &end);
        good = end && *end == '\0' && std::isfinite(o.untilSignalDelay) && o.untilSignalDelay >= 0 &&
               o.untilSignalDelay <= 3600;
      }
      if (!good) return "--until-signal needs NAME[#N][+SECONDS], like strike-shown#2+1.5, not '" + v + "'";
      o.untilSignal = name;
    } else if (flag == "--screenshot") {
      if (auto err = value(v)) return err;
      if (std::filesystem::path(v).extension() != ".png") return "--screenshot writes a PNG: give a file name ending in .png, not '" + v + "'";
      o.screenshot = v;
    } else if (flag == "--size") {
      if (auto err = value(v)) return err;
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), w) ||
          !ParseNumber(std::string_view(v).substr(x + 1), h) || w < 64 || h < 64 || w > engine::kMaxWindowSide ||
          h > engine::kMaxWindowSide)
        return "--size needs WIDTHxHEIGHT in pixels, each 64 to " + std::to_string(engine::kMaxWindowSide) +
               ", like 540x960, not '" + v + "'";
      o.width = w;
      o.height = h;
    } else if (flag == "--mode") {
      if (auto err = value(v)) return err;
      if (v == "single") o.mode = ScoreCalc::SingleMode;
      else if (v == "two") o.mode = ScoreCalc::TwoPlayerMode;
      else if (v == "three") o.mode = ScoreCalc::ThreePlayerMode;
      else if (v == "four") o.mode = ScoreCalc::FourPlayerMode;
      else if (v == "cpu") o.mode = ScoreCalc::CPUMode;
      else return "--mode needs single, two, three, four or cpu, not '" + v + "'";
    } else if (flag == "--cpu") {
      if (auto err = value(v)) return err;
      if (v == "easy") o.cpu = Manager::Easy;
      else if (v == "challenging") o.cpu = Manager::Challenging;
      else if (v == "hard") o.cpu = Manager::HardToWin;
      else return "--cpu needs easy, challenging or hard, not '" + v + "'";
    } else if (flag == "--names") {
      if (auto err = value(v)) return err;
      if (auto err = ParseNames(v, o.names)) return err;
    } else {
      return "unknown option '" + args[i] + "'";
    }
  }
  return {};
}

// The picture is written at exit, so a place it cannot go is refused before the run instead of after
// it. The check never touches a picture already there: it creates and removes a probe beside it.
std::optional<std::string> CheckScreenshotTarget(const std::string& file) {
  namespace fs = std::filesystem;
  const std::string what = "cannot write the screenshot '" + file + "': ";
  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return what + "the folder '" + folder.string() + "' does not exist";
  if (fs::is_directory(file, ec)) return what + "it is a folder";
  const fs::path probe = folder / (".tenpin-probe-" + std::to_string(::getpid()));
  FILE* f = std::fopen(probe.c_str(), "wx");
  if (!f) return what + "the folder '" + folder.string() + "' is not writable (" + std::strerror(errno) + ")";
  std::fclose(f);
  fs::remove(probe, ec);
  if (fs::exists(file, ec)) {
    FILE* existing = std::fopen(file.c_str(), "r+");  // writable, and not truncated by asking
    if (!existing) return what + std::strerror(errno);
    std::fclose(existing);
  }
  return {};
}

int RunProgram(int argc, char** argv) {
  Options options;
  if (auto err = Parse(argc, argv, options)) return Usage(*err);
  if (options.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (!options.screenshot.empty()) {
    if (auto err = CheckScreenshotTarget(options.screenshot)) {
      std::fprintf(stderr, "tenpin: %s\n", err->c_str());
      return 2;
    }
  }
  // A malformed script is refused before anything runs, so it never leaves half a game behind.
  std::optional<engine::InputScript> script;
  if (!options.script.empty()) {
    engine::ScriptParseResult parsed = engine::LoadInputScript(options.script);
    if (!parsed.ok()) {
      std::fprintf(stderr, "tenpin: %s\n", parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.script);
  }
  // Without a display there is no window; a screenshot is still drawn, offscreen.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool hasDisplay = (display && *display) || (wayland && *wayland) || (driver && std::string(driver) == "offscreen");
  engine::Video video = engine::Video::Window;
  if (options.headless) {
    video = options.screenshot.empty() ? engine::Video::None : engine::Video::Offscreen;
  } else if (!hasDisplay) {
    if (options.screenshot.empty()) {
      engine::Log::Warning("no display to open a window on: running headless");
      options.headless = true;
      video = engine::Video::None;
    } else {
      video = engine::Video::Offscreen;
    }
  }

  engine::EngineConfig config;
  config.headless = options.headless;
  config.video = video;
  config.window.width = options.width;
  config.window.height = options.height;
  config.window.antiAliasing = !options.noAntiAliasing;
  config.seed = options.seed.value_or(options.headless ? 1u : static_cast<uint32_t>(std::time(nullptr)));
  config.paths = options.dataDir.empty() ? engine::Paths::FromEnvironment() : engine::Paths::Under(options.dataDir);
  if (!options.assetDir.empty()) config.assetDir = options.assetDir;
  config.fps = options.fps;
  // Offscreen frames are seen by nobody: only the one the picture keeps is drawn.
  config.drawLastFrameOnly = video == engine::Video::Offscreen && !options.drawEveryFrame;
  engine::Log::SetFile(config.paths.LogFile().string());

  engine::Engine engine(config);
  if (video != engine::Video::None && !engine.videoError().empty()) {
    std::fprintf(stderr, "tenpin: %s\n", engine.videoError().c_str());
    engine::Log::SetFile("");
    return 2;
  }
  RegisterGame(engine);
  if (!options.record.empty()) {
    if (auto err = engine.input().RecordTo(options.record)) {
      std::fprintf(stderr, "tenpin: %s\n", err->c_str());
      engine::Log::SetFile("");
      return 2;
    }
  }
  if (script) engine.input().Play(std::move(*script));
  if (options.mode || options.cpu || !options.names.empty()) {
    engine::PreferenceStore::Batch oneWrite(engine.prefs());
    ApplyPlayerSetup(options);
  }
  // Started straight in another scene, the game still has what the start-up scene would have made.
  if (options.scene != App::Constants::StartupScene) StartupScript::CreateServices();
  if (auto err = engine.scenes().LoadNow(options.scene)) {
    engine::Log::Error(*err);
    engine::Log::SetFile("");
    return 2;
  }
  if (options.autoplay) {
    engine::GameObject* player = engine.CreateObject("AutoPlayer");
    engine.DontDestroyOnLoad(player);
    player->AddComponent<AutoPlayer>();
  }
  bool resultShown = false;
  if (options.untilResult)
    engine.signals().Subscribe([&](const std::string& name) {
      if (name == "result-shown" && !resultShown) {
        resultShown = true;
        engine.Quit(0);
      }
    });
  bool signalSeen = false;
  engine::TimerHandle untilSignalTimer;
  if (!options.untilSignal.empty())
    engine.signals().Subscribe([&](const std::string& name) {
      if (name != options.untilSignal || signalSeen || engine.signals().Count(name) < options.untilSignalCount) return;
      signalSeen = true;
      untilSignalTimer.Schedule(options.untilSignalDelay, [&] { engine.Quit(0); });
    });
  long frames = options.frames.value_or(options.headless ? kHeadlessDefaultFrames : 0);
  bool untilSomething = options.untilResult || !options.untilSignal.empty();
  if (untilSomething && !options.frames && (options.headless || video == engine::Video::Offscreen)) frames = kUntilResultFrames;
  // An offscreen run for a picture has nobody to close it: it ends like a headless one.
  if (!options.frames && !untilSomething && video == engine::Video::Offscreen) frames = kHeadlessDefaultFrames;
  int code = engine.Run(frames);
  if (options.untilResult && !resultShown && code == 0) {
    std::fprintf(stderr, "tenpin: no result screen within %ld frames\n", frames);
    code = 3;
  }
  if (!options.untilSignal.empty() && !signalSeen && code == 0) {
    std::fprintf(stderr, "tenpin: the signal %s did not come within %ld frames\n", options.untilSignal.c_str(), frames);
    code = 3;
  }
  if (options.printScore) PrintScores(engine);
  if (!options.screenshot.empty()) {
    if (auto err = engine.SaveScreenshot(options.screenshot)) {
      std::fprintf(stderr, "tenpin: %s\n", err->c_str());
      if (code == 0) code = 2;
    } else {
      engine::Log::Info("screenshot written to " + options.screenshot);
    }
  }
  if (video != engine::Video::None)
    engine::Log::Info("frames drawn: " + std::to_string(engine.framesDrawn()) + " of " +
                      std::to_string(engine.time().frameCount()));
  engine::Log::SetFile("");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  engine::UseOneHeapArena();
  // The last resort for a run larger than the memory it gets: a message and a failed exit, not an abort.
  try {
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("tenpin: out of memory (a smaller --size needs less)\n", stderr);
    return 2;
  }
}
