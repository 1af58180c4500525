// The emulated PC behind the machine interface: one adapter from the table, its memory and
// fonts, the keyboard buffer, the timer and the speaker. It knows nothing of the program.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/Adapters.h"
#include "pc/Clock.h"
#include "pc/Font.h"
#include "pc/Keyboard.h"
#include "pc/MemoryMap.h"
#include "pc/VideoFaults.h"
#include "pc/VideoGeometry.h"
#include "memtest/TestLayouts.h"
#include "memtest/VideoRam.h"
#include "platform/Machine.h"

namespace beeldorama::pc {

class EmulatedPc;

// Thrown by Terminate: the program has ended with this status.
struct MachineStopped {
  uint8_t Status;
  std::string Message;
};

struct SpeakerEvent {
  Nanoseconds Time;
  bool On;
  uint16_t Divisor;
};

// Where the emulated PC meets a front-end.
class PcHost {
public:
  virtual ~PcHost() = default;
  // The program looks at the keyboard buffer: keys a person pressed since go into it now, as the
  // keyboard interrupt puts them there whatever the program is doing.
  virtual void KeysArrived(EmulatedPc& /*pc*/) {}
  // The program found the keyboard empty: present the screen, type keys, or wait for input.
  // Keys typed here are seen by the program's next read.
  virtual void KeyboardEmpty(EmulatedPc& pc) = 0;
  virtual void SpeakerChanged(EmulatedPc& /*pc*/, const SpeakerEvent& /*event*/) {}
  // The program read the tick count, as it does while it waits for its tones to play; a front-end
  // on real time may sleep until the timer is next due.
  virtual void TimerPolled(EmulatedPc& /*pc*/) {}
  // The program is busy between its looks at the keyboard (the memory test): a front-end may
  // show the screen as it is, at its own frame rate.
  virtual void Working(EmulatedPc& /*pc*/) {}
};

using EnvironmentMap = std::map<std::string, std::string>;

// Its video memory is also open to the memory test, byte by byte, through the faults it is given.
class EmulatedPc final : public Machine, public memtest::VideoRam {
public:
  EmulatedPc(const AdapterModel& adapter, EnvironmentMap environment, Clock& clock, const FontSet* fonts = nullptr);

  void SetHost(PcHost* host) { host_ = host; }
  // Puts the adapter into another BIOS mode before the program starts (a 40-column DOS screen).
  void SetStartMode(PcVideoMode mode);
  // Faults in the video memory, seen from now on; the screen is drawn again through them.
  void SetVideoFaults(std::vector<VideoFault> faults);

  // Machine
  PcVideoMode VideoMode() override { return mode_; }
  void SetVideoMode(PcVideoMode mode) override;
  EgaInformation QueryEgaInformation() override;
  DisplayCode QueryDisplayCombination() override { return adapter_.DisplayCombination; }
  uint16_t CursorShape() override { return cursorShape_; }
  void SetCursorShape(uint8_t startLine, uint8_t endLine) override;
  void SetCursorPosition(uint8_t row, uint8_t column) override;
  void WriteCell(uint8_t row, uint8_t column, CharacterCell cell) override;
  CharacterCell ReadCell(uint8_t row, uint8_t column) override;
  void ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blankAttribute) override;
  void WritePixel(uint16_t x, uint16_t y, uint8_t colour) override;
  uint8_t ReadPixel(uint16_t x, uint16_t y) override;
  void FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) override;
  void MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) override;
  // Straight into video memory: a call a pixel or a run is most of the work here.
  bool DrawPixelLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) override;
  bool RunFill(FillRows& fill) override;
  uint8_t InPort(Port port) override;
  void OutPort(Port port, uint8_t value) override;
  bool KeystrokeWaiting() override;
  Keystroke ReadKeystroke() override;
  uint32_t TimerTicks() override;
  void DisableInterrupts() override { interruptsEnabled_ = false; }
  void EnableInterrupts() override;
  void InstallTimerHandler(TimerHandler* handler, uint16_t ratePerTick) override;
  void SetSpeakerDivisor(uint16_t divisor) override;
  void SetSpeakerOn(bool on) override;
  bool Environment(const char* name, char* value, uint16_t capacity) override;
  [[noreturn]] void Terminate(uint8_t status, const char* message) override;

  // memtest::VideoRam
  memtest::VideoRamShape Shape() override { return testLayout_.Shape; }
  void Open() override;
  void SelectUnit(uint8_t unit) override;
  memtest::MarchStop RunPass(const memtest::MarchPass& pass) override;
  bool StopRequested() override;
  void Close() override;

  // For front-ends.
  const AdapterModel& Adapter() const { return adapter_; }
  PcVideoMode VideoMode() const { return mode_; }
  const VideoGeometry& Geometry() const { return geometry_; }
  bool HerculesGraphicsShown() const { return herculesGraphics_; }
  CharacterCell Cell(int row, int column) const { return cells_[row * geometry_.Columns + column]; }
  const std::vector<CharacterCell>& Cells() const { return cells_; }
  const std::vector<uint8_t>& Pixels() const { return herculesGraphics_ ? herculesPage_ : pixels_; }
  uint8_t PixelAt(int x, int y) const { return Pixels()[y * geometry_.Width + x]; }
  bool CursorVisible() const { return (cursorShape_ >> 8 & kCursorOffStartLine) == 0; }
  uint8_t CursorRow() const { return cursorRow_; }
  uint8_t CursorColumn() const { return cursorColumn_; }
  const FontSet* Fonts() const { return fonts_; }
  // The BIOS tick count now, as the program would read it.
  uint32_t BiosTicks() const;
  // Counts every change to what the screen shows.
  uint64_t ScreenVersion() const { return screenVersion_; }

  // False when the fifteen-key buffer is full and the key is dropped.
  bool TypeKey(Keystroke stroke) { return keyboard_.Push(stroke); }
  bool SpeakerOn() const { return speakerOn_; }
  // When the timer handler next runs while the speaker sounds; a front-end wakes for it.
  std::optional<Nanoseconds> NextTimerDeadline() const;
  Clock& Time() { return clock_; }

private:
  void RunDueInterrupts();
  void ClearVideoMemory();
  void DrawGlyph(uint8_t row, uint8_t column, CharacterCell cell);
  uint8_t StoredPixel(uint8_t colour) const;
  std::vector<uint8_t>& PixelMemory() { return herculesGraphics_ ? herculesPage_ : pixels_; }
  Nanoseconds EventTime() const { return inInterrupt_ ? interruptTime_ : clock_.Now(); }
  void NotifySpeaker();
  // The screen through the faults: a dot or a character stored bit by bit into the memory it
  // lies in, and every other place that memory shows.
  MemoryMap CurrentMap() const;
  void SetPixel(int x, int y, uint8_t colour);
  void SetCell(int row, int column, CharacterCell cell);
  void StoreThroughFaults(const MemoryMap& map, uint8_t unit, uint32_t offset, uint8_t value, uint8_t mask);
  uint8_t ShownByte(const MemoryMap& map, uint8_t unit, uint32_t offset) const;
  void ShowByte(const MemoryMap& map, uint8_t unit, uint32_t offset, uint8_t value);
  void RefreshThroughFaults();

  AdapterModel adapter_;
  EnvironmentMap environment_;
  Clock& clock_;
  const FontSet* fonts_;
  PcHost* host_ = nullptr;

  PcVideoMode mode_;
  VideoGeometry geometry_;
  std::vector<CharacterCell> cells_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> herculesPage_;
  bool herculesGraphics_ = false;
  uint8_t herculesConfig_ = 0;
  uint32_t statusReads_ = 0;
  uint16_t cursorShape_;
  uint8_t cursorRow_ = 0;
  uint8_t cursorColumn_ = 0;
  uint64_t screenVersion_ = 0;
  // What each fill has painted: a pixel holds the number of the fill that painted it last.
  std::vector<uint8_t> fillPainted_;
  uint8_t fillStamp_ = 0;
  std::vector<int16_t> fillParents_;  // the run each pending run was found from

  Keyboard keyboard_;

  TimerHandler* timerHandler_ = nullptr;
  Nanoseconds interruptPeriod_{0};
  Nanoseconds nextInterrupt_{0};
  Nanoseconds interruptTime_{0};
  bool interruptsEnabled_ = true;
  bool inInterrupt_ = false;

  bool speakerOn_ = false;
  uint16_t speakerDivisor_ = 0;

  VideoFaults faults_;
  memtest::TestLayout testLayout_;
  std::vector<uint8_t> testMemory_;  // every unit, one after the other, while the memory test runs
  uint8_t testUnit_ = 0;
  uint8_t shownPage_ = 0;  // the Hercules page on the screen
};

}  // namespace beeldorama::pc
