// The scratch segment after the data segment (its size in dos/int21/Beeld.ld): the snapshots' tables,
// for which the data segment has no room. The code reaches it through GS.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

// A byte's pixels for each plane and for two bits a pixel (dos/machine/VideoRows.cpp).
inline constexpr uint16_t kScratchRowTables = 0;
inline constexpr uint16_t kScratchRowTablesBytes = 0x2400;
// The CRC's and deflate's codes (dos/encoders/PngEncoder.cpp).
inline constexpr uint16_t kScratchPngTables = kScratchRowTables + kScratchRowTablesBytes;
inline constexpr uint16_t kScratchPngTablesBytes = 0x960;
// Each pixel row's offset in the display memory, a word each (dos/machine/Raster.S).
inline constexpr uint16_t kScratchRasterRows = kScratchPngTables + kScratchPngTablesBytes;
inline constexpr uint16_t kScratchRasterRowsBytes = 480 * 2;
// As dos/int21/Beeld.ld gives it.
inline constexpr uint32_t kScratchBytes = 0x31C * 16;
static_assert(kScratchRasterRows + kScratchRasterRowsBytes <= kScratchBytes);

#if defined(__i386__)
extern "C" uint16_t scratchSegment;

// Set at start, in the code segment.
inline uint16_t ScratchSegment() {
  uint16_t segment;
  asm("movw %%cs:scratchSegment, %0" : "=r"(segment));
  return segment;
}
inline void UseScratchSegment() { asm volatile("movw %0, %%gs" : : "r"(ScratchSegment()) : "memory"); }
inline void SetScratchDword(uint16_t offset, uint32_t value) {
  asm volatile("movl %0, %%gs:(%k1)" : : "r"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}
inline void SetScratchWord(uint16_t offset, uint16_t value) {
  asm volatile("movw %0, %%gs:(%k1)" : : "r"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}
inline void SetScratchByte(uint16_t offset, uint8_t value) {
  asm volatile("movb %0, %%gs:(%k1)" : : "q"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}
#endif

}  // namespace beeldorama::dos
