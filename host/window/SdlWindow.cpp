#include "host/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "host/window/DisplayLoss.h"
#include "host/window/SdlReason.h"
#include "host/window/ShownSize.h"
#include "host/window/WindowPicture.h"

namespace beeldorama::host {
namespace {

// Where no display is, SDL falls back on drivers that show nothing: taken only when asked for by
// name in SDL_VIDEODRIVER, as the tests do.
constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

bool ShowsNothing(const char* driver) {
  for (const char* invisible : kInvisibleDrivers)
    if (driver != nullptr && std::strcmp(driver, invisible) == 0) return true;
  return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(Aspect aspect, const std::string& title, std::string& error) {
  // On an X display alone SDL takes nothing else: an X server gone before SDL reaches it would
  // have it try Wayland, whose library reports its failure on standard error.
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  const bool desktop = SDL_getenv("WAYLAND_DISPLAY") != nullptr || SDL_getenv("DISPLAY") != nullptr;
  if (!chosen && desktop && SDL_getenv("WAYLAND_DISPLAY") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // With no desktop at all, only the console's own display: Wayland's library, too, would report
  // its failure on standard error.
  if (!chosen && !desktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  // Before SDL connects, for a display lost while it opens; after, over SDL's own handlers.
  HandleDisplayLoss();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = chosen || desktop ? SdlReason(SDL_GetError())
                              : "geen bureaublad: DISPLAY en WAYLAND_DISPLAY zijn niet ingesteld";
    return nullptr;
  }
  HandleDisplayLoss();
  if (!chosen && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = "geen beeldscherm";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // SDL asks a desktop's compositor to step aside for its windows; an ordinary one should not.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Drawn without OpenGL: GLX does not survive an X server that goes away while it works, and
  // scaling one small picture by whole dots is light work for the processor.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = SdlReason(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SdlReason(SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, aspect));
}

SdlWindow::~SdlWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Show(const Picture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  if (texture_ == nullptr || picture.Width != textureWidth_ || picture.Height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.Width,
                                 picture.Height);
    if (texture_ == nullptr) return;
    textureWidth_ = picture.Width;
    textureHeight_ = picture.Height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  PictureToXrgb(picture, pixels, pitch);
  SDL_UnlockTexture(texture_);
  if (!shown_) {
    // The first picture sizes the window, at a whole-number scale that fits the desktop.
    SDL_Rect desktop{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &desktop);
    const Area size = StartingWindow(desktop.w, desktop.h, picture.Width, picture.Height, aspect_);
    SDL_SetWindowSize(window_, size.Width, size.Height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  Redraw();
}

void SdlWindow::Redraw() {
  if (!shown_) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Drawn for the window as it is on the screen where that is smaller than SDL believes.
  if (int shownWidth = 0, shownHeight = 0; ShownWindowSize(window_, shownWidth, shownHeight)) {
    width = std::min(width, shownWidth);
    height = std::min(height, shownHeight);
  }
  const Rgb margin = flash_ ? kFlashColour : Rgb{0, 0, 0};
  SDL_SetRenderDrawColor(renderer_, margin.Red, margin.Green, margin.Blue, 255);
  SDL_RenderClear(renderer_);
  const Area area = FitPicture(width, height, textureWidth_, textureHeight_, aspect_);
  const SDL_Rect target{area.X, area.Y, area.Width, area.Height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  if (flash_) {
    const int band = FlashBand(width, height);
    const SDL_Rect edges[] = {
        {           0,             0, width,   band},
        {           0, height - band, width,   band},
        {           0,             0,  band, height},
        {width - band,             0,  band, height}
    };
    SDL_RenderFillRects(renderer_, edges, 4);
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::SetFlash(bool lit) {
  if (flash_ == lit) return;
  flash_ = lit;
  Redraw();
}

void SdlWindow::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

}  // namespace beeldorama::host
