#pragma once
// Facts about the machine the game runs on. Detected once at start-up; tests replace them.

#include <functional>
#include <string>

namespace engine {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  ///< calendar date, month 1..12
  int hour = 12, minute = 0, second = 0;
};

struct DeviceFacts {
  long memoryMB = 0;        ///< physical memory, MB
  int processorCount = 1;   ///< logical processors
  std::string locale;       ///< the system locale as set (LC_ALL, LC_MESSAGES, LANG): "de_DE.UTF-8"
  std::string deviceId;     ///< stable per machine (/etc/machine-id), or "unknown"
};

/// The language the locale names, as the UI knows it: "German", "Japanese", "Chinese" (plain "zh"
/// only), "ChineseSimplified", "ChineseTraditional", "Spanish", ... or "English"/"Unknown".
std::string SystemLanguageOf(const std::string& locale);

class Device {
 public:
  Device();
  const DeviceFacts& facts() const { return facts_; }
  DeviceFacts& facts() { return facts_; }
  std::string systemLanguage() const { return SystemLanguageOf(facts_.locale); }
  /// The local calendar date and time now (or the test's clock).
  LocalDateTime LocalTime() const;
  void SetClock(std::function<LocalDateTime()> clock) { clock_ = std::move(clock); }

  static DeviceFacts Detect();

 private:
  DeviceFacts facts_;
  std::function<LocalDateTime()> clock_;
};

}  // namespace engine
