/*
 * Gives the memory test raw access to one display layout's memory. Open sets the mode, overrides
 * the registers that stand between a byte written and the memory, and picks a segment; SelectUnit
 * then switches to one plane or Hercules page, and RunPass runs a march over it. Passes use the
 * segment and unit chosen last, so Open comes first and Close, which returns to the text mode,
 * last.
 */
#include "dos/machine/DosVideoRam.h"

#include "dos/machine/Bios.h"
#include "dos/machine/Hardware.h"
#include "dos/machine/VideoPass.h"

namespace beeldorama::dos {

VideoPass videoPass;

namespace {

// Memory mode: more than 64 KB, planes apart (no odd/even, no chain 4). Miscellaneous: graphics
// at A000h for 64 KB. As modes 0Dh, 10h and 12h set them; mode 0Fh chains planes.
constexpr uint8_t kPlanesApart = 0x06;
constexpr uint8_t kGraphicsAtA000 = 0x05;
constexpr uint8_t kAllPlanes = 0x0F;

constexpr uint16_t kPlanesSegment = 0xA000;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint8_t kEscCharacter = 0x1B;

void SetRegister(uint16_t index, uint8_t reg, uint8_t value) {
  // The low byte goes to the index port and the high byte to the next port: map mask (2) with
  // value 4 is written as 0402h.
  OutWord(index, static_cast<uint16_t>(value << 8 | reg));
}

bool Planar(const memtest::TestLayout& layout) { return layout.Shape.Kind == memtest::UnitKind::Plane; }

}  // namespace

void DosVideoRam::Open() {
  // The mode set comes first because it reloads the card's registers and would undo the settings
  // below.
  machine_.SetVideoMode(layout_.Mode);
  if (layout_.HerculesGraphics) {
    // As the program's own switch to the page, with page 1 mapped too.
    machine_.OutPort(Port::HerculesConfig, kHerculesConfigAllowGraphics | kHerculesConfigPageOne);
    // Video stays off until the CRTC holds the whole table, so no half-set timing is displayed.
    machine_.OutPort(Port::MonoModeControl, kHerculesModeGraphics);
    for (uint8_t index = 0; index < sizeof kHerculesGraphicsCrtc; ++index) {
      machine_.OutPort(Port::MonoCrtcIndex, index);
      machine_.OutPort(Port::MonoCrtcData, kHerculesGraphicsCrtc[index]);
    }
    machine_.OutPort(Port::MonoModeControl, kHerculesModeGraphics | kHerculesModeVideoOn);
  }
  if (Planar(layout_)) {
    SetRegister(kSequencerIndex, kMemoryMode, kPlanesApart);
    SetRegister(kGraphicsIndex, kGraphicsMiscellaneous, kGraphicsAtA000);
    // Write mode 0 without set/reset or rotation, and with a full bit mask, stores each byte
    // unchanged; read mode 0 returns one plane's byte.
    SetRegister(kGraphicsIndex, kGraphicsMode, 0);
    SetRegister(kGraphicsIndex, kSetReset, 0);
    SetRegister(kGraphicsIndex, kEnableSetReset, 0);
    SetRegister(kGraphicsIndex, kDataRotate, 0);
    SetRegister(kGraphicsIndex, kBitMask, 0xFF);
  }
  switch (layout_.Shape.Kind) {
    case memtest::UnitKind::Plane:
      segment_ = kPlanesSegment;
      break;
    case memtest::UnitKind::Page:
      segment_ = kMonoSegment;
      break;
    case memtest::UnitKind::Whole:
      segment_ = layout_.Mode == PcVideoMode::Mono80   ? kMonoSegment
                 : layout_.Mode == PcVideoMode::Cga640 ? kColourSegment
                                                       : kPlanesSegment;
      break;
  }
}

void DosVideoRam::SelectUnit(uint8_t unit) {
  if (Planar(layout_)) {
    // Writes take a bit mask but reads a plane number: unit 2 needs 04h here and 2 below. Both
    // must name the same plane.
    SetRegister(kSequencerIndex, kMapMask, static_cast<uint8_t>(1u << unit));
    SetRegister(kGraphicsIndex, kReadMapSelect, unit);
  } else if (layout_.HerculesGraphics) {
    segment_ = unit == 0 ? kMonoSegment : kColourSegment;
    machine_.OutPort(Port::MonoModeControl, static_cast<uint8_t>(kHerculesModeGraphics | kHerculesModeVideoOn |
                                                                 (unit != 0 ? kHerculesModeShowPageOne : 0)));
  }
}

memtest::MarchStop DosVideoRam::RunPass(const memtest::MarchPass& pass) {
  // VideoPassRun takes no arguments: the pass goes in, and its result comes back, through this one
  // shared structure.
  VideoPass& run = videoPass;
  run.Segment = segment_;
  run.Offset = static_cast<uint16_t>(pass.Offset);
  run.Count = static_cast<uint16_t>(pass.Count);
  run.Expect = pass.Expect;
  run.Store = pass.Store;
  run.Flags =
      static_cast<uint8_t>((pass.Read ? kPassRead : 0) | (pass.Write ? kPassWrite : 0) | (pass.Down ? kPassDown : 0));
  // The data segment's offsets are the addresses' low words.
  run.Mask = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pass.Mask));
  if (run.Count == 0) return {0, false, 0};
  VideoPassRun();
  return {run.Done, run.Differs != 0, run.Found};
}

bool DosVideoRam::StopRequested() {
  bool stop = false;
  // Empties the keyboard buffer, so an Esc behind other keys still counts; the other keys are
  // dropped.
  while (machine_.KeystrokeWaiting())
    if (machine_.ReadKeystroke().Character == kEscCharacter) stop = true;
  return stop;
}

void DosVideoRam::Close() {
  if (Planar(layout_)) {
    SetRegister(kSequencerIndex, kMapMask, kAllPlanes);
    SetRegister(kGraphicsIndex, kReadMapSelect, 0);
  }
  if (layout_.HerculesGraphics) {
    // Leaves graphics and page 1 before the switch below withdraws them.
    machine_.OutPort(Port::MonoModeControl, kHerculesModeVideoOn);
    // The switch is write-only: it goes back to what a cold start leaves, both bits clear.
    machine_.OutPort(Port::HerculesConfig, 0);
  }
  machine_.SetVideoMode(layout_.TextMode);
}

}  // namespace beeldorama::dos
