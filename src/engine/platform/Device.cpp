/*
 * Collects machine facts once, when a Device is constructed, and turns a locale string into a
 * language name on request. Detect leaves a field at its default or a fallback when the system
 * gives no answer, so construction goes on regardless. LocalTime is read afresh on each call.
 */
#include "engine/platform/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <thread>

namespace engine {

std::string SystemLanguageOf(const std::string& locale) {
  // "de_DE.UTF-8@euro" -> language "de", region "DE"; "zh_Hant_TW" -> script "Hant".
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  // "C.UTF-8" is cut to "C" above, so it gives English, as does an unset locale.
  if (base.empty() || base == "C" || base == "POSIX") return "English";
  std::string lang = base.substr(0, base.find_first_of("_-"));
  std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string rest = base.size() > lang.size() ? base.substr(lang.size() + 1) : std::string();
  if (lang == "zh") {
    if (rest.empty()) return "Chinese";
    // The bare region must match exactly: "zh_TW" is Traditional, while "zh_Hans_HK" leaves
    // "Hans_HK" and falls through to Simplified.
    if (rest.find("Hant") != std::string::npos || rest == "TW" || rest == "HK" || rest == "MO")
      return "ChineseTraditional";
    return "ChineseSimplified";
  }
  static const std::map<std::string, std::string> names = {
      {"en", "English"},   {"de", "German"},  {"ja", "Japanese"},   {"es", "Spanish"}, {"ko", "Korean"},
      {"fr", "French"},    {"it", "Italian"}, {"ru", "Russian"},    {"pt", "Portuguese"}, {"nl", "Dutch"},
      {"sv", "Swedish"},   {"pl", "Polish"},  {"tr", "Turkish"},    {"da", "Danish"},  {"fi", "Finnish"},
      {"nb", "Norwegian"}, {"no", "Norwegian"}, {"cs", "Czech"},    {"el", "Greek"},   {"hu", "Hungarian"},
      {"ar", "Arabic"},    {"he", "Hebrew"},  {"th", "Thai"},       {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
      {"id", "Indonesian"}};
  auto it = names.find(lang);
  return it == names.end() ? "Unknown" : it->second;
}

DeviceFacts Device::Detect() {
  DeviceFacts f;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  // Multiplying as long double keeps the byte count from overflowing a 32-bit long; 4194304 pages
  // of 4096 bytes give 16384.
  if (pages > 0 && pageSize > 0) f.memoryMB = static_cast<long>((static_cast<long double>(pages) * pageSize) / (1024 * 1024));
  unsigned n = std::thread::hardware_concurrency();
  f.processorCount = n > 0 ? static_cast<int>(n) : 1;
  // The locale that decides the messages' language, in POSIX precedence.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable set to an empty string counts as unset, so the next one decides.
    if (v && *v) {
      f.locale = v;
      break;
    }
  }
  std::ifstream id("/etc/machine-id");
  // Extraction stops at whitespace, which drops the trailing newline; a missing or empty file
  // fails here.
  if (!(id >> f.deviceId)) f.deviceId = "unknown";
  return f;
}

Device::Device() : facts_(Detect()) {}

LocalDateTime Device::LocalTime() const {
  if (clock_) return clock_();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace engine
