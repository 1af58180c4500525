// The video memory of a real PC for the memory test: the EGA's and VGA's planes through the
// sequencer's map mask and the graphics controller's read map, the Hercules card's two pages
// through its configuration switch, the rest as the BIOS maps it.
#pragma once

#include "dos/machine/DosMachine.h"
#include "memtest/TestLayouts.h"
#include "memtest/VideoRam.h"

namespace beeldorama::dos {

class DosVideoRam final : public memtest::VideoRam {
public:
  DosVideoRam(DosMachine& machine, const memtest::TestLayout& layout) : machine_(machine), layout_(layout) {}

  memtest::VideoRamShape Shape() override { return layout_.Shape; }
  void Open() override;
  void SelectUnit(uint8_t unit) override;
  memtest::MarchStop RunPass(const memtest::MarchPass& pass) override;
  bool StopRequested() override;
  void Close() override;

private:
  DosMachine& machine_;
  memtest::TestLayout layout_;
  uint16_t segment_ = 0;
};

}  // namespace beeldorama::dos
