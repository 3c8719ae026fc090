#include "engine/platform/Window.h"

#include <SDL.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/SdlEvents.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// In a sanitizer build, the graphics driver's libraries stay loaded to the end of the process. The
// driver keeps some allocations for the life of the process in its own globals; unloaded at the
// end, those read as leaks of an unknown module and drown the game's own in the leak report.
void KeepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (options.width < 1 || options.height < 1 || options.width > kMaxWindowSide || options.height > kMaxWindowSide) {
    error = "a window of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " pixels cannot be opened: each side must be 1 to " + std::to_string(kMaxWindowSide);
    return nullptr;
  }
  // Mesa's software rasteriser frees and regrows big blocks many times a frame; without this glibc
  // hands them back to the system each time and frame times double at random.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    // A controller subsystem that cannot start must not cost the player the window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL's video: ") + SDL_GetError();
      return nullptr;
    }
  }
  // The core profile must be asked for before the window exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = options.offscreen;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags &= ~SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  KeepGraphicsDriverLoaded();
  // Without vsync the engine's limiter keeps the pace; a display that refuses it (Xvfb may) gets that.
  w->SetVsync(options.vsync && !options.offscreen);
  w->ReadSize();
  Log::Info(std::string("window: ") + std::to_string(w->drawableWidth_) + " x " + std::to_string(w->drawableHeight_) +
            " on SDL's " + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown") + " driver");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::ReadSize() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  drawableWidth_ = pw > 0 ? pw : 1;
  drawableHeight_ = ph > 0 ? ph : 1;
  pixelsPerPoint_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
}

void Window::PollEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        engine.Quit(0);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
          ReadSize();
          engine.screen().Resize(drawableWidth_, drawableHeight_);
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(event.cdevice.which);
        break;
      default:
        break;
    }
    FeedSdlEvent(engine.input(), event, engine.screen(), pixelsPerPoint_);
  }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) {
  vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
  if (!on) return true;
  if (!vsync_) Log::Info(std::string("vsync: the display does not offer it (") + SDL_GetError() + ")");
  return vsync_;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::ToggleFullscreen() {
  if (offscreen_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
