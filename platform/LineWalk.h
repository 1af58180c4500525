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
  int32_t x = x0;
  int32_t y = y0;
  if (deltaX >= deltaY) {
    int32_t error = 2 * deltaY - deltaX;
    int32_t runStart = x;
    for (int32_t step = 0;; ++step) {
      const bool last = step == deltaX;
      const bool rowEnds = last || error >= 0;
      if (rowEnds && y >= 0 && y < height) {
        const int32_t first = runStart < 0 ? 0 : runStart;
        const int32_t end = x >= width ? width - 1 : x;
        if (first <= end) sink.Run(y, first, end);
      }
      if (last) return;
      if (error >= 0) {
        y += stepY;
        error += 2 * deltaY - 2 * deltaX;
      } else {
        error += 2 * deltaY;
      }
      ++x;
      if (rowEnds) runStart = x;
    }
  }
  int32_t error = 2 * deltaX - deltaY;
  for (int32_t step = 0;; ++step) {
    if (x >= 0 && x < width && y >= 0 && y < height) sink.Pixel(x, y);
    if (step == deltaY) return;
    if (error >= 0) {
      ++x;
      error += 2 * deltaX - 2 * deltaY;
    } else {
      error += 2 * deltaX;
    }
    y += stepY;
  }
}

}  // namespace beeldorama
