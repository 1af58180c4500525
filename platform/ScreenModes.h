// The program's screen modes: what each shows and on which displays a switch to it is accepted.
#pragma once

#include "platform/DisplayClass.h"
#include "platform/Machine.h"
#include "platform/Types.h"

namespace beeldorama {

struct ScreenMode {
  int16_t Number;  // the program's mode number
  bool Graphics;
  uint16_t Width;  // pixels; 0 in the text mode
  uint16_t Height;
  uint8_t Columns;  // text grid
  uint8_t Rows;
  uint8_t ColourMask;   // drawing colours are ANDed with it
  PcVideoMode PcMode;   // the BIOS mode set; mode 0 depends on the display, mode 3 is no BIOS mode
  uint16_t AcceptedOn;  // ClassBit of every display that accepts the switch
};

inline constexpr uint16_t kColourGraphics = ClassBit(DisplayClass::Cga) | ClassBit(DisplayClass::Mcga) |
                                            ClassBit(DisplayClass::Ega) | ClassBit(DisplayClass::Vga);
inline constexpr uint16_t kEgaColour = ClassBit(DisplayClass::Ega) | ClassBit(DisplayClass::Vga);
inline constexpr uint16_t kEgaMono = ClassBit(DisplayClass::EgaMono) | ClassBit(DisplayClass::VgaMono);
inline constexpr uint16_t kVgaOrMcga = ClassBit(DisplayClass::Vga) | ClassBit(DisplayClass::Mcga);
inline constexpr uint16_t kVgaOnly = ClassBit(DisplayClass::Vga);
inline constexpr uint16_t kAllDisplays = 0xFF;

// Modes 2 and 3 also follow the Hercules rule in DisplayService.
// clang-format off
inline constexpr ScreenMode kScreenModes[] = {
    // Number  Graphics  Width  Height  Columns  Rows  ColourMask  PcMode                       AcceptedOn
    {       0, false,        0,      0,      80,   25,         15, PcVideoMode::Text80,         kAllDisplays},
    {       1, true,       320,    200,      40,   25,          3, PcVideoMode::Cga320Grey,     kColourGraphics},
    {       2, true,       640,    200,      80,   25,          1, PcVideoMode::Cga640,         kColourGraphics},
    {       3, true,       720,    348,      80,   25,          1, PcVideoMode::Mono80,         0},
    {       7, true,       320,    200,      40,   25,         15, PcVideoMode::Ega320,         kEgaColour},
    {       8, true,       640,    200,      80,   25,         15, PcVideoMode::Ega640x200,     kEgaColour},
    {       9, true,       640,    350,      80,   25,         15, PcVideoMode::Ega640x350,     kEgaColour},
    {      10, true,       640,    350,      80,   25,         15, PcVideoMode::EgaMono640x350, kEgaMono},
    {      11, true,       640,    480,      80,   30,          1, PcVideoMode::Vga640x480Mono, kVgaOrMcga},
    {      12, true,       640,    480,      80,   30,         15, PcVideoMode::Vga640x480,     kVgaOnly},
};
// clang-format on

inline constexpr int16_t kHerculesMode = 3;
// The CGA's 640 x 200 mode, which a Hercules card also takes, onto its own page.
inline constexpr int16_t kCga640Mode = 2;

// Null for a mode number the program does not know (4 to 6, above 12, below 0).
const ScreenMode* FindScreenMode(int16_t number);

// The mask drawing colours are ANDed with on a display: mode 9 on a 64 KB EGA has four colours.
uint8_t ColourMaskOn(const ScreenMode& mode, bool ega64k);
// Pixels of mode 10, and of mode 9 on a 64 KB EGA, hold only the values 0 to 3.
bool HasTwoBitPixels(const ScreenMode& mode, bool ega64k);

}  // namespace beeldorama
