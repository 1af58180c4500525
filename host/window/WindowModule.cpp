// The window front-end as a module the program loads when a run asks for it.
#include "host/FrontEnd.h"
#include "host/window/WindowFrontEnd.h"

extern "C" __attribute__((visibility("default"))) beeldorama::host::FrontEnd* BeeldoramaOpenWindow(
    const beeldorama::host::FrontEndContext* context, std::string* error) {
  return beeldorama::host::WindowFrontEnd::Open(*context, *error).release();
}
