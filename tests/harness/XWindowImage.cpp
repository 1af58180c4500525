/*
 * Finds a top-level X window by the start of its name and copies its pixels into a plain array,
 * over a connection opened and closed within the one call. A display that cannot be opened, no
 * matching window and a failed grab all end in the same result, an image of width 0.
 */
#include "tests/harness/XWindowImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace beeldorama::testing {

WindowImage ReadWindowImage(const std::string& display, const std::string& namePrefix) {
  WindowImage image;
  ::Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return image;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
  // A width of 0 also means nothing is captured yet, so a matching window whose attributes or
  // picture cannot be had is passed over and the next child tried.
  for (unsigned int i = 0; i < count && image.Width == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(connection, children[i], &name) == 0 || name == nullptr) continue;
    const bool wanted = std::string(name).starts_with(namePrefix);
    XFree(name);
    XWindowAttributes attributes;
    if (!wanted || XGetWindowAttributes(connection, children[i], &attributes) == 0) continue;
    XImage* shot = XGetImage(connection, children[i], 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) continue;
    image.Width = attributes.width;
    image.Height = attributes.height;
    // Row by row, so the pixel at x, y lands at index y * Width + x.
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x)
        image.Pixels.push_back(static_cast<uint32_t>(XGetPixel(shot, x, y)) & 0xFFFFFF);
    XDestroyImage(shot);
  }
  if (children != nullptr) XFree(children);
  XCloseDisplay(connection);
  return image;
}

}  // namespace beeldorama::testing
