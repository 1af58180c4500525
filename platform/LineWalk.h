// The pixels of a straight line as the display service draws it, for every machine that draws
// lines: Bresenham's steps from the left end, pixels off the screen left out (the line is cut at
// the edges), and a flatter line's pixels on one row given as one run. The sink takes
// Pixel(x, y) and Run(y, firstX, lastX), all on the screen.
#pragma once

#include "platform/Types.h"

namespace beeldorama {

template <typename Sink>
void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, int32_t height, Sink& sink) {
  if (x0 > x1) {
    const int32_t x = x0, y = y0;
    x0 = x1;
    y0 = y1;
    x1 = x;
    y1 = y;
  }
  const int32_t deltaX = x1 - x0;
  const int32_t deltaY = y1 >= y0 ? y1 - y0 : y0 - y1;
  const int32_t stepY = y1 >= y0 ? 1 : -1;
  // Bresenham's error term e starts at 2 * minor - major at the first pixel; a pixel with e >= 0 is
  // the last of its stretch along the major axis, and e then grows by 2 * minor - 2 * major, else
  // by 2 * minor. Stretch by stretch: with a = 2 * minor and d = 2 * major - 2 * minor = q * a + r,
  // a stretch that ends with e in [0, a) is followed by one of q + 1 more pixels when e < r (q
  // otherwise), which ends with e - r (+ a when e < r). One division a line, none a pixel.
  const bool flat = deltaX >= deltaY;
  const int32_t major = flat ? deltaX : deltaY;
  const int32_t a = 2 * (flat ? deltaY : deltaX);
  const int32_t start = a - major;
  int32_t more = 0;  // pixels after the stretch's first
  int32_t endError = 0;
  int32_t q = 0, r = 0;
  if (a == 0) {
    more = major;
  } else {
    more = start >= 0 ? 0 : (a - 1 - start) / a;
    endError = start + a * more;
    q = (2 * major - a) / a;
    r = (2 * major - a) % a;
  }
  int32_t x = x0;
  int32_t y = y0;
  for (int32_t done = 0;;) {
    const int32_t last = done + more < major ? done + more : major;  // the stretch's last step
    if (flat) {
      const int32_t end = x + (last - done);
      if (y >= 0 && y < height) {
        const int32_t first = x < 0 ? 0 : x;
        const int32_t cut = end >= width ? width - 1 : end;
        if (first <= cut) sink.Run(y, first, cut);
      }
      x = end + 1;
      y += stepY;
    } else {
      for (int32_t step = done; step <= last; ++step, y += stepY)
        if (x >= 0 && x < width && y >= 0 && y < height) sink.Pixel(x, y);
      ++x;
    }
    if (last == major) return;
    done = last + 1;
    const bool longer = endError < r;
    more = q + (longer ? 1 : 0);
    endError = endError - r + (longer ? a : 0);
  }
}

}  // namespace beeldorama
