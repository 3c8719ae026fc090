#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

struct UrlOpener::Children {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A refused address may hold a line break: logged raw, it would forge a log line of its own.
std::string Printable(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string ProgramFromEnvironment() {
  const char* named = std::getenv(UrlOpener::kProgramVariable);
  return named && *named ? named : UrlOpener::kDefaultProgram;
}

}  // namespace

UrlOpener::UrlOpener(bool headless)
    : headless_(headless), program_(ProgramFromEnvironment()), children_(std::make_shared<Children>()) {}

// Openers still running are left to their waiter threads, which hold the shared record: quitting
// the game must not wait for a browser.
UrlOpener::~UrlOpener() = default;

void UrlOpener::SetProgram(const std::string& program) { program_ = program.empty() ? kDefaultProgram : program; }

bool UrlOpener::IsAllowed(const std::string& url) {
  for (char c : url) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return false;
  }
  if (StartsWithNoCase(url, "mailto:")) return true;
  for (const char* web : {"http://", "https://"})
    if (StartsWithNoCase(url, web)) return url.size() > std::strlen(web);
  return false;
}

std::string UrlOpener::PercentEncode(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || b == '-' || b == '.' || b == '_' || b == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string UrlOpener::ShareAddress(const std::string& url, const std::string& subject) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(url);
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("UrlOpener: refused to open \"" + Printable(url) +
                 "\": only http, https and mailto addresses are opened");
    return false;
  }
  if (headless_) {
    Log::Info("would open " + url);
    return true;
  }
  return Start(url);
}

bool UrlOpener::Share(const std::string& url, const std::string& subject) {
  // The mail carries the link; a mailto: or anything but a web page is not a link to share.
  if (!IsAllowed(url) || StartsWithNoCase(url, "mailto:")) {
    Log::Warning("UrlOpener: refused to share \"" + Printable(url) + "\": only http and https addresses are shared");
    return false;
  }
  if (headless_) {
    Log::Info("would share " + url + " with the subject \"" + subject + "\"");
    return true;
  }
  return Start(ShareAddress(url, subject));
}

bool UrlOpener::Start(const std::string& url) {
  // The opener gets no stdin and none of the game's files (the log, the database): only the
  // standard output and error stay, so its complaints reach the terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Nor the game's blocked or ignored signals.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program_.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    Log::Warning("UrlOpener: could not start " + program_ + ": " + std::strerror(err));
    return false;
  }

  {
    std::lock_guard<std::mutex> lock(children_->mutex);
    ++children_->running;
  }
  auto reap = [children = children_, pid, program = program_, url] {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      Log::Warning("UrlOpener: " + program + " ended with status " + std::to_string(code) + " for " + url);
    }
    std::lock_guard<std::mutex> lock(children->mutex);
    --children->running;
    children->ended.notify_all();
  };
  try {
    std::thread(reap).detach();
  } catch (const std::system_error& e) {
    // No thread could be started: wait here, so the finished opener does not linger in the process table.
    Log::Warning(std::string("UrlOpener: no waiter thread (") + e.what() + "); waiting for " + program_);
    reap();
  }
  return true;
}

void UrlOpener::WaitForChildren() {
  std::unique_lock<std::mutex> lock(children_->mutex);
  children_->ended.wait(lock, [this] { return children_->running == 0; });
}

}  // namespace engine
