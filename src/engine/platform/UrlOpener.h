#pragma once
// Opens web pages and shares links through the desktop's URL opener (xdg-open). The opener is
// started with an argument vector, never through a shell, and the game does not wait for it: a
// waiter thread reaps it. Only http:, https: and mailto: addresses are opened, since they come from
// settings a player can edit and must not name a local file or a program. Headless runs only log.

#include <memory>
#include <string>

namespace engine {

class UrlOpener {
 public:
  /// The program started when nothing else is named: the desktop's own opener.
  static constexpr const char* kDefaultProgram = "xdg-open";
  /// The environment variable that names another opener program (found on PATH like xdg-open).
  static constexpr const char* kProgramVariable = "TENPIN_URL_OPENER";

  /// `headless`: log what would be opened and start nothing.
  explicit UrlOpener(bool headless);
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  /// Starts the opener on `url` and returns at once. False (with a warning) when the address is
  /// refused or the opener cannot be started; headless, logs "would open <url>" and returns true.
  bool Open(const std::string& url);
  /// Shares `url` as a new mail: opens mailto:?subject=<subject>&body=<url>, both percent-encoded,
  /// so the player's mail program offers it. `url` itself must be an http: or https: address.
  /// Headless, logs "would share <url> with the subject \"<subject>\"".
  bool Share(const std::string& url, const std::string& subject);

  bool headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }
  const std::string& program() const { return program_; }
  /// Names the opener program (a test's recorder, say); empty restores xdg-open.
  void SetProgram(const std::string& program);
  /// Blocks until every opener started so far has ended and been reaped. For tests and tools.
  void WaitForChildren();

  /// True for an address the opener may be handed: "http://" or "https://" with something after
  /// it, or "mailto:" (schemes in any case), and no control characters anywhere.
  static bool IsAllowed(const std::string& url);
  /// RFC 3986 percent-encoding: every byte but A-Z a-z 0-9 - . _ ~ becomes %XX.
  static std::string PercentEncode(const std::string& text);
  /// The mailto: address Share opens.
  static std::string ShareAddress(const std::string& url, const std::string& subject);

 private:
  struct Children;  // openers still running, shared with their waiter threads
  bool Start(const std::string& url);

  bool headless_;
  std::string program_;
  std::shared_ptr<Children> children_;
};

}  // namespace engine
