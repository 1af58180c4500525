#include "dos/machine/VideoRows.h"

#include "dos/machine/Bios.h"
#include "dos/machine/Hardware.h"
#include "dos/runtime/Scratch.h"

namespace beeldorama::dos {
namespace {

constexpr uint8_t kMostPlanes = 4;
constexpr uint16_t kMostPlaneBytes = 80;
constexpr uint16_t kBankBytes = 0x2000;

// The tables in the scratch segment (GS while a row is read): for each plane and each byte of
// it, its eight pixels with the plane's bit (plane 0's is also the one-bit modes' table); then
// for each byte of two bits a pixel, its four pixels.
constexpr uint16_t kPlaneTableBytes = 256 * 8;
constexpr uint16_t kPairTable = kMostPlanes * kPlaneTableBytes;
static_assert(kScratchRowTables == 0 && kPairTable + 256 * 4 == kScratchRowTablesBytes);
bool tablesBuilt = false;

void BuildTables() {
  for (uint8_t plane = 0; plane < kMostPlanes; ++plane)
    for (uint16_t byte = 0; byte < 256; ++byte) {
      uint32_t first = 0;
      uint32_t second = 0;
      for (uint8_t k = 0; k < 4; ++k) {
        if (byte & (0x80 >> k)) first |= uint32_t{1} << (8 * k + plane);
        if (byte & (0x08 >> k)) second |= uint32_t{1} << (8 * k + plane);
      }
      const uint16_t at = static_cast<uint16_t>(plane * kPlaneTableBytes + byte * 8);
      SetScratchDword(at, first);
      SetScratchDword(static_cast<uint16_t>(at + 4), second);
    }
  for (uint16_t byte = 0; byte < 256; ++byte) {
    uint32_t pixels = 0;
    for (uint8_t k = 0; k < 4; ++k) pixels |= uint32_t{(byte >> (6 - 2 * k)) & 3u} << (8 * k);
    SetScratchDword(static_cast<uint16_t>(kPairTable + byte * 4), pixels);
  }
  tablesBuilt = true;
}

uint8_t planeRows[kMostPlanes][kMostPlaneBytes];

// count dwords from FS:offset into the data segment (ES is the compiler's, the same as DS).
inline void CopyDwords(uint16_t offset, uint8_t* to, uint16_t count) {
  asm volatile("cld\n\trep movsl %%fs:(%%si), %%es:(%%di)" : "+S"(offset), "+D"(to), "+c"(count) : : "memory");
}

// The loops below run from the row's end to its start, so that CX both counts and indexes (the
// upper half of ECX is zero).

// A plane's byte at the place: its pixels from the plane's table, into EAX and EDX or OR-ed in.
#define BEELD_PLANE(plane, op)                                                                                        \
  "movzbl %c[rows]+" #plane "*%c[stride]-1(%%ecx), %%ebx\n\t" op " %%gs:" #plane "*%c[table](,%%ebx,8), %%eax\n\t" op \
  " %%gs:" #plane "*%c[table]+4(,%%ebx,8), %%edx\n\t"

// Eight pixels from the four planes' bytes at each place of the row.
void CombineFourPlanes(uint8_t* values, uint16_t bytes) {
  uint32_t count = bytes;
  asm volatile("1:\n\t" BEELD_PLANE(0, "movl") BEELD_PLANE(1, "orl") BEELD_PLANE(2, "orl") BEELD_PLANE(3, "orl")
               "movl %%eax, -8(%[to],%%ecx,8)\n\t"
               "movl %%edx, -4(%[to],%%ecx,8)\n\t"
               "decw %%cx\n\t"
               "jnz 1b"
               : "+c"(count)
               : [to] "r"(values), [rows] "i"(planeRows), [stride] "i"(kMostPlaneBytes), [table] "i"(kPlaneTableBytes)
               : "eax", "ebx", "edx", "memory", "cc");
}
#undef BEELD_PLANE

// One bit a pixel, eight pixels a byte from FS:row on.
void ReadOneBit(uint16_t row, uint16_t bytes, uint8_t* values) {
  uint32_t count = bytes;
  asm volatile(
      "1:\n\t"
      "movzbl %%fs:-1(%[row],%%ecx), %%ebx\n\t"
      "movl %%gs:(,%%ebx,8), %%eax\n\t"
      "movl %%eax, -8(%[to],%%ecx,8)\n\t"
      "movl %%gs:4(,%%ebx,8), %%eax\n\t"
      "movl %%eax, -4(%[to],%%ecx,8)\n\t"
      "loop 1b"
      : "+c"(count)
      : [to] "r"(values), [row] "r"(static_cast<uint32_t>(row))
      : "eax", "ebx", "memory", "cc");
}

// Two bits a pixel, four pixels a byte.
void ReadTwoBits(uint16_t row, uint16_t bytes, uint8_t* values) {
  uint32_t count = bytes;
  asm volatile(
      "1:\n\t"
      "movzbl %%fs:-1(%[row],%%ecx), %%ebx\n\t"
      "movl %%gs:%c[table](,%%ebx,4), %%eax\n\t"
      "movl %%eax, -4(%[to],%%ecx,4)\n\t"
      "loop 1b"
      : "+c"(count)
      : [to] "r"(values), [row] "r"(static_cast<uint32_t>(row)), [table] "i"(kPairTable)
      : "eax", "ebx", "memory", "cc");
}

void ReadPlanes(const VideoLayout& layout, uint16_t row, uint8_t* values) {
  const uint16_t bytes = layout.BytesPerRow;
  // One plane (the VGA's 640 x 480 in two colours) reads as one bit a pixel.
  if (layout.Planes == 1) {
    OutWord(kGraphicsIndex, kReadMapSelect);
    ReadOneBit(row, bytes, values);
    return;
  }
  // Planes the layout does not read back count as clear.
  for (uint8_t plane = 0; plane < kMostPlanes; ++plane) {
    if (plane >= layout.Planes) {
      __builtin_memset(planeRows[plane], 0, bytes);
      continue;
    }
    OutWord(kGraphicsIndex, static_cast<uint16_t>(ReadMap(layout, plane) << 8 | kReadMapSelect));
    CopyDwords(row, planeRows[plane], static_cast<uint16_t>(bytes / 4));
  }
  CombineFourPlanes(values, bytes);
}

// Fletcher's two sums over count bytes from FS:offset, four at a time, eight a step (a count not
// a multiple of eight takes in the bytes up to the next one, which lie in the same memory).
void SumBytes(uint16_t offset, uint16_t count, uint32_t& first, uint32_t& second) {
  uint32_t steps = (count + 7u) / 8;
  asm volatile(
      "1:\n\t"
      "addl %%fs:(%%si), %0\n\t"
      "addl %0, %1\n\t"
      "addl %%fs:4(%%si), %0\n\t"
      "addl %0, %1\n\t"
      "addw $8, %%si\n\t"
      "loop 1b"
      : "+r"(first), "+r"(second), "+S"(offset), "+c"(steps)
      :
      : "memory", "cc");
}

}  // namespace

bool ReadVideoRow(const VideoLayout& layout, uint16_t y, uint8_t* values) {
  if (layout.Kind != Layout::TwoBits && layout.Kind != Layout::OneBit && !BehindGraphicsController(layout))
    return false;
  UseScratchSegment();
  if (!tablesBuilt) BuildTables();
  SetFarSegment(layout.Segment);
  const uint16_t row = RowOffset(layout, y);
  const uint16_t bytes = layout.BytesPerRow;
  if (BehindGraphicsController(layout))
    ReadPlanes(layout, row, values);
  else if (layout.Kind == Layout::TwoBits)
    ReadTwoBits(row, bytes, values);
  else
    ReadOneBit(row, bytes, values);
  return true;
}

void SumVideoMemory(const VideoLayout& layout, uint16_t textPage, uint32_t& sum) {
  uint32_t first = 0;
  uint32_t second = 0;
  SetFarSegment(layout.Segment);
  if (layout.Kind == Layout::Text) {
    SumBytes(textPage, static_cast<uint16_t>(layout.Columns * layout.Rows * 2), first, second);
  } else {
    // Every plane read back behind the graphics controller; each bank holds every Banks-th row,
    // one after another (the BIOS's 320 x 200 with 256 colours: a byte a pixel at its segment).
    const uint16_t rows = static_cast<uint16_t>((layout.Height + layout.Banks - 1) / layout.Banks);
    uint8_t plane = 0;
    do {
      if (BehindGraphicsController(layout))
        OutWord(kGraphicsIndex, static_cast<uint16_t>(ReadMap(layout, plane) << 8 | kReadMapSelect));
      for (uint8_t bank = 0; bank < layout.Banks; ++bank)
        SumBytes(static_cast<uint16_t>(bank * kBankBytes), static_cast<uint16_t>(rows * layout.BytesPerRow), first,
                 second);
    } while (++plane < layout.Planes);
  }
  sum = first * 16777619u ^ second;
}

}  // namespace beeldorama::dos
