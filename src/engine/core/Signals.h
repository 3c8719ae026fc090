#pragma once
// Named game signals: game code raises one ("level-ready") when something worth waiting for has
// happened; scripted input and tools listen. Nothing else travels with a signal.

#include <functional>
#include <map>
#include <string>

namespace engine {

class Signals {
 public:
  using Listener = std::function<void(const std::string& name)>;

  /// Tells every listener that `name` happened, and counts it.
  void Raise(const std::string& name) {
    ++counts_[name];
    auto listeners = listeners_;  // a listener may subscribe or unsubscribe
    for (auto& [id, l] : listeners)
      if (listeners_.count(id)) l(name);
  }
  int Subscribe(Listener l) {
    int id = next_++;
    listeners_[id] = std::move(l);
    return id;
  }
  void Unsubscribe(int id) { listeners_.erase(id); }
  /// How often `name` was raised since start.
  int Count(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  std::map<int, Listener> listeners_;
  std::map<std::string, int> counts_;
  int next_ = 1;
};

}  // namespace engine
