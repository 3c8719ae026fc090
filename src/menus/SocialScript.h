#pragma once
// Two social buttons (Facebook, Twitter) that hand a fixed message and an image to the Manager's
// posts; the Manager's posts do nothing on this platform, the buttons stay for the layouts that
// carry them.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

class SocialScript : public engine::Component {
 public:
  static constexpr const char* kMessage = "Wow, I like this game, ";
  std::string BPimage;  ///< the image posted with the message, set in the scene

  void OnFacebook();
  void OnTwitter();
};

void RegisterSocialScript(engine::ComponentRegistry& registry);
