// FILLSTK.COM, for the tests: the flood fill on the PC's own adapter, as BEELD.COM runs it, with
// its stack made too small and then with room enough. FILLMODE in the environment names the
// screen mode. Exit status 0 when both went as they should; otherwise the first step that did
// not, with a line saying which.
#include "dos/machine/DosMachine.h"
#include "platform/Platform.h"
#include "platform/ScreenModes.h"
#include "platform/Types.h"

namespace {

using namespace beeldorama;

class Recorder final : public FailureHook {
public:
  void OnFailure(ErrorCode code) override {
    last = code;
    ++count;
  }
  ErrorCode last = 0;
  int16_t count = 0;
};

LogicalPoint P(int16_t x, int16_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  static dos::DosMachine machine;
  static Platform platform(machine);
  static Recorder recorder;
  char value[4] = {};
  int16_t number = 0;
  if (machine.Environment("FILLMODE", value, sizeof value))
    for (const char* digit = value; *digit >= '0' && *digit <= '9'; ++digit)
      number = static_cast<int16_t>(number * 10 + (*digit - '0'));
  const ScreenMode* mode = FindScreenMode(number);
  if (mode == nullptr || !mode->Graphics) machine.Terminate(1, "fillstk: FILLMODE is geen grafische mode");
  platform.Failures.Install(&recorder);
  DisplayService& display = platform.Display;
  display.SetScreenMode(number);
  if (recorder.count != 0) machine.Terminate(1, "fillstk: de mode is er niet");
  const int16_t width = static_cast<int16_t>(mode->Width);
  const int16_t height = static_cast<int16_t>(mode->Height);
  const uint8_t border = mode->ColourMask;
  const uint8_t fill = border > 1 ? 2 : 1;

  // Teeth along the top make every row between them many runs, more than two at once.
  for (int16_t x = 0; x < width; x = static_cast<int16_t>(x + 4)) display.DrawLine(P(x, 0), P(x, 100));
  display.SetFillStackCapacity(2);
  display.FloodFill(P(1, static_cast<int16_t>(height - 20)), fill, border);
  if (recorder.count != 1 || recorder.last != kFillStackFull) machine.Terminate(2, "fillstk: geen fout 201");
  if (machine.ReadPixel(1, static_cast<uint16_t>(height - 20)) != fill) machine.Terminate(3, "fillstk: niets gevuld");

  // With room enough the next fill runs to its end: all below a line, nothing above it.
  display.ClearScreen();
  display.SetFillStackCapacity(1024);
  display.DrawLine(P(0, 10), P(static_cast<int16_t>(width - 1), 10));
  display.FloodFill(P(0, static_cast<int16_t>(height - 1)), fill, border);
  if (recorder.count != 1) machine.Terminate(4, "fillstk: fout bij een vulling die past");
  const uint16_t right = static_cast<uint16_t>(width - 1);
  if (machine.ReadPixel(right, 11) != fill || machine.ReadPixel(0, static_cast<uint16_t>(height - 1)) != fill ||
      machine.ReadPixel(right, 9) != 0)
    machine.Terminate(5, "fillstk: verkeerd gevuld");
  platform.EndProgram();
}
