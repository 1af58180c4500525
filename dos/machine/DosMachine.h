// The machine of a real PC, under DOS or booted from its floppy: the video BIOS (with the display
// memory reached directly where that is faster), the keyboard BIOS, the timer and the speaker;
// the settings and the end come from the service layer (Services.h). Every way out puts the PC
// back as the program found it.
#pragma once

#include "dos/machine/VideoMemory.h"
#include "platform/Machine.h"

namespace beeldorama::dos {

// Told what a session without a person needs to know: the keyboard found empty, a tone, the end.
class MachineObserver {
public:
  virtual void KeyboardEmpty() = 0;
  // The speaker began a tone (on, or a new divisor while on) or stopped one; in the interrupt
  // handler, so only notes are taken here.
  virtual void ToneChanged(bool on, uint16_t divisor, uint32_t steps) = 0;
  // The program has ended with this status and message; the screen is still as it left it.
  // May change both (a snapshot that cannot be written).
  virtual void Ending(uint8_t& status, const char*& message) = 0;

protected:
  ~MachineObserver() = default;
};

// Where the BIOS has the cursor of page 0, and its shape.
struct CursorPlace {
  uint16_t Shape;
  uint8_t Row;
  uint8_t Column;
};

// Exit status after Ctrl+Break or Ctrl+C, as a shell gives a program stopped by its interrupt.
inline constexpr uint8_t kBreakStatus = 130;

class DosMachine final : public Machine {
public:
  DosMachine();

  void SetObserver(MachineObserver* observer) { observer_ = observer; }
  // Hooks Ctrl+Break, Ctrl+C and DOS's critical errors; before the program starts.
  void HookBreaks();

  PcVideoMode VideoMode() override;
  void SetVideoMode(PcVideoMode mode) override;
  EgaInformation QueryEgaInformation() override;
  DisplayCode QueryDisplayCombination() override;
  uint16_t CursorShape() override;
  void SetCursorShape(uint8_t startLine, uint8_t endLine) override;
  void SetCursorPosition(uint8_t row, uint8_t column) override;
  void WriteCell(uint8_t row, uint8_t column, CharacterCell cell) override;
  CharacterCell ReadCell(uint8_t row, uint8_t column) override;
  void ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blankAttribute) override;
  void WritePixel(uint16_t x, uint16_t y, uint8_t colour) override;
  uint8_t ReadPixel(uint16_t x, uint16_t y) override;
  void FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) override;
  void MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) override;
  bool DrawPixelLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) override;
  bool RunFill(FillRows& fill) override;
  uint8_t InPort(Port port) override;
  void OutPort(Port port, uint8_t value) override;
  bool KeystrokeWaiting() override;
  Keystroke ReadKeystroke() override;
  uint32_t TimerTicks() override;
  void DisableInterrupts() override;
  void EnableInterrupts() override;
  void InstallTimerHandler(TimerHandler* handler, uint16_t ratePerTick) override;
  void SetSpeakerDivisor(uint16_t divisor) override;
  void SetSpeakerOn(bool on) override;
  bool Environment(const char* name, char* value, uint16_t capacity) override;
  [[noreturn]] void Terminate(uint8_t status, const char* message) override;

  // For the snapshots: what the screen shows.
  CursorPlace Cursor();
  VideoMemory& Video() { return video_; }
  bool HerculesPageShown() const { return herculesPage_; }
  bool Ega64k() const { return ega64k_; }
  // Counts the calls that may have changed the screen.
  uint32_t ScreenWrites() const { return screenWrites_; }
  // Places a keystroke in the BIOS's buffer, as the keyboard would; false when it is full.
  bool TypeKey(Keystroke stroke);

  // From the timer interrupt.
  void OnTimerInterrupt();

private:
  void StopOnBreak();
  void FollowMode();
  void RestorePc();
  void NoteTone();

  VideoMemory video_;
  MachineObserver* observer_ = nullptr;
  TimerHandler* timerHandler_ = nullptr;
  bool timerHooked_ = false;
  bool breaksHooked_ = false;
  uint32_t oldBreakVector_ = 0;
  bool enhancedKeyboard_ = false;
  bool ega64k_ = false;
  VideoHardware hardware_ = VideoHardware::Cga;
  bool herculesPage_ = false;
  uint8_t herculesConfig_ = 0;
  PcVideoMode startMode_;
  uint16_t startCursorShape_;
  uint32_t screenWrites_ = 0;
  bool ending_ = false;

  bool speakerOn_ = false;
  uint16_t speakerDivisor_ = 0;
  uint32_t toneSteps_ = 0;
};

}  // namespace beeldorama::dos
