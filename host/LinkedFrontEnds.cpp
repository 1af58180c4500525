// The front-ends linked into the binary, as the tests and benchmarks have them.
#include "host/FrontEndModules.h"
#include "host/terminal/TerminalFrontEnd.h"
#include "host/window/WindowFrontEnd.h"

namespace beeldorama::host {

std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndContext& context, std::string& error) {
  return TerminalFrontEnd::Open(context, error);
}

std::unique_ptr<FrontEnd> OpenWindowFrontEnd(const FrontEndContext& context, std::string& error) {
  return WindowFrontEnd::Open(context, error);
}

}  // namespace beeldorama::host
