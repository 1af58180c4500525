#include "host/window/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace beeldorama::host {
namespace {

constexpr char kDisplayGone[] = "beeldorama: het beeldscherm is weg; het programma stopt\n";

// Xlib may not be called again once its connection is lost, and returning would have it end the
// process its own way: the program ends here, everything it wrote before whole.
int OnConnectionLost(Display* /*display*/) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kDisplayGone, sizeof kDisplayGone - 1);
  _exit(kDisplayGoneStatus);
}

// A refused request (a window gone before SDL's call reached the server, say) harms nothing the
// program holds; Xlib's default would end it with a report.
int OnProtocolError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

}  // namespace

void HandleDisplayLoss() {
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnProtocolError);
}

}  // namespace beeldorama::host
