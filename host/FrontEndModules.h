// The front-ends with libraries of their own (SDL, X11, chafa, GLib): linked in, or loaded from a
// module beside the program the first time a run asks for one, so that a run that does not use
// them never maps them.
#pragma once

#include <memory>
#include <string>

#include "host/FrontEnd.h"

namespace beeldorama::host {

std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndContext& context, std::string& error);
std::unique_ptr<FrontEnd> OpenWindowFrontEnd(const FrontEndContext& context, std::string& error);

// What a module exports: the front-end, or null with the reason in error.
using OpenFrontEndEntry = FrontEnd* (*)(const FrontEndContext* context, std::string* error);
inline constexpr const char* kTerminalModule = "beeldorama-terminal.so";
inline constexpr const char* kWindowModule = "beeldorama-window.so";
inline constexpr const char* kTerminalEntry = "BeeldoramaOpenTerminal";
inline constexpr const char* kWindowEntry = "BeeldoramaOpenWindow";

}  // namespace beeldorama::host
