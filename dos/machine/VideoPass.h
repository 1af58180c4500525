// One march element over video memory in assembly (VideoPass.S): on a 386SX the memory test is
// these loops, four to five instructions a byte, string instructions where a pass only writes or
// only reads.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace beeldorama::dos {

inline constexpr uint8_t kPassRead = 1;
inline constexpr uint8_t kPassWrite = 2;
inline constexpr uint8_t kPassDown = 4;

// The pass, set before each call; Differs, Done and Found come back.
struct VideoPass {
  uint16_t Segment;
  uint16_t Offset;  // the lowest byte of the pass
  uint16_t Count;   // 1 or more
  uint8_t Expect;
  uint8_t Store;
  uint8_t Flags;    // kPassRead, kPassWrite, kPassDown
  uint8_t Differs;  // a read differed: the pass stopped after that byte
  uint16_t Mask;    // offset in the data segment of a byte per byte of the pass, XORed in; 0: none
  uint16_t Done;    // bytes handled before the one that differed, counted in the pass's direction
  uint8_t Found;    // what that byte read
};
static_assert(offsetof(VideoPass, Segment) == 0 && offsetof(VideoPass, Offset) == 2 &&
              offsetof(VideoPass, Count) == 4 && offsetof(VideoPass, Expect) == 6 && offsetof(VideoPass, Store) == 7 &&
              offsetof(VideoPass, Flags) == 8 && offsetof(VideoPass, Differs) == 9 && offsetof(VideoPass, Mask) == 10 &&
              offsetof(VideoPass, Done) == 12 && offsetof(VideoPass, Found) == 14);

extern "C" {
extern VideoPass videoPass;
void VideoPassRun();
}

}  // namespace beeldorama::dos
