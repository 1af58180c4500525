/*
 * Asks the X server itself for a window's current size, leaving the outputs untouched on failure.
 */
#include "host/window/ShownSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace beeldorama::host {

bool ShownWindowSize(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct; left unset, the query below can fail.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

}  // namespace beeldorama::host
