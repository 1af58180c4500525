#include "dos/VideoRows.h"

#include "dos/Bios.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint8_t kReadMapSelect = 4;
constexpr uint8_t kMostPlanes = 4;
constexpr uint16_t kMostPlaneBytes = 80;
constexpr uint16_t kBankBytes = 0x2000;

// A byte times these holds copies of itself that do not overlap, so that each group of its bits
// lands in a byte of its own: two bits a pixel, pixel k's pair in bits 6 and 7 of byte k; one bit a
// pixel, pixel k (of the first four) in bit 7 of byte k and pixel 4 + k in bit 3.
constexpr uint32_t kSpreadPairs = 1u | 1u << 10 | 1u << 20 | 1u << 30;
constexpr uint32_t kSpreadBits = 1u | 1u << 9 | 1u << 18 | 1u << 27;
constexpr uint32_t kLowBits = 0x01010101;
constexpr uint32_t kLowPairs = 0x03030303;

// Each plane's nibble as four pixels (the nibble's top bit the first), the plane's bit in each;
// built at the first plane row, as the data segment has no room to spare in the file.
uint32_t planeNibbles[kMostPlanes][16];
uint8_t planeRows[kMostPlanes][kMostPlaneBytes];

void BuildPlaneNibbles() {
  for (uint8_t plane = 0; plane < kMostPlanes; ++plane)
    for (uint8_t nibble = 0; nibble < 16; ++nibble) {
      uint32_t pixels = 0;
      for (uint8_t k = 0; k < 4; ++k)
        if (nibble & (8 >> k)) pixels |= uint32_t{1} << (8 * k + plane);
      planeNibbles[plane][nibble] = pixels;
    }
}

inline void Store(uint8_t* at, uint32_t pixels) { __builtin_memcpy(at, &pixels, sizeof pixels); }

// count dwords from FS:offset into the data segment (ES is the compiler's, the same as DS).
inline void CopyDwords(uint16_t offset, uint8_t* to, uint16_t count) {
  asm volatile("cld\n\trep movsl %%fs:(%%si), %%es:(%%di)"
               : "+S"(offset), "+D"(to), "+c"(count)
               :
               : "memory");
}

// The multiplication as one instruction: GCC's code for the 386 would shift and add instead.
inline uint32_t Times(uint32_t value, uint32_t factor) {
  asm("imull %2, %0, %0" : "=r"(value) : "0"(value), "i"(factor));
  return value;
}

// A plane's byte: the table of the plane for each nibble, OR-ed into the four pixels.
#define BEELD_PLANE(plane, op)                                     \
  "movzbl " #plane "*%c[stride](%[from]), %%ebx\n\t"              \
  "movl %%ebx, %%ecx\n\t"                                          \
  "shrl $4, %%ebx\n\t"                                             \
  "andl $15, %%ecx\n\t" op " %c[table]+" #plane "*64(,%%ebx,4), %%eax\n\t" op \
  " %c[table]+" #plane "*64(,%%ecx,4), %%edx\n\t"

// Eight pixels from the four planes' bytes at each place of the row.
void CombineFourPlanes(uint8_t* values, uint16_t bytes) {
  const uint8_t* from = planeRows[0];
  const uint8_t* const end = from + bytes;
  asm volatile("1:\n\t" BEELD_PLANE(0, "movl") BEELD_PLANE(1, "orl") BEELD_PLANE(2, "orl") BEELD_PLANE(3, "orl")
               "movl %%eax, (%[to])\n\t"
               "movl %%edx, 4(%[to])\n\t"
               "addl $8, %[to]\n\t"
               "incl %[from]\n\t"
               "cmpl %[end], %[from]\n\t"
               "jne 1b"
               : [from] "+r"(from), [to] "+r"(values)
               : [end] "m"(end), [table] "i"(planeNibbles), [stride] "i"(kMostPlaneBytes)
               : "eax", "ebx", "ecx", "edx", "memory", "cc");
}
#undef BEELD_PLANE

void ReadOneBit(uint16_t row, uint16_t bytes, uint8_t* values) {
  for (uint16_t i = 0; i < bytes; ++i) {
    const uint32_t spread = Times(FarByte(static_cast<uint16_t>(row + i)), kSpreadBits);
    Store(values + i * 8, spread >> 7 & kLowBits);
    Store(values + i * 8 + 4, spread >> 3 & kLowBits);
  }
}

void ReadPlanes(const VideoLayout& layout, uint16_t row, uint8_t* values) {
  const uint16_t bytes = layout.BytesPerRow;
  // One plane (the VGA's 640 x 480 in two colours) reads as one bit a pixel.
  if (layout.Planes == 1) {
    OutWord(kGraphicsIndex, kReadMapSelect);
    ReadOneBit(row, bytes, values);
    return;
  }
  if (planeNibbles[0][8] == 0) BuildPlaneNibbles();
  // Planes the layout does not read back count as clear.
  for (uint8_t plane = 0; plane < kMostPlanes; ++plane) {
    if (plane >= layout.Planes) {
      for (uint16_t i = 0; i < bytes; ++i) planeRows[plane][i] = 0;
      continue;
    }
    OutWord(kGraphicsIndex, static_cast<uint16_t>(plane << 8 | kReadMapSelect));
    CopyDwords(row, planeRows[plane], static_cast<uint16_t>(bytes / 4));
  }
  CombineFourPlanes(values, bytes);
}

// Fletcher's two sums over count dwords from FS:offset.
inline void SumDwords(uint16_t offset, uint16_t count, uint32_t& first, uint32_t& second) {
  if (count == 0) return;
  uint32_t dword;
  asm volatile("cld\n1:\n\tlodsl %%fs:(%%si), %%eax\n\taddl %%eax, %0\n\taddl %0, %1\n\tloop 1b"
               : "+r"(first), "+r"(second), "+S"(offset), "+c"(count), "=a"(dword)
               :
               : "memory");
}

void SumBytes(uint16_t offset, uint16_t count, uint32_t& first, uint32_t& second) {
  SumDwords(offset, static_cast<uint16_t>(count / 4), first, second);
  for (uint16_t i = count & ~3u; i < count; ++i) {
    first += FarByte(static_cast<uint16_t>(offset + i));
    second += first;
  }
}

}  // namespace

bool ReadVideoRow(const VideoLayout& layout, uint16_t y, uint8_t* values) {
  if (layout.Kind != Layout::TwoBits && layout.Kind != Layout::OneBit && layout.Kind != Layout::Planes) return false;
  SetFarSegment(layout.Segment);
  const uint16_t row = RowOffset(layout, y);
  const uint16_t bytes = layout.BytesPerRow;
  if (layout.Kind == Layout::Planes) {
    ReadPlanes(layout, row, values);
    return true;
  }
  if (layout.Kind == Layout::TwoBits) {
    for (uint16_t i = 0; i < bytes; ++i) {
      const uint32_t spread = Times(FarByte(static_cast<uint16_t>(row + i)), kSpreadPairs);
      Store(values + i * 4, spread >> 6 & kLowPairs);
    }
    return true;
  }
  ReadOneBit(row, bytes, values);
  return true;
}

bool SumVideoMemory(const VideoLayout& layout, uint16_t textPage, uint32_t& sum) {
  uint32_t first = 0;
  uint32_t second = 0;
  SetFarSegment(layout.Segment);
  switch (layout.Kind) {
    case Layout::Text:
      SumBytes(textPage, static_cast<uint16_t>(layout.Columns * layout.Rows * 2), first, second);
      break;
    case Layout::Planes:
      for (uint8_t plane = 0; plane < layout.Planes; ++plane) {
        OutWord(kGraphicsIndex, static_cast<uint16_t>(plane << 8 | kReadMapSelect));
        SumBytes(0, static_cast<uint16_t>(layout.BytesPerRow * layout.Height), first, second);
      }
      break;
    case Layout::TwoBits:
    case Layout::OneBit: {
      // Each bank holds every Banks-th row, one after another.
      const uint16_t rows = static_cast<uint16_t>((layout.Height + layout.Banks - 1) / layout.Banks);
      for (uint8_t bank = 0; bank < layout.Banks; ++bank)
        SumBytes(static_cast<uint16_t>(bank * kBankBytes), static_cast<uint16_t>(rows * layout.BytesPerRow), first,
                 second);
      break;
    }
    case Layout::Bios:
      return false;
  }
  sum = first * 16777619u ^ second;
  return true;
}

}  // namespace beeldorama::dos
