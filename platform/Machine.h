// The machine the program runs on, as a real PC offers it: video BIOS, ports, keyboard BIOS,
// timer, speaker and the DOS environment. The services reach the hardware only through this.
#pragma once

#include "platform/Types.h"

namespace beeldorama {

// PC video modes the services set through the BIOS.
enum class PcVideoMode : uint8_t {
  Text40 = 0x00,
  Text40Colour = 0x01,
  Text80 = 0x02,
  Text80Colour = 0x03,
  Cga320 = 0x04,
  Cga320Grey = 0x05,
  Cga640 = 0x06,
  Mono80 = 0x07,
  Ega320 = 0x0D,
  Ega640x200 = 0x0E,
  EgaMono640x350 = 0x0F,
  Ega640x350 = 0x10,
  Vga640x480Mono = 0x11,
  Vga640x480 = 0x12,
  Mcga320x200x256 = 0x13,
};

// I/O ports of the monochrome adapters.
enum class Port : uint16_t {
  MonoCrtcIndex = 0x3B4,
  MonoCrtcData = 0x3B5,
  MonoModeControl = 0x3B8,  // Hercules: bit 1 graphics, bit 3 video on, bit 7 page 1
  MonoStatus = 0x3BA,       // Hercules: bit 7 low during vertical retrace
  HerculesConfig = 0x3BF,   // bit 0 allows graphics, bit 1 maps page 1
  ColourStatus = 0x3DA,     // CGA: bit 0 horizontal retrace, bit 3 vertical retrace
};

inline constexpr uint8_t kMonoStatusRetraceBit = 0x80;
inline constexpr uint8_t kColourStatusHorizontalRetraceBit = 0x01;
inline constexpr uint8_t kHerculesModeGraphics = 0x02;
inline constexpr uint8_t kHerculesModeVideoOn = 0x08;
inline constexpr uint8_t kHerculesConfigAllowGraphics = 0x01;
inline constexpr uint8_t kHerculesConfigPageOne = 0x02;
inline constexpr uint8_t kHerculesModeShowPageOne = 0x80;
// CRT controller registers 0 to 11 for the Hercules 720 x 348 graphics page.
inline constexpr uint8_t kHerculesGraphicsCrtc[] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

// Bit 5 of the cursor start line switches the cursor off (CGA, EGA, VGA; ignored by the MDA,
// where a start line below the cell hides it too).
inline constexpr uint8_t kCursorOffStartLine = 0x20;

// INT 10h AH=12h BL=10h.
struct EgaInformation {
  bool Present = false;      // BL came back changed
  bool MonoMonitor = false;  // BH = 1
  uint8_t MemoryCode = 0;    // BL: 0 = 64 KB, 1 = 128 KB, 2 = 192 KB, 3 = 256 KB
};

// INT 10h AX=1A00h, the active display code in BL; 0 when the BIOS does not answer.
enum class DisplayCode : uint8_t {
  None = 0x00,
  Mda = 0x01,
  Cga = 0x02,
  EgaColour = 0x04,
  EgaMono = 0x05,
  VgaMonoAnalog = 0x07,
  VgaColourAnalog = 0x08,
  McgaColourDigital = 0x0A,
  McgaMonoAnalog = 0x0B,
  McgaColourAnalog = 0x0C,
};

struct CharacterCell {
  uint8_t Character = 0;
  uint8_t Attribute = 0;
  friend constexpr bool operator==(const CharacterCell&, const CharacterCell&) = default;
};

// INT 16h AH=00h: the ASCII character (0 for an extended key) and the scan code.
struct Keystroke {
  uint8_t Character = 0;
  uint8_t ScanCode = 0;
};

// Called from the timer interrupt, at the rate given when it is installed.
class TimerHandler {
public:
  virtual void OnTimerInterrupt() = 0;

protected:
  ~TimerHandler() = default;
};

// A flood fill in progress, for a machine that runs its rows itself (Machine::RunFill).
struct FillRows {
  uint8_t* Blocked;  // a bit a pixel, as MatchPixelRow lays out a row, row after row
  uint8_t* RowRead;  // a bit a row, bit y % 8 of byte y / 8: set once the row is in Blocked
  int16_t* Runs;     // the pending runs, three values each: y, first, last
  int16_t Pending;
  int16_t Capacity;
  int16_t Top, Bottom;  // the rows the fill has reached
  uint8_t Fill, Border;
  bool Full;  // a run was painted with no room left to keep it
};

class Machine {
public:
  // Video BIOS. Rows and columns count from 0, as the BIOS does; page 0 only.
  virtual PcVideoMode VideoMode() = 0;                                  // AH=0Fh
  virtual void SetVideoMode(PcVideoMode mode) = 0;                      // AH=00h
  virtual EgaInformation QueryEgaInformation() = 0;                     // AH=12h BL=10h
  virtual DisplayCode QueryDisplayCombination() = 0;                    // AX=1A00h
  virtual uint16_t CursorShape() = 0;                                   // AH=03h, start line << 8 | end line
  virtual void SetCursorShape(uint8_t startLine, uint8_t endLine) = 0;  // AH=01h
  virtual void SetCursorPosition(uint8_t row, uint8_t column) = 0;      // AH=02h
  // AH=09h at a position. In a graphics mode the attribute is the glyph's colour, drawn on colour 0.
  virtual void WriteCell(uint8_t row, uint8_t column, CharacterCell cell) = 0;
  virtual CharacterCell ReadCell(uint8_t row, uint8_t column) = 0;  // AH=08h
  // AH=06h over the full width: rows top..bottom move up by lines, the rows freed are blanked in
  // blankAttribute (a colour in graphics modes); 0 lines blanks them all.
  virtual void ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blankAttribute) = 0;
  // Pixel access in the graphics mode in force, the Hercules page included (direct memory there).
  virtual void WritePixel(uint16_t x, uint16_t y, uint8_t colour) = 0;  // AH=0Ch
  virtual uint8_t ReadPixel(uint16_t x, uint16_t y) = 0;                // AH=0Dh
  // Pixels x0..x1 of row y, as a string move to video memory would set them.
  virtual void FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) = 0;
  // Row y as one bit a pixel, set where the pixel has the colour given: pixel x in bit 7 - x % 8 of
  // matches[x / 8], the width rounded up to whole bytes. An EGA's colour compare reads eight a time.
  virtual void MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) = 0;
  // The line from (x0, y0) to (x1, y1) as WalkLine steps it, where the machine has a quicker way
  // than a call a pixel; false, with nothing drawn, where it has none.
  virtual bool DrawPixelLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) = 0;
  // The flood fill from its pending runs to the end, step for step as the display service runs
  // it, painting as FillPixelRun paints; false, with nothing done, where the machine has no
  // quicker way.
  virtual bool RunFill(FillRows& fill) = 0;

  virtual uint8_t InPort(Port port) = 0;
  virtual void OutPort(Port port, uint8_t value) = 0;

  // Keyboard BIOS.
  virtual bool KeystrokeWaiting() = 0;    // INT 16h AH=01h
  virtual Keystroke ReadKeystroke() = 0;  // INT 16h AH=00h; waits when none is waiting

  // BIOS tick count, 18.2 per second (0040:006Ch).
  virtual uint32_t TimerTicks() = 0;
  // CLI and STI, around what the program shares with its timer handler.
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;
  // Hooks the timer interrupt and speeds channel 0 up by ratePerTick; null puts the BIOS's back.
  virtual void InstallTimerHandler(TimerHandler* handler, uint16_t ratePerTick) = 0;

  // PC speaker: channel 2 of the timer and the gate in port 61h.
  virtual void SetSpeakerDivisor(uint16_t divisor) = 0;
  virtual void SetSpeakerOn(bool on) = 0;

  // DOS: the environment, and the end of the program.
  // Copies the value (NUL-terminated, cut to fit) and returns true when the variable is set.
  virtual bool Environment(const char* name, char* value, uint16_t capacity) = 0;
  // Ends the program with an exit status; message, when given, is one line for the user.
  [[noreturn]] virtual void Terminate(uint8_t status, const char* message) = 0;

protected:
  ~Machine() = default;
};

}  // namespace beeldorama
