// The window on this computer's desktop that shows the PC's screen: a texture at the picture's
// own size, scaled with nearest-neighbour sampling into the area FitPicture gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/screen/Picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace beeldorama::host {

class SdlWindow {
public:
  // Null with the reason, in Dutch, when no window opens here. The window stays hidden until Show.
  static std::unique_ptr<SdlWindow> Open(Aspect aspect, const std::string& title, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show(const Picture& picture);
  // The last picture again, after the window was uncovered or resized.
  void Redraw();
  void ToggleFullScreen();
  // The visual bell: a band around the window's edge and the margins lit, over the picture's
  // border only where the margin is narrower than the band.
  void SetFlash(bool lit);

private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Aspect aspect)
      : window_(window), renderer_(renderer), aspect_(aspect) {}

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  Aspect aspect_;
  bool shown_ = false;
  bool flash_ = false;
};

}  // namespace beeldorama::host
