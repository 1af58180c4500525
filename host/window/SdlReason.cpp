#include "host/window/SdlReason.h"

#include <string_view>

namespace beeldorama::host {
namespace {

struct Reason {
  std::string_view Sdl;  // SDL's message, or its end after a driver's name
  const char* Text;
};

// clang-format off
constexpr Reason kWholeReasons[] = {
    {"x11 not available",                     "geen X-beeldscherm te bereiken"},
    {"wayland not available",                 "geen Wayland-beeldscherm te bereiken"},
    {"No available video device",             "geen beeldscherm"},
    {"Video subsystem has not been initialized", "geen beeldscherm"},
    {"Couldn't find matching render driver",  "SDL kan in dit venster niet tekenen"},
    {"Out of memory",                         "te weinig geheugen"},
};
// clang-format on
constexpr std::string_view kDriverMissing = " not available";

}  // namespace

std::string SdlReason(const std::string& sdlError) {
  for (const Reason& reason : kWholeReasons)
    if (sdlError == reason.Sdl) return reason.Text;
  // SDL_VIDEODRIVER named a driver this computer lacks.
  if (sdlError.ends_with(kDriverMissing))
    return "het beeldstuurprogramma " + sdlError.substr(0, sdlError.size() - kDriverMissing.size()) +
           " is hier niet beschikbaar";
  // Anything else is SDL's own word, quoted as such.
  return "SDL meldt: \u201C" + sdlError + "\u201D";
}

}  // namespace beeldorama::host
