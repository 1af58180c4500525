// How the memory test lays out each kind of adapter: its units, the mode that shows them and
// where that mode's top rows lie, as every machine finds the adapter.
#pragma once

#include "memtest/VideoRam.h"
#include "platform/DisplayClass.h"
#include "platform/Machine.h"

namespace beeldorama::memtest {

struct TestLayout {
  VideoRamShape Shape;
  PcVideoMode Mode;       // the mode set while testing
  bool HerculesGraphics;  // and the Hercules graphics page shown
  PcVideoMode TextMode;   // the text mode the result is shown in
};

// egaMemoryCode as INT 10h AH=12h BL=10h answers it (0 = 64 KB ... 3 = 256 KB), for the EGA and VGA.
TestLayout LayoutFor(DisplayClass displayClass, uint8_t egaMemoryCode);

}  // namespace beeldorama::memtest
