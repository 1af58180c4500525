// The terminal front-end as a module the program loads when a run asks for it.
#include "host/FrontEnd.h"
#include "host/terminal/TerminalFrontEnd.h"

extern "C" __attribute__((visibility("default"))) beeldorama::host::FrontEnd* BeeldoramaOpenTerminal(
    const beeldorama::host::FrontEndContext* context, std::string* error) {
  return beeldorama::host::TerminalFrontEnd::Open(*context, *error).release();
}
