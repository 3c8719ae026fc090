#include "engine/input/SdlEvents.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: break;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  return std::nullopt;
}

bool FeedSdlEvent(Input& input, const SDL_Event& event, const Screen& screen, float pixelsPerPoint) {
  auto pixels = [&](Sint32 x, Sint32 y) {
    return glm::vec2(static_cast<float>(x) * pixelsPerPoint,
                     static_cast<float>(screen.height - 1) - static_cast<float>(y) * pixelsPerPoint);
  };
  switch (event.type) {
    case SDL_TEXTINPUT:
      input.PushText(event.text.text);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.PushPress(pixels(event.button.x, event.button.y));
      else
        input.PushRelease(pixels(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      input.PushMove(pixels(event.motion.x, event.motion.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto key = KeyFromSdl(event.key.keysym.sym);
      if (!key) return false;
      if (event.type == SDL_KEYUP)
        input.PushKeyUp(*key);
      else if (!event.key.repeat)  // a held key's repeats are not new presses
        input.PushKeyDown(*key);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
      input.PushStick(std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button != SDL_CONTROLLER_BUTTON_BACK) return false;
      if (event.type == SDL_CONTROLLERBUTTONDOWN)
        input.PushKeyDown(Key::Escape);
      else
        input.PushKeyUp(Key::Escape);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      input.PushStick(0.0f);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      input.PushFocusLost();
      return true;
    default:
      return false;
  }
}

}  // namespace engine
