// The nine display adapters the emulated PC can carry, as one table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/DisplayClass.h"
#include "platform/Machine.h"

namespace beeldorama::pc {

enum class FontKind : uint8_t { Cga8x8, Ega8x14, Vga8x16, Mda9x14 };

struct AdapterModel {
  std::string_view Name;
  bool Mono;              // starts in PC video mode 7, else in mode 3
  uint32_t VideoModes;    // bit n: the BIOS sets PC video mode n
  bool HerculesGraphics;  // has the 720 x 348 graphics page
  bool StatusPortPulses;  // bit 7 of 3BAh follows the vertical retrace
  bool AnswersEgaQuery;   // INT 10h AH=12h BL=10h
  bool EgaMonoMonitor;
  uint8_t EgaMemoryCode;           // 0 = 64 KB ... 3 = 256 KB
  DisplayCode DisplayCombination;  // None: the BIOS does not know AX=1A00h
  FontKind TextFont;               // character generator of the text modes
  uint8_t TextCellWidth;           // 9 where the adapter widens cells to nine dots
  uint8_t TextCellHeight;
};

constexpr uint32_t ModeBits(std::initializer_list<int> modes) {
  uint32_t bits = 0;
  for (int mode : modes) bits |= 1u << mode;
  return bits;
}

// The BIOS video modes of each family.
inline constexpr uint32_t kMdaModes = ModeBits({7});
inline constexpr uint32_t kCgaModes = ModeBits({0, 1, 2, 3, 4, 5, 6});
inline constexpr uint32_t kEgaModes = kCgaModes | ModeBits({0xD, 0xE, 0x10});
inline constexpr uint32_t kEgaMonoModes = ModeBits({7, 0xF});
inline constexpr uint32_t kMcgaModes = kCgaModes | ModeBits({0x11, 0x13});
inline constexpr uint32_t kVgaModes = kEgaModes | ModeBits({0xF, 0x11, 0x12, 0x13});
inline constexpr uint32_t kVgaMonoModes = ModeBits({7, 0xF, 0x11});

// clang-format off
inline constexpr AdapterModel kAdapters[] = {
  // name      mono   video modes    herc   pulse  ega    ega    mem display                        text font          cell
  //                                 page   3BAh   query  mono       combination                                       w  h
  {"mda",      true,  kMdaModes,     false, false, false, false, 0, DisplayCode::None,             FontKind::Mda9x14, 9, 14},
  {"hercules", true,  kMdaModes,     true,  true,  false, false, 0, DisplayCode::None,             FontKind::Mda9x14, 9, 14},
  {"cga",      false, kCgaModes,     false, false, false, false, 0, DisplayCode::None,             FontKind::Cga8x8,  8,  8},
  {"ega",      false, kEgaModes,     false, false, true,  false, 3, DisplayCode::None,             FontKind::Ega8x14, 8, 14},
  {"ega64",    false, kEgaModes,     false, false, true,  false, 0, DisplayCode::None,             FontKind::Ega8x14, 8, 14},
  {"ega-mono", true,  kEgaMonoModes, false, false, true,  true,  3, DisplayCode::None,             FontKind::Mda9x14, 9, 14},
  {"mcga",     false, kMcgaModes,    false, false, false, false, 0, DisplayCode::McgaColourAnalog, FontKind::Vga8x16, 8, 16},
  {"vga",      false, kVgaModes,     false, false, true,  false, 3, DisplayCode::VgaColourAnalog,  FontKind::Vga8x16, 9, 16},
  {"vga-mono", true,  kVgaMonoModes, false, false, true,  true,  3, DisplayCode::VgaMonoAnalog,    FontKind::Vga8x16, 9, 16},
};
// clang-format on

std::optional<AdapterModel> FindAdapter(std::string_view name);
std::span<const AdapterModel> Adapters();
// The kind of display the program finds on it.
DisplayClass ClassOf(const AdapterModel& adapter);

}  // namespace beeldorama::pc
