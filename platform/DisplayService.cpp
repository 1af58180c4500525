#include "platform/DisplayService.h"

namespace beeldorama {
namespace {

constexpr uint16_t kHerculesWidth = 720;
constexpr uint16_t kHerculesHeight = 348;
// The CGA shows snow when text memory is written outside a retrace; a bounded wait is enough.
constexpr int16_t kRetraceWaitReads = 256;

bool ShownOnHerculesPage(const ScreenMode& mode) { return mode.Number == kHerculesMode || mode.Number == kCga640Mode; }

bool IsTextMode(PcVideoMode mode) {
  return mode == PcVideoMode::Text40 || mode == PcVideoMode::Text40Colour || mode == PcVideoMode::Text80 ||
         mode == PcVideoMode::Text80Colour || mode == PcVideoMode::Mono80;
}

}  // namespace

DisplayService::DisplayService(Machine& machine, FailureReporter& failures, const Display& display)
    : machine_(machine), failures_(failures), display_(display), mode_(FindScreenMode(0)) {
  const PcVideoMode start = machine_.VideoMode();
  startedInText_ = IsTextMode(start);
  columns_ = (start == PcVideoMode::Text40 || start == PcVideoMode::Text40Colour) ? 40 : 80;
}

uint8_t DisplayService::ColourMask() const { return ColourMaskOn(*mode_, display_.Ega64k); }

bool DisplayService::Accepts(const ScreenMode& mode) const {
  if (ShownOnHerculesPage(mode) && IsMono(display_.Class))
    return display_.Class == DisplayClass::Hercules && (mode_->Number == 0 || herculesScreen_);
  return (mode.AcceptedOn & ClassBit(display_.Class)) != 0;
}

void DisplayService::SetScreenMode(int16_t mode) {
  const ScreenMode* target = FindScreenMode(mode);
  if (target == nullptr || !Accepts(*target)) {
    failures_.Report("SetScreenMode", kRefused);
    return;
  }
  if (target == mode_ && startedInText_) return;
  SwitchTo(*target);
}

void DisplayService::SwitchTo(const ScreenMode& mode) {
  const bool toHercules = mode.Number != 0 && IsMono(display_.Class) && display_.Class == DisplayClass::Hercules &&
                          ShownOnHerculesPage(mode);
  if (toHercules) {
    SwitchToHercules();
    columns_ = mode.Columns;
  } else {
    if (herculesScreen_) machine_.OutPort(Port::HerculesConfig, 0);
    herculesScreen_ = false;
    PcVideoMode pcMode = mode.PcMode;
    if (mode.Number == 0) {
      if (IsMono(display_.Class))
        pcMode = PcVideoMode::Mono80;
      else
        pcMode = columns_ == 40 ? PcVideoMode::Text40 : PcVideoMode::Text80;
    }
    machine_.SetVideoMode(pcMode);
    // A BIOS may keep the old mode without a word (an EGA set for a 200-line monitor keeps out
    // the 350-line modes); only its own answer tells whether the switch took.
    if (machine_.VideoMode() != pcMode) {
      failures_.Report("SetScreenMode", kRefused);
      return;
    }
    columns_ = mode.Number == 0 ? (pcMode == PcVideoMode::Text40 ? 40 : 80) : mode.Columns;
  }
  mode_ = &mode;
  startedInText_ = true;
  attribute_ = 0x07;
  row_ = 1;
  column_ = 1;
  window_ = Window{};
  drawingColour_ = ColourMask();
  machine_.SetCursorPosition(0, 0);
  HideCursor();
}

// The BIOS knows no Hercules graphics: the card is programmed through its own registers.
void DisplayService::SwitchToHercules() {
  machine_.OutPort(Port::HerculesConfig, kHerculesConfigAllowGraphics);
  machine_.OutPort(Port::MonoModeControl, kHerculesModeGraphics);
  for (uint8_t index = 0; index < sizeof kHerculesGraphicsCrtc; ++index) {
    machine_.OutPort(Port::MonoCrtcIndex, index);
    machine_.OutPort(Port::MonoCrtcData, kHerculesGraphicsCrtc[index]);
  }
  herculesScreen_ = true;
  ClearHerculesPage();
  machine_.OutPort(Port::MonoModeControl, kHerculesModeGraphics | kHerculesModeVideoOn);
}

void DisplayService::ClearHerculesPage() {
  for (uint16_t y = 0; y < kHerculesHeight; ++y) machine_.FillPixelRun(y, 0, kHerculesWidth - 1, 0);
}

void DisplayService::HideCursor() { machine_.SetCursorShape(kCursorOffStartLine, 0); }

void DisplayService::ClearScreen() {
  if (herculesScreen_) {
    ClearHerculesPage();
  } else {
    const uint8_t blank = mode_->Graphics ? 0 : attribute_;
    machine_.ScrollUp(0, static_cast<uint8_t>(Rows() - 1), 0, blank);
  }
  row_ = 1;
  column_ = 1;
  machine_.SetCursorPosition(0, 0);
}

void DisplayService::SetTextColours(int16_t foreground, int16_t background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    failures_.Report("SetTextColours", kRefused);
    return;
  }
  // Bit 7 is blink; a background of 8 to 15 only repeats 0 to 7.
  attribute_ = static_cast<uint8_t>((foreground & 15) | (foreground >= 16 ? 0x80 : 0) | ((background & 7) << 4));
}

void DisplayService::PlaceCursor(int16_t row, int16_t column) {
  if (row < 1 || row > Rows() || column < 1 || column > columns_) {
    failures_.Report("PlaceCursor", kRefused);
    return;
  }
  row_ = row;
  column_ = column;
  machine_.SetCursorPosition(static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
  HideCursor();
}

void DisplayService::WriteText(TextView text) {
  const int16_t rest = static_cast<int16_t>(columns_ - column_ + 1);
  if (text.Length() > rest && text.Length() <= columns_) EndLine();
  for (int16_t i = 0; i < text.Length(); ++i) {
    // A wrap by the last column waits for the next byte, so a full last row does not scroll.
    if (column_ > columns_) EndLine();
    PutCharacter(text[i]);
    ++column_;
  }
}

void DisplayService::EndLine() {
  column_ = 1;
  const int16_t lastScrolled = static_cast<int16_t>(Rows() - 1);
  if (row_ < lastScrolled) {
    ++row_;
    return;
  }
  // The bottom row lies outside the scrolled area, as on the runtime's console.
  const uint8_t blank = mode_->Graphics ? 0 : attribute_;
  machine_.ScrollUp(0, static_cast<uint8_t>(lastScrolled - 1), 1, blank);
  row_ = lastScrolled;
}

void DisplayService::PutCharacter(uint8_t character) {
  if (display_.CgaSnowCheck && display_.Class == DisplayClass::Cga && !mode_->Graphics) WaitForRetrace();
  const uint8_t colour = mode_->Graphics ? drawingColour_ : attribute_;
  machine_.WriteCell(static_cast<uint8_t>(row_ - 1), static_cast<uint8_t>(column_ - 1), {character, colour});
}

void DisplayService::WaitForRetrace() {
  for (int16_t read = 0; read < kRetraceWaitReads; ++read)
    if ((machine_.InPort(Port::ColourStatus) & kColourStatusHorizontalRetraceBit) != 0) return;
}

}  // namespace beeldorama
