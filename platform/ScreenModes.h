// The program's screen modes: what each shows and on which displays a switch to it is accepted.
#pragma once

#include "platform/BiosModes.h"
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

// A mode shows the grids of the BIOS mode it sets (mode 3 those of the Hercules page); the
// program adds its number, colours and displays.
constexpr ScreenMode OnBiosMode(int16_t number, const BiosMode& shown, uint8_t colourMask, uint16_t acceptedOn) {
  return {number,     shown.Graphics, shown.Width, shown.Height, shown.Columns,
          shown.Rows, colourMask,     shown.Mode,  acceptedOn};
}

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
    //        Number  shown                                           ColourMask  AcceptedOn
    OnBiosMode(    0, *FindBiosMode(PcVideoMode::Text80),                     15, kAllDisplays),
    OnBiosMode(    1, *FindBiosMode(PcVideoMode::Cga320Grey),                  3, kColourGraphics),
    OnBiosMode(    2, *FindBiosMode(PcVideoMode::Cga640),                      1, kColourGraphics),
    OnBiosMode(    3, kHerculesGraphicsPage,                                   1, 0),
    OnBiosMode(    7, *FindBiosMode(PcVideoMode::Ega320),                     15, kEgaColour),
    OnBiosMode(    8, *FindBiosMode(PcVideoMode::Ega640x200),                 15, kEgaColour),
    OnBiosMode(    9, *FindBiosMode(PcVideoMode::Ega640x350),                 15, kEgaColour),
    OnBiosMode(   10, *FindBiosMode(PcVideoMode::EgaMono640x350),             15, kEgaMono),
    OnBiosMode(   11, *FindBiosMode(PcVideoMode::Vga640x480Mono),              1, kVgaOrMcga),
    OnBiosMode(   12, *FindBiosMode(PcVideoMode::Vga640x480),                 15, kVgaOnly),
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
