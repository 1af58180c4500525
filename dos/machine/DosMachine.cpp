/*
 * Puts one PC behind the machine's calls: the constructor asks the BIOS what hardware and mode
 * there are, and drawing then goes through the layout selected in video_ or, where that cannot
 * serve, through INT 10h. video_.Release() comes before the video BIOS calls, and a change of mode
 * is followed by FollowMode so that the layout matches the screen. Handlers hooked into the
 * interrupt table record breaks and count timer steps, and ordinary calls notice a break through
 * StopOnBreak. Terminate is the way out: it tells the observer, undoes the hooks and the mode, and
 * ends the program.
 */
#include "dos/machine/DosMachine.h"

#include "dos/machine/Bios.h"
#include "dos/machine/Services.h"

extern "C" {
// In Start.S: the handlers, and what they keep in the code segment.
void TimerEntry();
void BreakEntry();
void CriticalErrorEntry();
uint32_t BreakWasTaken();
extern uint32_t oldTimerVector;
extern uint16_t timerChainEvery;
extern uint16_t timerChainCount;
extern uint8_t breakTaken;
void DosTimerInterrupt();
}

namespace beeldorama::dos {
namespace {

// The interrupt handler reaches the machine here: there is one PC.
DosMachine* timerMachine = nullptr;

// The programmable interval timer and the speaker gate.
constexpr uint16_t kTimerChannel0 = 0x40;
constexpr uint16_t kTimerChannel2 = 0x42;
constexpr uint16_t kTimerControl = 0x43;
constexpr uint8_t kChannel0SquareWave = 0x36;  // channel 0, low then high byte, mode 3
constexpr uint8_t kChannel2SquareWave = 0xB6;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerGateAndData = 0x03;

// A vector is four bytes, offset then segment, so interrupt 08h lies at 0020h in segment 0.
constexpr uint16_t kTimerVector = 0x08 * 4;
constexpr uint16_t kBreakVector = 0x1B * 4;
constexpr uint16_t kControlCVector = 0x23 * 4;
constexpr uint16_t kCriticalErrorVector = 0x24 * 4;

// Scan code 2Eh in the high byte and character 03h in the low one, as INT 16h returns them in AX.
constexpr uint16_t kControlCKey = 0x2E03;
// The PC and XT BIOS keep no buffer bounds: theirs is fixed at these offsets.
constexpr uint16_t kFixedKeyboardStart = 0x1E;
constexpr uint16_t kFixedKeyboardEnd = 0x3E;

uint16_t CodeSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

uint16_t CodeOffset(const void* symbol) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(symbol)); }

uint32_t FarPointer(void (*entry)()) {
  return static_cast<uint32_t>(CodeSegment()) << 16 | CodeOffset(reinterpret_cast<const void*>(entry));
}

// Leaves FS on the vector table, so a caller that reads far memory afterwards must set its own
// segment again.
void SetVector(uint16_t at, uint32_t pointer) {
  SetFarSegment(kInterruptVectorSegment);
  SetFarWord(at, static_cast<uint16_t>(pointer));
  SetFarWord(static_cast<uint16_t>(at + 2), static_cast<uint16_t>(pointer >> 16));
}

uint32_t Vector(uint16_t at) {
  SetFarSegment(kInterruptVectorSegment);
  return FarDword(at);
}

// Writes through CS, as the handlers' variables are kept in the code segment; at is taken as an
// offset there. FS is left on that segment.
void SetCodeWord(const void* at, uint16_t value) {
  SetFarSegment(CodeSegment());
  SetFarWord(CodeOffset(at), value);
}

// The control byte announces two writes to the channel, low byte first; the timer would take them
// the wrong way round in another order.
void SetChannel0Divisor(uint16_t divisor) {
  OutByte(kTimerControl, kChannel0SquareWave);
  OutByte(kTimerChannel0, static_cast<uint8_t>(divisor));
  OutByte(kTimerChannel0, static_cast<uint8_t>(divisor >> 8));
}

__attribute__((noinline)) Registers VideoCall(VideoFunction function, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0,
                                              uint16_t dx = 0) {
  Registers r;
  r.Ax = FunctionAx(function, al);
  r.Bx = bx;
  r.Cx = cx;
  r.Dx = dx;
  Interrupt0x10(r);
  return r;
}

}  // namespace

// The start mode and cursor shape are read before anything can change them, for RestorePc.
// FollowMode needs hardware_ to find a layout, so it comes after the classification.
DosMachine::DosMachine() {
  SetFarSegment(kBiosDataSegment);
  enhancedKeyboard_ = (FarByte(kBiosKeyboardFlags3) & kEnhancedKeyboardBit) != 0;
  startMode_ = VideoMode();
  startCursorShape_ = CursorShape();
  const EgaInformation ega = QueryEgaInformation();
  // Memory code 0 is the BIOS's answer for an EGA with 64 KB.
  ega64k_ = ega.Present && ega.MemoryCode == 0;
  hardware_ = ClassifyVideoHardware(ega, QueryDisplayCombination());
  FollowMode();
  timerMachine = this;
}

// Only the Ctrl+Break vector is kept for putting back: DOS itself restores 23h and 24h from the
// PSP when a program ends.
void DosMachine::HookBreaks() {
  DisableInterrupts();
  oldBreakVector_ = Vector(kBreakVector);
  SetVector(kBreakVector, FarPointer(BreakEntry));
  SetVector(kControlCVector, FarPointer(BreakEntry));
  SetVector(kCriticalErrorVector, FarPointer(CriticalErrorEntry));
  breaksHooked_ = true;
  EnableInterrupts();
}

// The handler's flag is acted on here, in ordinary program flow, where DOS and the BIOS can be
// called. While ending_ is set nothing happens, so the observer's last work is not cut short by a
// second ending.
void DosMachine::StopOnBreak() {
  if (!ending_ && BreakWasTaken() != 0) Terminate(kBreakStatus, "beeldorama: gestopt door Ctrl+Break");
}

// Any mode set through the BIOS ends the Hercules page, so the flag falls before the layout is
// chosen anew.
void DosMachine::FollowMode() {
  herculesPage_ = false;
  video_.Select(FindVideoLayout(hardware_, VideoMode()));
}

PcVideoMode DosMachine::VideoMode() {
  video_.Release();
  return static_cast<PcVideoMode>(VideoCall(VideoFunction::CurrentMode).Ax & kVideoModeMask);
}

void DosMachine::SetVideoMode(PcVideoMode mode) {
  StopOnBreak();
  video_.Release();
  VideoCall(VideoFunction::SetMode, static_cast<uint8_t>(mode));
  FollowMode();
  ++screenWrites_;
}

EgaInformation DosMachine::QueryEgaInformation() {
  video_.Release();
  // BH=FFh and BL=10h come back unchanged from a BIOS without the call.
  const Registers r = VideoCall(VideoFunction::AlternateSelect, 0, 0xFF00 | kEgaInformationCall);
  EgaInformation information;
  const uint8_t bl = static_cast<uint8_t>(r.Bx);
  if (bl == kEgaInformationCall) return information;
  information.Present = true;
  information.MonoMonitor = (r.Bx >> 8) == 1;
  information.MemoryCode = bl;
  return information;
}

DisplayCode DosMachine::QueryDisplayCombination() {
  video_.Release();
  const Registers r = VideoCall(VideoFunction::DisplayCombination, kReadDisplayCombination);
  // A BIOS that knows the call says so by returning its number in AL.
  if (static_cast<uint8_t>(r.Ax) != static_cast<uint8_t>(VideoFunction::DisplayCombination)) return DisplayCode::None;
  return static_cast<DisplayCode>(static_cast<uint8_t>(r.Bx));
}

uint16_t DosMachine::CursorShape() {
  video_.Release();
  return VideoCall(VideoFunction::ReadCursor).Cx;
}

CursorPlace DosMachine::Cursor() {
  video_.Release();
  const Registers r = VideoCall(VideoFunction::ReadCursor);
  return {r.Cx, static_cast<uint8_t>(r.Dx >> 8), static_cast<uint8_t>(r.Dx)};
}

void DosMachine::SetCursorShape(uint8_t startLine, uint8_t endLine) {
  video_.Release();
  VideoCall(VideoFunction::SetCursorShape, 0, 0, static_cast<uint16_t>(startLine << 8 | endLine));
  ++screenWrites_;
}

void DosMachine::SetCursorPosition(uint8_t row, uint8_t column) {
  video_.Release();
  VideoCall(VideoFunction::SetCursorPosition, 0, 0, 0, static_cast<uint16_t>(row << 8 | column));
  ++screenWrites_;
}

// Three ways to one cell: drawn as a glyph on the Hercules page, stored directly in a text mode,
// or written by the BIOS in other graphics modes. The BIOS writes at its cursor, so that last way
// moves the cursor. A cell off the screen is ignored and not counted in screenWrites_.
void DosMachine::WriteCell(uint8_t row, uint8_t column, CharacterCell cell) {
  StopOnBreak();
  const VideoLayout* layout = video_.Current();
  if (layout == nullptr || row >= layout->Rows || column >= layout->Columns) return;
  ++screenWrites_;
  if (herculesPage_) {
    video_.DrawHerculesGlyph(row, column, cell.Character, cell.Attribute);
  } else if (layout->Kind == Layout::Text) {
    video_.WriteCell(row, column, cell);
  } else {
    video_.Release();
    VideoCall(VideoFunction::SetCursorPosition, 0, 0, 0, static_cast<uint16_t>(row << 8 | column));
    VideoCall(VideoFunction::WriteCharacter, cell.Character, PlaneColour(*layout, cell.Attribute), 1);
  }
}

CharacterCell DosMachine::ReadCell(uint8_t row, uint8_t column) {
  const VideoLayout* layout = video_.Current();
  if (layout == nullptr || layout->Kind != Layout::Text || herculesPage_ || row >= layout->Rows ||
      column >= layout->Columns)
    return {};
  return video_.ReadCell(row, column);
}

void DosMachine::ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blankAttribute) {
  const VideoLayout* layout = video_.Current();
  if (layout == nullptr || top > bottom || bottom >= layout->Rows) return;
  ++screenWrites_;
  if (herculesPage_) {
    video_.ScrollHercules(top, bottom, lines, blankAttribute);
    return;
  }
  // Some BIOSes go wrong when asked to move more rows than the window has; 0 blanks them all.
  if (lines > bottom - top) lines = 0;
  video_.Release();
  VideoCall(VideoFunction::ScrollUp, lines, static_cast<uint16_t>(blankAttribute << 8), static_cast<uint16_t>(top << 8),
            static_cast<uint16_t>(bottom << 8 | (layout->Columns - 1)));
}

// No break check for a single pixel; the run, line and fill calls below make one each.
// screenWrites_ rises once a call, however many pixels it covers.
void DosMachine::WritePixel(uint16_t x, uint16_t y, uint8_t colour) {
  ++screenWrites_;
  video_.WritePixel(x, y, colour);
}

uint8_t DosMachine::ReadPixel(uint16_t x, uint16_t y) { return video_.ReadPixel(x, y); }

void DosMachine::FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) {
  StopOnBreak();
  ++screenWrites_;
  video_.FillRun(y, x0, x1, colour);
}

bool DosMachine::DrawPixelLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
  StopOnBreak();
  ++screenWrites_;
  return video_.DrawLine(x0, y0, x1, y1, colour);
}

bool DosMachine::RunFill(FillRows& fill) {
  StopOnBreak();
  ++screenWrites_;
  return video_.RunFill(fill);
}

void DosMachine::MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) {
  StopOnBreak();
  video_.MatchRow(y, colour, matches);
}

uint8_t DosMachine::InPort(Port port) { return InByte(static_cast<uint16_t>(port)); }

// The configuration value is remembered because a later mode write is judged by it: the switch
// alone changes no page until MonoModeControl is written. When the page goes, the layout is looked
// up again from the BIOS mode.
void DosMachine::OutPort(Port port, uint8_t value) {
  OutByte(static_cast<uint16_t>(port), value);
  if (port == Port::HerculesConfig) herculesConfig_ = value;
  if (port != Port::MonoModeControl) return;
  // The Hercules page appears with the graphics bit, where the configuration switch allows it.
  const bool page = (value & kHerculesModeGraphics) != 0 && (herculesConfig_ & kHerculesConfigAllowGraphics) != 0;
  if (page == herculesPage_) return;
  herculesPage_ = page;
  video_.Select(page ? &kHerculesPage : FindVideoLayout(hardware_, VideoMode()));
  ++screenWrites_;
}

// Peeking leaves the key in the buffer for ReadKeystroke. Ctrl+C is taken out first, so that it
// does not stay behind for DOS's prompt, and ends the program.
bool DosMachine::KeystrokeWaiting() {
  StopOnBreak();
  Registers r;
  r.Ax = FunctionAx(enhancedKeyboard_ ? KeyboardFunction::PeekEnhanced : KeyboardFunction::Peek);
  Interrupt0x16(r);
  if (!r.Zero) {
    if (r.Ax != kControlCKey) return true;
    r.Ax = FunctionAx(enhancedKeyboard_ ? KeyboardFunction::ReadEnhanced : KeyboardFunction::Read);
    Interrupt0x16(r);
    Terminate(kBreakStatus, "beeldorama: gestopt door Ctrl+C");
  }
  if (observer_ != nullptr) observer_->KeyboardEmpty();
  return false;
}

Keystroke DosMachine::ReadKeystroke() {
  // Each turn also checks for a break and tells the observer that the keyboard is empty, so
  // waiting here can still end the program.
  while (!KeystrokeWaiting()) {
  }
  Registers r;
  r.Ax = FunctionAx(enhancedKeyboard_ ? KeyboardFunction::ReadEnhanced : KeyboardFunction::Read);
  Interrupt0x16(r);
  return {static_cast<uint8_t>(r.Ax), static_cast<uint8_t>(r.Ax >> 8)};
}

// Puts a key in the BIOS's ring buffer as the keyboard interrupt would, with interrupts off so
// that neither moves the tail under the other. False when the buffer is full.
bool DosMachine::TypeKey(Keystroke stroke) {
  DisableInterrupts();
  SetFarSegment(kBiosDataSegment);
  uint16_t start = FarWord(kBiosKeyboardStart);
  uint16_t end = FarWord(kBiosKeyboardEnd);
  // Bounds that are zero or out of order mean a BIOS that keeps none.
  if (start == 0 || end <= start) {
    start = kFixedKeyboardStart;
    end = kFixedKeyboardEnd;
  }
  const uint16_t tail = FarWord(kBiosKeyboardTail);
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= end) next = start;
  // One slot stays empty, as head equal to tail means an empty buffer. With the fixed bounds, a
  // tail of 3Ch gives 3Eh, which wraps to 1Eh; if the head is there, the key is refused.
  const bool room = next != FarWord(kBiosKeyboardHead);
  if (room) {
    SetFarWord(tail, static_cast<uint16_t>(stroke.ScanCode << 8 | stroke.Character));
    SetFarWord(kBiosKeyboardTail, next);
  }
  EnableInterrupts();
  return room;
}

// The break check lets a loop that waits on ticks be stopped. The count is read in one 32-bit
// move, so a tick cannot fall between its halves.
uint32_t DosMachine::TimerTicks() {
  StopOnBreak();
  SetFarSegment(kBiosDataSegment);
  return FarDword(kBiosTickCount);
}

void DosMachine::DisableInterrupts() { dos::DisableInterrupts(); }
void DosMachine::EnableInterrupts() { dos::EnableInterrupts(); }

// A handler given while the timer is hooked only replaces the old one: the rate stays as first
// set. Null unhooks. Interrupts are on afterwards, whatever they were before.
void DosMachine::InstallTimerHandler(TimerHandler* handler, uint16_t ratePerTick) {
  dos::DisableInterrupts();
  timerHandler_ = handler;
  if (handler != nullptr && !timerHooked_) {
    const uint16_t rate = ratePerTick == 0 ? 1 : ratePerTick;
    const uint32_t old = Vector(kTimerVector);
    SetCodeWord(&oldTimerVector, static_cast<uint16_t>(old));
    SetCodeWord(reinterpret_cast<const uint8_t*>(&oldTimerVector) + 2, static_cast<uint16_t>(old >> 16));
    // These must be in place before TimerEntry can run, so they precede the new vector.
    SetCodeWord(&timerChainEvery, rate);
    SetCodeWord(&timerChainCount, rate);
    SetVector(kTimerVector, FarPointer(TimerEntry));
    // The BIOS's own rate is the divisor 65536, written as 0.
    SetChannel0Divisor(static_cast<uint16_t>(0x10000u / rate));
    timerHooked_ = true;
  } else if (handler == nullptr && timerHooked_) {
    SetChannel0Divisor(0);
    SetFarSegment(CodeSegment());
    // The old pointer is read through FS as the argument, before SetVector moves FS to the vector
    // table.
    SetVector(kTimerVector, FarDword(CodeOffset(&oldTimerVector)));
    timerHooked_ = false;
  }
  dos::EnableInterrupts();
}

// Runs inside the interrupt. A tone's length is counted in these steps, so its unit follows the
// installed timer rate.
void DosMachine::OnTimerInterrupt() {
  if (speakerOn_) ++toneSteps_;
  if (timerHandler_ != nullptr) timerHandler_->OnTimerInterrupt();
}

void DosMachine::SetSpeakerDivisor(uint16_t divisor) {
  OutByte(kTimerControl, kChannel2SquareWave);
  OutByte(kTimerChannel2, static_cast<uint8_t>(divisor));
  OutByte(kTimerChannel2, static_cast<uint8_t>(divisor >> 8));
  // A new pitch while sounding is reported as the end of the old tone, with its length, and the
  // start of another.
  if (speakerOn_ && observer_ != nullptr) {
    observer_->ToneChanged(false, speakerDivisor_, toneSteps_);
    observer_->ToneChanged(true, divisor, 0);
  }
  speakerDivisor_ = divisor;
  toneSteps_ = 0;
}

void DosMachine::SetSpeakerOn(bool on) {
  // Port 61h has other uses in its remaining bits, so only the two speaker bits are changed. The
  // port is written even when speakerOn_ already agrees.
  const uint8_t gate = InByte(kSpeakerPort);
  OutByte(kSpeakerPort, on ? (gate | kSpeakerGateAndData) : (gate & ~kSpeakerGateAndData));
  if (on == speakerOn_) return;
  speakerOn_ = on;
  if (observer_ != nullptr) observer_->ToneChanged(on, speakerDivisor_, toneSteps_);
  toneSteps_ = 0;
}

bool DosMachine::Environment(const char* name, char* value, uint16_t capacity) {
  return ReadSetting(name, value, capacity);
}

// The speaker goes off while the observer is still attached, so a sounding tone gets its end
// reported; nothing after that reaches it.
void DosMachine::RestorePc() {
  SetSpeakerOn(false);
  observer_ = nullptr;
  if (timerHooked_) InstallTimerHandler(nullptr, 1);
  if (breaksHooked_) {
    SetVector(kBreakVector, oldBreakVector_);
    breaksHooked_ = false;
  }
  if (BreakWasTaken() != 0) {
    // The BIOS left a blank key for Ctrl+Break; DOS's prompt need not see it.
    DisableInterrupts();
    SetFarSegment(kBiosDataSegment);
    // Head set to tail empties the buffer, and any other waiting keys go too.
    SetFarWord(kBiosKeyboardHead, FarWord(kBiosKeyboardTail));
    EnableInterrupts();
  }
  if (herculesPage_) OutPort(Port::HerculesConfig, 0);
  // OutPort cleared the configuration but not herculesPage_, so the page still forces a mode set
  // here. The BIOS does not know of the page, and its mode may well equal startMode_.
  if (herculesPage_ || VideoMode() != startMode_) {
    video_.Release();
    VideoCall(VideoFunction::SetMode, static_cast<uint8_t>(startMode_));
    FollowMode();
  }
  video_.Release();
  // The shape was read from CX in the form this call takes, start line high and end line low, so
  // it goes back unchanged.
  VideoCall(VideoFunction::SetCursorShape, 0, 0, startCursorShape_);
}

// ending_ is set before the observer is called: should its work lead back here, the second call
// skips it and goes straight to restoring the PC. EndRun does not return.
void DosMachine::Terminate(uint8_t status, const char* message) {
  if (!ending_) {
    ending_ = true;
    // The observer writes the last snapshot; it must not see the PC being put back.
    if (observer_ != nullptr) observer_->Ending(status, message);
  }
  RestorePc();
  EndRun(status, message);
}

}  // namespace beeldorama::dos

// C linkage gives the assembly a plain name to call; a null timerMachine means no machine has
// finished its constructor.
extern "C" void DosTimerInterrupt() {
  if (beeldorama::dos::timerMachine != nullptr) beeldorama::dos::timerMachine->OnTimerInterrupt();
}
