// The program on a web page: what the page's script calls, and the page calls it makes back.
#include <emscripten.h>

#include <array>
#include <memory>
#include <string>

#include "host/Session.h"
#include "host/fontgen/FontBitmaps.h"
#include "host/screen/MachineNames.h"
#include "host/web/PageBridge.h"
#include "host/web/WebFrontEnd.h"
#include "host/web/WebKeys.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {
namespace page {

EM_JS(void, ShowPictureOnPage, (const uint8_t* rgba, int width, int height),
      { Module.page.show(rgba, width, height); });
EM_JS(void, DescribeScreenOnPage, (const char* text), { Module.page.describe(UTF8ToString(text)); });
EM_JS(void, RingBellOnPage, (), { Module.page.ringBell(); });
EM_ASYNC_JS(void, WaitOnPage, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_JS(int, OpenAudioOnPage, (), { return Module.page.openAudio(); });
EM_JS(double, AudioNowOnPage, (), { return Module.page.audioNow(); });
EM_JS(void, PlaySamplesOnPage, (const float* samples, int count, double start),
      { Module.page.play(samples, count, start); });

void ShowPicture(const uint8_t* rgba, int width, int height) { ShowPictureOnPage(rgba, width, height); }
void Wait(double milliseconds) { WaitOnPage(milliseconds); }
void DescribeScreen(const char* text) { DescribeScreenOnPage(text); }
void RingBell() { RingBellOnPage(); }
int OpenAudio() { return OpenAudioOnPage(); }
int64_t AudioNow() { return static_cast<int64_t>(AudioNowOnPage()); }
void PlaySamples(const float* samples, int count, int64_t start) {
  PlaySamplesOnPage(samples, count, static_cast<double>(start));
}

}  // namespace page
namespace {

// The page has one PC at a time; its script reaches the front-end of the run in progress here.
WebFrontEnd* running = nullptr;
// The audio clock's rate once the page may play sound (after a first key or click), else 0.
int audioRate = 0;

const pc::FontSet& Fonts() {
  static const pc::FontSet fonts = [] {
    std::array<pc::Font, pc::FontSet::kKinds> drawn;
    for (size_t kind = 0; kind < drawn.size(); ++kind) {
      const fontgen::FontBitmap& bitmap = fontgen::kFontBitmaps[kind];
      pc::Font& font = drawn[kind];
      font.Width = bitmap.Width;
      font.Height = bitmap.Height;
      font.Rows.assign(bitmap.Rows, bitmap.Rows + 256 * bitmap.Height);
    }
    return pc::FontSet(std::move(drawn));
  }();
  return fonts;
}

constexpr MonitorTint kTints[] = {MonitorTint::White, MonitorTint::Green, MonitorTint::Amber};

MonitorTint TintNumber(int number) { return number >= 0 && number < 3 ? kTints[number] : MonitorTint::White; }

}  // namespace
}  // namespace beeldorama::host

using namespace beeldorama;

extern "C" {

// The names of the adapters, comma-separated, the default first.
EMSCRIPTEN_KEEPALIVE const char* WebAdapterNames() {
  static const std::string names = [] {
    std::string list = "vga";
    for (const pc::AdapterModel& adapter : pc::Adapters())
      if (adapter.Name != "vga") list += "," + std::string(adapter.Name);
    return list;
  }();
  return names.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* WebVersion() { return BEELDORAMA_VERSION; }

// The adapter and the screen of the picture on the page, as in the window's file names.
EMSCRIPTEN_KEEPALIVE const char* WebPictureName() {
  return host::running != nullptr && !host::running->ShownName().empty() ? host::running->ShownName().c_str()
                                                                         : "scherm";
}

// Runs the program to its end (or until the page restarts it) and returns its exit status. The
// environment values are HERC, VGA and CGASNOWCHK, empty where unset. With memoryTest the video
// memory test runs instead of the program.
EMSCRIPTEN_KEEPALIVE int WebRun(const char* adapterName, const char* herc, const char* vga, const char* snowCheck,
                                int tint, int sound, int memoryTest) {
  const pc::AdapterModel adapter = pc::FindAdapter(adapterName).value_or(*pc::FindAdapter("vga"));
  pc::EnvironmentMap environment;
  const std::pair<const char*, const char*> variables[] = {
      {      "HERC",      herc},
      {       "VGA",       vga},
      {"CGASNOWCHK", snowCheck}
  };
  for (const auto& [name, value] : variables)
    if (*value != '\0') environment[name] = value;

  host::WebFrontEnd frontEnd(host::TintNumber(tint), sound != 0);
  pc::SteadyClock clock;
  auto pc = std::make_unique<pc::EmulatedPc>(adapter, environment, clock, &host::Fonts());
  pc->SetHost(&frontEnd);
  host::running = &frontEnd;
  if (host::audioRate != 0) frontEnd.AudioStarted(host::audioRate);
  frontEnd.Start(*pc);
  std::string memoryTestResult;
  host::RunResult result =
      memoryTest != 0 ? host::RunMemoryTestOn(*pc, true, memoryTestResult) : host::RunProgramOn(*pc);
  frontEnd.Finish(*pc, result);
  host::running = nullptr;
  return result.Status;
}

// The page's title for the adapter and the monitor's phosphor.
EMSCRIPTEN_KEEPALIVE const char* WebTitle(const char* adapterName, int tint) {
  static std::string title;
  const pc::AdapterModel adapter = pc::FindAdapter(adapterName).value_or(*pc::FindAdapter("vga"));
  title = host::MachineTitle(adapter, host::TintNumber(tint));
  return title.c_str();
}

// A key went down; false when the PC has no key there, so the page keeps it.
EMSCRIPTEN_KEEPALIVE int WebKeyDown(const char* code, int shift, int control, int alt, int capsLock, int numLock) {
  const std::optional<host::KeyPosition> position = host::KeyPositionByCode(code);
  if (host::running == nullptr) return position.has_value();
  // Any other key takes the repeat over too, and repeats nothing.
  if (!position) {
    host::running->FocusLost();
    return 0;
  }
  host::running->KeyDown(*position, {shift != 0, control != 0, alt != 0, capsLock != 0, numLock != 0});
  return 1;
}

EMSCRIPTEN_KEEPALIVE void WebKeyUp(const char* code) {
  if (host::running == nullptr) return;
  if (const auto position = host::KeyPositionByCode(code)) host::running->KeyUp(*position);
}

EMSCRIPTEN_KEEPALIVE void WebFocusLost() {
  if (host::running != nullptr) host::running->FocusLost();
}

EMSCRIPTEN_KEEPALIVE void WebSetTint(int tint) {
  if (host::running != nullptr) host::running->SetTint(host::TintNumber(tint));
}

EMSCRIPTEN_KEEPALIVE void WebSetSound(int on) {
  if (host::running != nullptr) host::running->SetSound(on != 0);
}

EMSCRIPTEN_KEEPALIVE void WebAudioStarted(int sampleRate) {
  host::audioRate = sampleRate;
  if (host::running != nullptr) host::running->AudioStarted(sampleRate);
}

EMSCRIPTEN_KEEPALIVE void WebRestart() {
  if (host::running != nullptr) host::running->Restart();
}

}  // extern "C"
