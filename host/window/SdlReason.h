// Why SDL opens no window, in Dutch: the reasons a user meets, from SDL's own English.
#pragma once

#include <string>

namespace beeldorama::host {

std::string SdlReason(const std::string& sdlError);

}  // namespace beeldorama::host
