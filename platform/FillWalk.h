// The flood fill's walk over its runs, for every machine that runs it in C++: the same steps
// whatever finds the runs and paints them, so every machine fills in the same order and stops at
// the same run when its stack is full.
//
// A pixel is free while it is not of the border colour and the fill has not painted it. The rows
// give:
//   int16_t NextFree(int16_t y, int16_t x, int16_t last)  the first free pixel of row y from x to
//                                                         last, or last + 1 when there is none;
//   int16_t FreeLeft(int16_t y, int16_t x), FreeRight(int16_t y, int16_t x)
//                                                         the ends of the free run through x;
//   void Paint(int16_t y, int16_t left, int16_t right)    the run painted and no longer free;
//   kSkipsParents (a constant)                            whether the walk keeps, beside each run,
//                                                         the run it was found from (Parents).
// A painted run reaches from border to border, so a free run never touches one.
#pragma once

#include "platform/Machine.h"

namespace beeldorama::fill {

// Rows as a bitmap of the pixels that are not free, laid out as Machine::MatchPixelRow lays out a
// row: pixel x is bit 7 - x % 8 of byte x / 8. Where the first set bit of a non-zero byte lies,
// counted from bit 7; and the last.
inline int16_t FirstSet(uint8_t bits) { return static_cast<int16_t>(__builtin_clz(bits) - 24); }
inline int16_t LastSet(uint8_t bits) { return static_cast<int16_t>(7 - __builtin_ctz(bits)); }

// The first free pixel from x to last, or last + 1 when there is none: a byte at a time.
inline int16_t NextFree(const uint8_t* row, int16_t x, int16_t last) {
  while (x <= last) {
    const uint8_t free = static_cast<uint8_t>(~row[x >> 3] & (0xFFu >> (x & 7)));
    if (free != 0) {
      x = static_cast<int16_t>((x & ~7) + FirstSet(free));
      return x <= last ? x : static_cast<int16_t>(last + 1);
    }
    x = static_cast<int16_t>((x | 7) + 1);
  }
  return static_cast<int16_t>(last + 1);
}

// The run of free pixels through the free pixel x, from its first to its last.
inline int16_t FreeLeft(const uint8_t* row, int16_t x) {
  for (int16_t at = static_cast<int16_t>(x - 1); at >= 0; at = static_cast<int16_t>((at & ~7) - 1)) {
    const uint8_t blocked = static_cast<uint8_t>(row[at >> 3] & (0xFF00u >> ((at & 7) + 1)));
    if (blocked != 0) return static_cast<int16_t>((at & ~7) + LastSet(blocked) + 1);
  }
  return 0;
}

inline int16_t FreeRight(const uint8_t* row, int16_t x, int16_t width) {
  for (int16_t at = static_cast<int16_t>(x + 1); at < width; at = static_cast<int16_t>((at | 7) + 1)) {
    const uint8_t blocked = static_cast<uint8_t>(row[at >> 3] & (0xFFu >> (at & 7)));
    if (blocked != 0) {
      const int16_t end = static_cast<int16_t>((at & ~7) + FirstSet(blocked));
      return static_cast<int16_t>((end < width ? end : width) - 1);
    }
  }
  return static_cast<int16_t>(width - 1);
}

inline void MarkRun(uint8_t* row, int16_t left, int16_t right) {
  const int16_t first = static_cast<int16_t>(left >> 3);
  const int16_t last = static_cast<int16_t>(right >> 3);
  const uint8_t firstMask = static_cast<uint8_t>(0xFFu >> (left & 7));
  const uint8_t lastMask = static_cast<uint8_t>(0xFF00u >> ((right & 7) + 1));
  if (first == last) {
    row[first] = static_cast<uint8_t>(row[first] | (firstMask & lastMask));
    return;
  }
  row[first] = static_cast<uint8_t>(row[first] | firstMask);
  for (int16_t i = static_cast<int16_t>(first + 1); i < last; ++i) row[i] = 0xFF;
  row[last] = static_cast<uint8_t>(row[last] | lastMask);
}

// The walk's own copy of the stack's state: kept apart from the bytes the rows write, which the
// compiler would otherwise have to assume every store there might change.
struct FillState {
  int16_t* Runs;
  // Beside each run kept, where the rows skip parents: the run it was found from (row, first,
  // last; first > last for none). That run is painted, so the walk need not search it again. Left
  // out where room and code are dear (the real PC's display service).
  int16_t* Parents;
  int16_t Pending, Capacity, Top, Bottom;
  bool Full;
};

// Paints the free run through x of row y, found from the run of row parentY from parentLeft to
// parentRight, and keeps it on the stack; Full when there is no room.
template <typename Rows>
int16_t PaintAndKeep(FillState& state, Rows& rows, int16_t y, int16_t x, int16_t parentY, int16_t parentLeft,
                     int16_t parentRight) {
  const int16_t left = rows.FreeLeft(y, x);
  const int16_t right = rows.FreeRight(y, x);
  rows.Paint(y, left, right);
  if (state.Pending >= state.Capacity) {
    state.Full = true;
    return right;
  }
  if constexpr (Rows::kSkipsParents) {
    int16_t* parent = state.Parents + 3 * state.Pending;
    parent[0] = parentY;
    parent[1] = parentLeft;
    parent[2] = parentRight;
  }
  int16_t* kept = state.Runs + 3 * state.Pending++;
  kept[0] = y;
  kept[1] = left;
  kept[2] = right;
  return right;
}

// Every free run of row y with a pixel from first to last, from the left.
template <typename Rows>
void SearchRow(FillState& state, Rows& rows, int16_t y, int16_t first, int16_t last, const int16_t* from) {
  for (int16_t x = rows.NextFree(y, first, last); x <= last && !state.Full;
       x = rows.NextFree(y, static_cast<int16_t>(x + 1), last))
    x = PaintAndKeep(state, rows, y, x, from[0], from[1], from[2]);
}

// From the runs pending to the end or to a full stack: the last run kept is searched first, the
// row above it before the row below, each from the left.
template <typename Rows>
void WalkFill(FillState& state, Rows& rows, int16_t height) {
  while (state.Pending > 0 && !state.Full) {
    const int16_t slot = --state.Pending;
    const int16_t run[3] = {state.Runs[3 * slot], state.Runs[3 * slot + 1], state.Runs[3 * slot + 2]};
    // Read before the runs found here take the slot.
    int16_t parentY = -1, parentLeft = 1, parentRight = 0;
    if constexpr (Rows::kSkipsParents) {
      parentY = state.Parents[3 * slot];
      parentLeft = state.Parents[3 * slot + 1];
      parentRight = state.Parents[3 * slot + 2];
    }
    for (int16_t rowStep = -1; rowStep <= 1 && !state.Full; rowStep = static_cast<int16_t>(rowStep + 2)) {
      const int16_t y = static_cast<int16_t>(run[0] + rowStep);
      if (y < 0 || y >= height) continue;
      if (y < state.Top) state.Top = y;
      if (y > state.Bottom) state.Bottom = y;
      if (!Rows::kSkipsParents || y != parentY || parentLeft > parentRight) {
        SearchRow(state, rows, y, run[1], run[2], run);
        continue;
      }
      // The parent's pixels are all painted: only what lies either side of them.
      SearchRow(state, rows, y, run[1], parentLeft <= run[2] ? static_cast<int16_t>(parentLeft - 1) : run[2], run);
      if (parentRight < run[2] && !state.Full)
        SearchRow(state, rows, y, parentRight >= run[1] ? static_cast<int16_t>(parentRight + 1) : run[1], run[2], run);
    }
  }
}

template <typename Rows>
void WalkFill(FillRows& fill, Rows& rows, int16_t height, int16_t* parents = nullptr) {
  FillState state{fill.Runs, parents, fill.Pending, fill.Capacity, fill.Top, fill.Bottom, fill.Full};
  WalkFill(state, rows, height);
  fill.Pending = state.Pending;
  fill.Top = state.Top;
  fill.Bottom = state.Bottom;
  fill.Full = state.Full;
}

}  // namespace beeldorama::fill
