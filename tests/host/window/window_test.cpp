// The window: its keys, the held key's repeat, where the picture goes and its pixels, the
// settings it adds, and whole runs on SDL's dummy video, whose presented frames SDL saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Session.h"
#include "host/Settings.h"
#include "host/Typematic.h"
#include "host/window/WindowFrontEnd.h"
#include "host/window/WindowKeys.h"
#include "host/window/WindowPicture.h"
#include "host/screen/PngReader.h"
#include "tests/harness/TestMachine.h"
#include "tests/harness/XWindowImage.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using host::Area;
using host::Aspect;

// Strokes are compared as text, so a failure prints both sides as numbers: 'a' with scan code 0x1E
// reads "97/30". Keys without a character show up as "0/..." and can't be mistaken for "nothing",
// the word for no stroke.
std::string Describe(const std::optional<Keystroke>& stroke) {
  if (!stroke) return "nothing";
  return std::to_string(stroke->Character) + "/" + std::to_string(stroke->ScanCode);
}

TEST(WindowKeysTest, KeysGiveWhatTheKeyboardBiosGives) {
  struct Case {
    SDL_Scancode Key;
    uint16_t Modifiers;
    // Empty where the key, with these modifiers, must give no keystroke.
    std::optional<Keystroke> Stroke;
  };
  // One side stands for each modifier: left Shift and Alt, right Ctrl.
  constexpr uint16_t kShift = KMOD_LSHIFT, kCtrl = KMOD_RCTRL, kAlt = KMOD_LALT, kCaps = KMOD_CAPS, kNum = KMOD_NUM;
  // Rows for the same key differ in their modifiers, which pins how these combine. Caps Lock and
  // Shift cancel out on a letter, Caps Lock leaves the digit 1 alone, Alt wins over Ctrl on Q, and
  // Shift turns Num Lock round on the keypad: KP_7 is a digit with one of the two, and the cursor
  // key with both or neither. A character of 0 marks a key known by its scan code alone.
  const Case cases[] = {
      {             SDL_SCANCODE_A,              0,  Keystroke{'a', 0x1E}},
      {             SDL_SCANCODE_A,         kShift,  Keystroke{'A', 0x1E}},
      {             SDL_SCANCODE_A,          kCaps,  Keystroke{'A', 0x1E}},
      {             SDL_SCANCODE_A, kCaps | kShift,  Keystroke{'a', 0x1E}},
      {             SDL_SCANCODE_Z,          kCtrl,   Keystroke{26, 0x2C}},
      {             SDL_SCANCODE_Q,           kAlt,    Keystroke{0, 0x10}},
      {             SDL_SCANCODE_Q,   kAlt | kCtrl,    Keystroke{0, 0x10}},
      {             SDL_SCANCODE_1,              0,  Keystroke{'1', 0x02}},
      {             SDL_SCANCODE_1,         kShift,  Keystroke{'!', 0x02}},
      {             SDL_SCANCODE_1,          kCaps,  Keystroke{'1', 0x02}},
      {             SDL_SCANCODE_1,           kAlt,    Keystroke{0, 0x78}},
      {        SDL_SCANCODE_EQUALS,           kAlt,    Keystroke{0, 0x83}},
      {             SDL_SCANCODE_2,          kCtrl,    Keystroke{0, 0x03}},
      {             SDL_SCANCODE_5,          kCtrl,          std::nullopt},
      {     SDL_SCANCODE_SEMICOLON,         kShift,  Keystroke{':', 0x27}},
      {         SDL_SCANCODE_SPACE,              0,  Keystroke{' ', 0x39}},
      {SDL_SCANCODE_NONUSBACKSLASH,         kShift,  Keystroke{'|', 0x56}},
      {        SDL_SCANCODE_RETURN,              0,   Keystroke{13, 0x1C}},
      {        SDL_SCANCODE_RETURN,          kCtrl,   Keystroke{10, 0x1C}},
      {      SDL_SCANCODE_KP_ENTER,              0,   Keystroke{13, 0x1C}},
      {           SDL_SCANCODE_TAB,              0,    Keystroke{9, 0x0F}},
      {           SDL_SCANCODE_TAB,         kShift,    Keystroke{0, 0x0F}},
      {     SDL_SCANCODE_BACKSPACE,              0,    Keystroke{8, 0x0E}},
      {     SDL_SCANCODE_BACKSPACE,          kCtrl, Keystroke{0x7F, 0x0E}},
      {        SDL_SCANCODE_ESCAPE,              0,   Keystroke{27, 0x01}},
      {        SDL_SCANCODE_ESCAPE,           kAlt,          std::nullopt},
      {            SDL_SCANCODE_F1,              0,    Keystroke{0, 0x3B}},
      {            SDL_SCANCODE_F1,         kShift,    Keystroke{0, 0x54}},
      {           SDL_SCANCODE_F10,          kCtrl,    Keystroke{0, 0x67}},
      {           SDL_SCANCODE_F10,           kAlt,    Keystroke{0, 0x71}},
      {           SDL_SCANCODE_F11,              0,    Keystroke{0, 0x85}},
      {           SDL_SCANCODE_F12,           kAlt,    Keystroke{0, 0x8C}},
      {            SDL_SCANCODE_UP,              0,    Keystroke{0, 0x48}},
      {            SDL_SCANCODE_UP,          kCtrl,          std::nullopt},
      {          SDL_SCANCODE_LEFT,          kCtrl,    Keystroke{0, 0x73}},
      {          SDL_SCANCODE_HOME,          kCtrl,    Keystroke{0, 0x77}},
      {      SDL_SCANCODE_PAGEDOWN,         kShift,    Keystroke{0, 0x51}},
      {        SDL_SCANCODE_INSERT,              0,    Keystroke{0, 0x52}},
      {        SDL_SCANCODE_DELETE,              0,    Keystroke{0, 0x53}},
      {          SDL_SCANCODE_KP_7,           kNum,  Keystroke{'7', 0x47}},
      {          SDL_SCANCODE_KP_7,              0,    Keystroke{0, 0x47}},
      {          SDL_SCANCODE_KP_7,  kNum | kShift,    Keystroke{0, 0x47}},
      {          SDL_SCANCODE_KP_7,         kShift,  Keystroke{'7', 0x47}},
      {          SDL_SCANCODE_KP_5,              0,          std::nullopt},
      {          SDL_SCANCODE_KP_5,           kNum,  Keystroke{'5', 0x4C}},
      {          SDL_SCANCODE_KP_1,          kCtrl,    Keystroke{0, 0x75}},
      {     SDL_SCANCODE_KP_PERIOD,              0,    Keystroke{0, 0x53}},
      {          SDL_SCANCODE_KP_0,           kNum,  Keystroke{'0', 0x52}},
      {      SDL_SCANCODE_KP_MINUS,              0,  Keystroke{'-', 0x4A}},
      {   SDL_SCANCODE_KP_MULTIPLY,           kNum,  Keystroke{'*', 0x37}},
      {     SDL_SCANCODE_KP_DIVIDE,              0,  Keystroke{'/', 0x35}},
      {       SDL_SCANCODE_KP_PLUS,           kAlt,          std::nullopt},
      {        SDL_SCANCODE_LSHIFT,         kShift,          std::nullopt},
      {      SDL_SCANCODE_CAPSLOCK,              0,          std::nullopt},
      {          SDL_SCANCODE_LGUI,              0,          std::nullopt},
      {   SDL_SCANCODE_PRINTSCREEN,              0,          std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(host::PcKeystroke(c.Key, c.Modifiers)), Describe(c.Stroke))
        << SDL_GetScancodeName(c.Key) << " with modifiers " << c.Modifiers;
}

// The times are handed in as arguments, so the test needs no clock and no waiting. Due counts the
// repeats since it was last asked, which makes the order of the calls part of the test.
TEST(TypematicTest, TheLastKeyRepeatsAfterHalfASecondAtTheKeyboardsRate) {
  using std::chrono::milliseconds;
  host::Typematic typematic;
  EXPECT_FALSE(typematic.NextRepeat());
  typematic.Press(4, milliseconds(1000));
  EXPECT_EQ(typematic.Due(milliseconds(1499)), 0);
  // Asking too early uses nothing up: the first repeat is still due half a second after the press
  // at 1000.
  EXPECT_EQ(typematic.NextRepeat(), milliseconds(1500));
  EXPECT_EQ(typematic.Due(milliseconds(1500)), 1);
  // At 10.9 a second repeats are about 91.7 ms apart. The second one is due just after 1591, so
  // this is the last whole millisecond without it.
  EXPECT_EQ(typematic.Due(milliseconds(1591)), 0);
  // Late: every repeat that fell due meanwhile, 10.9 a second.
  EXPECT_EQ(typematic.Due(milliseconds(1500 + 1000)), 10);
  typematic.Press(7, milliseconds(3000));  // another key takes over and waits its own delay
  EXPECT_EQ(typematic.Key(), 7);
  // Key 4 has not been released yet, but only 400 ms have passed since key 7 went down, so neither
  // key may repeat.
  EXPECT_EQ(typematic.Due(milliseconds(3400)), 0);
  typematic.Release(4);  // letting go of the old one changes nothing
  EXPECT_EQ(typematic.Due(milliseconds(3500)), 1);
  typematic.Release(7);
  // Five and a half seconds after the last count a key still held would have dozens of repeats
  // waiting. Releasing the current key must leave none behind.
  EXPECT_EQ(typematic.Due(milliseconds(9000)), 0);
  EXPECT_FALSE(typematic.NextRepeat());
}

TEST(WindowPictureTest, PictureFillsTheWindowInItsShapeAtAWholeScaleWhereThatFillsMostOfIt) {
  struct Case {
    // The window's size in pixels, then the picture's own size before it is scaled.
    int WindowWidth, WindowHeight, PictureWidth, PictureHeight;
    Aspect Shape;
    Area Expected;
  };
  // The leftover space is split evenly: 1500 x 1100 with a picture of 1280 x 960 leaves 220 and
  // 140, hence 110 and 70, and halves round down. The Square rows for 720 x 348 bracket the choice
  // of scale: in 850 columns one time covers 85% of the width and is kept, in 1000 columns it
  // would cover only 72%, so the picture is stretched to 1000 x 483. A window of no size gives an
  // empty area.
  const Case cases[] = {
      {1280,  960, 640, 480, Aspect::Monitor,    {0, 0, 1280, 960}},
      {1500, 1100, 640, 480, Aspect::Monitor, {110, 70, 1280, 960}}, // twice, not 2.29 times
      {1000, 1000, 640, 480, Aspect::Monitor,  {0, 125, 1000, 750}}, // once would leave too much
      {1400, 1000, 640, 200, Aspect::Monitor,  {33, 0, 1333, 1000}}, // 200 lines five times, 4:3
      {1067,  800, 720, 400, Aspect::Monitor,    {0, 0, 1067, 800}},
      { 900,  700, 720, 400, Aspect::Monitor,    {0, 12, 900, 675}},
      { 640,  480, 720, 400, Aspect::Monitor,     {0, 0, 640, 480}}, // once would drop columns
      {1500, 1000, 720, 400,  Aspect::Square, {30, 100, 1440, 800}},
      { 850,  700, 720, 348,  Aspect::Square,  {65, 176, 720, 348}},
      {1000,  700, 720, 348,  Aspect::Square,  {0, 108, 1000, 483}},
      { 360,  300, 720, 400,  Aspect::Square,    {0, 50, 360, 200}}, // smaller than the picture
      {   0,    0, 720, 400, Aspect::Monitor,                   {}},
  };
  for (const Case& c : cases) {
    const Area area = host::FitPicture(c.WindowWidth, c.WindowHeight, c.PictureWidth, c.PictureHeight, c.Shape);
    EXPECT_EQ(area, c.Expected) << c.WindowWidth << "x" << c.WindowHeight << " for " << c.PictureWidth << "x"
                                << c.PictureHeight << ": " << area.X << "," << area.Y << " " << area.Width << "x"
                                << area.Height;
  }
  // The first two numbers are the room on the desktop, and the answer has its position at 0,0. On
  // 1024 x 768 the window takes nine tenths of each side, rounded down: 921 x 691. For 640 x 200
  // the window is twice the picture, although three times, 1920 x 600, would just fit.
  EXPECT_EQ(host::StartingWindow(1920, 1050, 720, 400, Aspect::Monitor), (Area{0, 0, 1067, 800}));
  EXPECT_EQ(host::StartingWindow(1920, 1050, 640, 200, Aspect::Square), (Area{0, 0, 1280, 400}));
  EXPECT_EQ(host::StartingWindow(1024, 768, 720, 400, Aspect::Monitor), (Area{0, 0, 921, 691}));
}

TEST(WindowPictureTest, PixelsAreThePaletteColoursRowByRow) {
  host::Picture picture;
  picture.Width = 3;
  picture.Height = 2;
  picture.Pixels = {0, 1, 2, 2, 1, 0};
  picture.Palette = {
      {   0,    0,    0},
      {   1,    2,    3},
      {0xAA, 0x55, 0x00}
  };
  // The picture is three pixels wide, but a row of the texture holds four. The filler in the
  // fourth place must survive.
  std::vector<uint32_t> texture(8, 0xDEADBEEF);  // rows of four, one left over
  // The last argument is the length of a texture row in bytes, not in pixels. Code that took rows
  // to be as wide as the picture would start the second row at element 3 instead of 4 and
  // overwrite the filler.
  host::PictureToXrgb(picture, texture.data(), 4 * sizeof(uint32_t));
  EXPECT_EQ(texture, (std::vector<uint32_t>{0x000000, 0x010203, 0xAA5500, 0xDEADBEEF, 0xAA5500, 0x010203, 0x000000,
                                            0xDEADBEEF}));
}

TEST(WindowSettingsTest, MonitorAspectAndSoundTakeTheirNamesAndRefuseOthers) {
  host::SettingError error;
  // With no settings given the defaults must come out. The same error object serves all calls in
  // this test.
  const auto defaults = host::ReadSettings({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->Monitor, host::MonitorTint::White);
  EXPECT_EQ(defaults->Shape, Aspect::Monitor);
  EXPECT_TRUE(defaults->Sound);

  const auto chosen = host::ReadSettings(
      {
          { "BEELDORAMA_MONITOR",  "amber"},
          {  "BEELDORAMA_ASPECT", "square"},
          {   "BEELDORAMA_SOUND",    "off"},
          {"BEELDORAMA_FRONTEND", "window"}
  },
      error);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Monitor, host::MonitorTint::Amber);
  EXPECT_EQ(chosen->Shape, Aspect::Square);
  EXPECT_FALSE(chosen->Sound);
  EXPECT_EQ(chosen->FrontEnd, host::FrontEndKind::Window);

  // The Dutch words of the page, in any case.
  const auto dutch = host::ReadSettings(
      {
          { "BEELDORAMA_MONITOR",    "Groen"},
          {  "BEELDORAMA_ASPECT", "vierkant"},
          {   "BEELDORAMA_SOUND",      "UIT"},
          {"BEELDORAMA_FRONTEND",  "venster"},
          {   "BEELDORAMA_FLASH",      "aan"},
          {  "BEELDORAMA_VOLUME",       "40"},
  },
      error);
  ASSERT_TRUE(dutch) << error.Message();
  EXPECT_EQ(dutch->Monitor, host::MonitorTint::Green);
  EXPECT_EQ(dutch->Shape, Aspect::Square);
  EXPECT_FALSE(dutch->Sound);
  EXPECT_EQ(dutch->FrontEnd, host::FrontEndKind::Window);
  EXPECT_EQ(dutch->Flash, host::FlashChoice::Always);
  EXPECT_EQ(dutch->Volume, 40);

  // Each setting is written as NAME=value, the way the message repeats it. The numbers cover the
  // first value past the upper bound, 101, and a number with something behind it, 5%.
  const std::pair<std::string, std::string> refused[] = {
      {"BEELDORAMA_MONITOR=purple",
       "beeldorama: BEELDORAMA_MONITOR=purple: onbekende schermkleur; kies uit: white, wit, green, groen, amber"    },
      {   "BEELDORAMA_ASPECT=16:9",
       "beeldorama: BEELDORAMA_ASPECT=16:9: onbekende beeldverhouding; kies uit: 4:3, square, vierkant"             },
      {      "BEELDORAMA_SOUND=ja", "beeldorama: BEELDORAMA_SOUND=ja: onbekende waarde; kies uit: on, aan, off, uit"},
      {    "BEELDORAMA_VOLUME=101",             "beeldorama: BEELDORAMA_VOLUME=101: geen getal van 0 tot en met 100"},
      {     "BEELDORAMA_VOLUME=5%",              "beeldorama: BEELDORAMA_VOLUME=5%: geen getal van 0 tot en met 100"},
      {    "BEELDORAMA_FLASH=soms",
       "beeldorama: BEELDORAMA_FLASH=soms: onbekende waarde; kies uit: auto, on, aan, off, uit"                     },
  };
  for (const auto& [setting, message] : refused) {
    // Split at the first equals sign into the name and value that ReadSettings takes.
    const size_t equals = setting.find('=');
    EXPECT_FALSE(host::ReadSettings(
        {
            {setting.substr(0, equals), setting.substr(equals + 1)}
    },
        error));
    // The whole message is compared, so adding an accepted word to a setting means changing the
    // list here too.
    EXPECT_EQ(error.Message(), message);
  }
}

// The whole program in a window on SDL's dummy video, in a folder of its own, where SDL saves
// every presented frame as SDL_window1-NNNNNNNN.bmp.
std::string WindowCommand(const fs::path& folder, const std::string& extra) {
  // The cd makes the frames, errors.txt and a relative snapshot folder land in the run's own
  // folder. env -i keeps the caller's settings out. Because of exec the program takes over the
  // shell's process, so a signal sent to that process id reaches the program itself. The extra
  // settings go into the shell text as they are: a value with blanks needs single quotes, and a
  // double quote would end the quoting in RunInWindow.
  return "cd '" + folder.string() +
         "' && exec env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 "
         "SDL_AUDIODRIVER=dummy BEELDORAMA_FRONTEND=window " +
         extra + " " BEELDORAMA_EXECUTABLE " >/dev/null 2>errors.txt";
}

int RunInWindow(const fs::path& folder, const std::string& extra) {
  // A run that hangs is ended by timeout after 60 seconds and then reports 124, so a test waiting
  // for another status fails instead of standing still.
  const int status = std::system(("timeout 60 sh -c \"" + WindowCommand(folder, extra) + "\"").c_str());
  // The result is the program's exit status as passed on by the shell, or -1 if the shell itself
  // did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Frame {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0x00RRGGBB
  // Pixels are stored row by row. There is no check on the range: x = -1 would give the last pixel
  // of the row above, so callers stay inside the frame.
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  // Size and all pixels together; PresentedFrames uses this to fold repeated frames into one.
  bool operator==(const Frame&) const = default;
};

// Gives the frames in the order they were presented, with equal neighbours folded into one. A
// picture that comes back after another one counts again: list, list, trial, list becomes three
// frames.
std::vector<Frame> PresentedFrames(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  // A directory is listed in no particular order. The numbers in the names are padded with zeros,
  // so sorting by name is sorting by time.
  std::sort(files.begin(), files.end());
  std::vector<Frame> frames;
  for (const fs::path& file : files) {
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    EXPECT_NE(loaded, nullptr) << file << ": " << SDL_GetError();
    if (loaded == nullptr) continue;
    // Converted to one 32-bit layout, whatever the depth of the file, so that the rows below can
    // be read as whole uint32_t values.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    Frame frame{surface->w, surface->h, {}};
    for (int y = 0; y < surface->h; ++y) {
      // The pitch is the length of a row in bytes and may include padding, so each row is found
      // through it rather than through the width.
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      // The top byte carries no colour in this layout. Clearing it keeps comparisons to red, green
      // and blue.
      for (int x = 0; x < surface->w; ++x) frame.Pixels.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(surface);
    // A window uncovered or resized shows the same picture again.
    if (frames.empty() || !(frames.back() == frame)) frames.push_back(std::move(frame));
  }
  return frames;
}

// Packed like the pixels of a Frame: red 0xAA, green 0x55 and blue 0 give 0xAA5500.
uint32_t Colour(const host::Rgb& rgb) { return static_cast<uint32_t>(rgb.Red) << 16 | rgb.Green << 8 | rgb.Blue; }

// Each pixel of the picture at the centre of its place in the window; black around it.
void ExpectFrameShowsPicture(const Frame& frame, const host::PalettePng& png, Aspect shape, int number) {
  // The place of the picture is worked out with host::FitPicture, so the caller must pass the same
  // shape the run was given. With another one the samples below fall in the wrong places.
  const Area area = host::FitPicture(frame.Width, frame.Height, png.Width, png.Height, shape);
  // A fatal failure leaves only this helper; the test that called it goes on with its next frame.
  ASSERT_GT(area.Width, 0);
  // Reporting stops after five wrong pixels, since a frame that shows another picture would
  // otherwise print a failure for nearly every pixel.
  int wrong = 0;
  for (int y = 0; y < png.Height && wrong < 5; ++y)
    for (int x = 0; x < png.Width && wrong < 5; ++x) {
      // Half a pixel is added to sample the middle, away from the edges where scaling may round
      // either way. For 720 columns shown over 1067, column 0 is read at 0 and column 719 at 1066,
      // so both ends stay inside the area.
      const int wx = area.X + static_cast<int>((x + 0.5) * area.Width / png.Width);
      const int wy = area.Y + static_cast<int>((y + 0.5) * area.Height / png.Height);
      const uint32_t expected = Colour(png.Palette[png.At(x, y)]);
      if (frame.At(wx, wy) == expected) continue;
      ADD_FAILURE() << "frame " << number << " at picture " << x << "," << y << ": " << std::hex << frame.At(wx, wy)
                    << " instead of " << expected;
      ++wrong;
    }
  // The columns that touch the picture on the left and right must be black over the full height.
  // The conditions skip a side without a border, where the read would fall outside the frame's
  // row.
  for (int y = 0; y < frame.Height; ++y) {
    if (area.X > 0) {
      EXPECT_EQ(frame.At(area.X - 1, y), 0u);
    }
    if (area.X + area.Width < frame.Width) {
      EXPECT_EQ(frame.At(area.X + area.Width, y), 0u);
    }
  }
  // Above the picture one pixel is sampled, halfway across the window and directly over the top
  // row.
  if (area.Y > 0) {
    EXPECT_EQ(frame.At(frame.Width / 2, area.Y - 1), 0u);
  }
}

// The snapshot pictures in order; the last is written after the program ended, never shown.
std::vector<host::PalettePng> SnapshotPictures(const fs::path& folder) {
  std::vector<host::PalettePng> pictures;
  // Counts up from 001.png and stops at the first number without a file, so the names must follow
  // each other without a gap.
  for (int number = 1;; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", number);
    if (!fs::exists(folder / name)) break;
    std::string error;
    auto png = host::ReadPalettePng(folder / name, error);
    // A picture that can't be read fails the test and is left out, which moves the later ones up
    // one place in the result.
    EXPECT_TRUE(png) << error;
    if (png) pictures.push_back(std::move(*png));
  }
  return pictures;
}

struct FramesCase {
  const char* Adapter;
  const char* Keys;
  // More NAME=value settings, put into the shell command as they stand.
  const char* Extra;
  // Must agree with BEELDORAMA_ASPECT in Extra, or with the default when that is not set there. It
  // decides where the test looks for the pixels.
  Aspect Shape;
  size_t Screens;  // one for each key typed
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter in its
// messages, instead of printing the bytes of the struct.
void PrintTo(const FramesCase& c, std::ostream* out) { *out << c.Adapter << " " << c.Keys; }

// The instantiation below puts its prefix before the name, as Runs/WindowFramesTest, so the plain
// tests that are also called WindowFramesTest form a suite of their own.
class WindowFramesTest : public ::testing::TestWithParam<FramesCase> {};

TEST_P(WindowFramesTest, PresentedFramesAreThePicturesOfTheSnapshots) {
  const FramesCase& c = GetParam();
  const fs::path folder = testing::TemporaryFolder("frames");
  // The key setting is quoted as a whole because its value has blanks and the shell would
  // otherwise split it.
  const std::string extra = std::string("BEELDORAMA_ADAPTER=") + c.Adapter + " 'BEELDORAMA_KEYS=" + c.Keys +
                            "' BEELDORAMA_SNAPSHOTS=snapshots " + c.Extra;
  ASSERT_EQ(RunInWindow(folder, extra), 0);
  const std::vector<Frame> frames = PresentedFrames(folder);
  const std::vector<host::PalettePng> pictures = SnapshotPictures(folder / "snapshots" / "run001");
  // One frame for each key works because neighbouring screens differ. In the vga run they are the
  // title, the list, trial 1, the list, trial 9, the list, the instructions and the list: eight
  // screens for eight keys. Two equal ones in a row would be folded and make the count too low.
  ASSERT_EQ(frames.size(), c.Screens);
  // One more than the frames, for the snapshot written after the end. Both counts are fatal
  // checks, as the loop uses one index for both lists.
  ASSERT_EQ(pictures.size(), c.Screens + 1);
  for (size_t i = 0; i < frames.size(); ++i)
    ExpectFrameShowsPicture(frames[i], pictures[i], c.Shape, static_cast<int>(i + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowFramesTest,
    ::testing::Values(FramesCase{"vga", "Space 1 Space 9 Space F1 Esc Esc", "", Aspect::Monitor, 8},
                      FramesCase{"hercules", "Space 3 Space Esc", "BEELDORAMA_MONITOR=green BEELDORAMA_ASPECT=square",
                                 Aspect::Square, 4}),
    [](const ::testing::TestParamInfo<FramesCase>& run) { return std::string(run.param.Adapter); });

TEST(WindowFramesTest, MonoPicturesTakeTheMonitorsTint) {
  const fs::path folder = testing::TemporaryFolder("green");
  ASSERT_EQ(RunInWindow(folder,
                        "BEELDORAMA_ADAPTER=mda BEELDORAMA_MONITOR=green 'BEELDORAMA_KEYS=Space Esc' "
                        "BEELDORAMA_SNAPSHOTS=snapshots"),
            0);
  const std::vector<host::PalettePng> pictures = SnapshotPictures(folder / "snapshots" / "run001");
  // Picture 0 is the title and picture 1 the list, which is the one looked at below.
  ASSERT_GE(pictures.size(), 2u);
  int lit = 0;
  for (uint8_t index : pictures[1].Indices) {
    const host::Rgb colour = pictures[1].Palette[index];
    // Black has no tint to check. The count of the other pixels makes sure that an entirely black
    // picture doesn't pass.
    if (colour == host::Rgb{0, 0, 0}) continue;
    ++lit;
    // Only the balance of the colour is checked: green above both red and blue, not the exact
    // shade.
    ASSERT_GT(colour.Green, colour.Red);
    ASSERT_GT(colour.Green, colour.Blue);
  }
  EXPECT_GT(lit, 0);
}

bool Flashed(const Frame& frame) {
  // Two opposite corners stand for the whole edge.
  return frame.At(0, 0) == Colour(host::kFlashColour) &&
         frame.At(frame.Width - 1, frame.Height - 1) == Colour(host::kFlashColour);
}

// A "nee" digit beeps; where the sound plays nowhere the window's edge flashes, and the PC's screen
// (its snapshots, the picture inside the band) stays as the program drew it.
TEST(WindowFramesTest, ARefusedKeyFlashesTheEdgeWhereNoSoundPlays) {
  struct Case {
    const char* Extra;
    bool Flashes;
  };
  const Case cases[] = {
      {                     "BEELDORAMA_SOUND=off",  true},
      {"BEELDORAMA_SOUND=uit BEELDORAMA_FLASH=uit", false},
      {                                         "", false}, // the dummy device plays
      {                      "BEELDORAMA_FLASH=on",  true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Extra);
    const fs::path folder = testing::TemporaryFolder("flash");
    ASSERT_EQ(
        RunInWindow(folder, std::string("'BEELDORAMA_KEYS=Space 3 Esc' BEELDORAMA_SNAPSHOTS=snapshots ") + test.Extra),
        0);
    const std::vector<Frame> frames = PresentedFrames(folder);
    const std::vector<host::PalettePng> pictures = SnapshotPictures(folder / "snapshots" / "run001");
    // The title and the list, each once: the refusal changes no screen.
    ASSERT_EQ(pictures.size(), 3u);
    // The first flashed frame, if there is one. Runs that must not flash are done after the next
    // check.
    const auto flashed = std::find_if(frames.begin(), frames.end(), Flashed);
    EXPECT_EQ(flashed != frames.end(), test.Flashes);
    if (flashed == frames.end()) continue;
    // Inside the band, the list as it was drawn before the key.
    ASSERT_NE(flashed, frames.begin());
    // The frame presented just before the flash. The check above makes sure there is one,
    // otherwise this would read in front of the vector.
    const Frame& before = *(flashed - 1);
    ASSERT_EQ(before.Width, flashed->Width);
    // Only the inside is compared, because the flash covers a band this wide on all four sides.
    const int band = host::FlashBand(flashed->Width, flashed->Height);
    int differing = 0;
    for (int y = band; y < flashed->Height - band; ++y)
      for (int x = band; x < flashed->Width - band; ++x) differing += flashed->At(x, y) != before.At(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(Flashed(before));
  }
}

TEST(WindowRunTest, ClosingTheWindowEndsTheRunAsCtrlCDoes) {
  const fs::path folder = testing::TemporaryFolder("close");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The shell replaces itself with the program, so the child's process id is the program's and
    // the signal below goes straight to it.
    execl("/bin/sh", "sh", "-c", WindowCommand(folder, "").c_str(), static_cast<char*>(nullptr));
    // Reached only when the shell can't be started. _exit leaves without running the test
    // program's own exit handlers a second time in the child.
    _exit(127);
  }
  // SDL turns SIGINT into the same quit event as the window's close button.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The first saved frame shows that the window is up. A SIGINT that arrives before SDL has its
  // handler in place would kill the process by its default action and fail the check for a normal
  // exit.
  while (!fs::exists(folder / "SDL_window1-00000001.bmp") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(child, SIGINT);
  int status = 0;
  pid_t ended = 0;
  // Polled without blocking, so a program that ignores the signal can't hold up the test. The
  // deadline covers starting and ending together.
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ended == 0) {
    kill(child, SIGKILL);
    // Collects the killed child, so that it doesn't stay behind as a zombie.
    waitpid(child, &status, 0);
    FAIL() << "the program did not end";
  }
  ASSERT_TRUE(WIFEXITED(status));
  // 128 and the number of SIGINT, 2. The program reports this as an ordinary exit status and is
  // not itself killed by the signal.
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

// A person at the window, in this process: SDL events put in the queue before each wait.
struct Person final : pc::PcHost {
  explicit Person(host::WindowFrontEnd& window) : Window(window) {}
  // Called when the program wants a key and has none. The screen is recorded first, then the next
  // batch of events goes into SDL's queue, and only then does the window get its turn, so it finds
  // the batch during this same wait.
  void KeyboardEmpty(pc::EmulatedPc& pc) override {
    std::string text;
    for (const std::string& row : testing::ScreenText(pc)) text += row + "\n";
    Screens.push_back(text);
    // The second wait is at the list in the tests that use this picture. It is what a PrintScreen
    // pressed in that wait must save.
    if (Screens.size() == 2) ListPicture = host::MakePicture(pc);
    // Once the batches are used up nothing more is pushed, so the last batch has to end the run.
    // The tests here close with Quit().
    if (next < Events.size())
      for (SDL_Event event : Events[next++]) SDL_PushEvent(&event);
    Window.KeyboardEmpty(pc);
  }
  void KeysArrived(pc::EmulatedPc& pc) override { Window.KeysArrived(pc); }
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override { Window.SpeakerChanged(pc, event); }

  // Only a reference: RunWithPerson destroys the window at its end. After that the recorded
  // screens and the picture may still be read, but no call may go through this any more.
  host::WindowFrontEnd& Window;
  // One inner list for each time the program waits, its events pushed in the order given.
  std::vector<std::vector<SDL_Event>> Events;
  size_t next = 0;
  std::vector<std::string> Screens;
  host::Picture ListPicture;
};

// The program run to its end with the person at the keys, the window finished and closed.
host::RunResult RunWithPerson(std::unique_ptr<host::WindowFrontEnd>& window, testing::TestPc& rig, Person& person) {
  rig.Pc.SetHost(&person);
  host::RunResult result = host::RunProgramOn(rig.Pc);
  // Finish still needs the machine and the result. The machine then lets go of the person, and the
  // window is destroyed last, so nothing can call into a window that is gone.
  window->Finish(rig.Pc, result);
  rig.Pc.SetHost(nullptr);
  window.reset();
  return result;
}

// A repeat other than 0 marks a press made by the desktop's own key repeat rather than by a
// finger.
SDL_Event KeyDown(SDL_Scancode key, uint16_t modifiers = 0, uint8_t repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = key;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

std::unique_ptr<host::WindowFrontEnd> OpenDummyWindow() {
  // Set before the window is opened, because SDL picks its video driver when it starts. The
  // setting stays for the rest of the test process.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const host::EnvironmentLookup environment{
      {"BEELDORAMA_FRONTEND", "window"},
      {   "BEELDORAMA_SOUND",    "off"}
  };
  host::SettingError settingError;
  const auto settings = host::ReadSettings(environment, settingError);
  // The caller gets a null pointer both here and when the window can't be opened, so each test
  // checks it before going on.
  if (!settings) return nullptr;
  std::string error;
  const host::FrontEndContext context{*settings, environment, testing::TestFonts(), nullptr};
  std::unique_ptr<host::WindowFrontEnd> window = host::WindowFrontEnd::Open(context, error);
  EXPECT_TRUE(window) << error;
  return window;
}

std::string ReadFileText(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// PrintScreen writes into the current folder.
struct InFolder {
  explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
  // Runs on every way out of the test, a fatal check included. The current folder belongs to the
  // whole process, and later tests would otherwise start in this one.
  ~InFolder() { fs::current_path(before); }
  // Initialised before the constructor's body runs, so it holds the old folder although the
  // constructor then changes it.
  fs::path before = fs::current_path();
};

TEST(WindowRunTest, KeysReachThePcButTheWindowsOwnKeysAndTheDesktopsRepeatsDoNot) {
  const fs::path folder = testing::TemporaryFolder("person");
  const InFolder inFolder(folder);
  std::unique_ptr<host::WindowFrontEnd> window = OpenDummyWindow();
  ASSERT_TRUE(window);

  testing::TestPc rig("vga");
  Person person(*window);
  person.Events = {
      {KeyDown(SDL_SCANCODE_SPACE)       },
 // On the list: full screen, a picture, a digit the desktop repeated; then F1.
      {KeyDown(SDL_SCANCODE_RETURN,       KMOD_LALT), KeyDown(SDL_SCANCODE_PRINTSCREEN), KeyDown(SDL_SCANCODE_1, 0, 1),
       KeyDown(SDL_SCANCODE_F1)},
      {                     Quit()},
  };
  const host::RunResult result = RunWithPerson(window, rig, person);

  EXPECT_EQ(result.Status, 130);
  // Three waits: the title, the list and the instructions. Had the repeated 1 reached the PC, a
  // trial would have come after the list, and the third screen would not be the instructions.
  ASSERT_EQ(person.Screens.size(), 3u);
  EXPECT_NE(person.Screens[0], person.Screens[1]);
  EXPECT_NE(person.Screens[2].find("INSTRUKTIES"), std::string::npos) << person.Screens[2];
  std::string pngError;
  const auto saved = host::ReadPalettePng(folder / "beeldorama-vga-tekst-001.png", pngError);
  ASSERT_TRUE(saved) << pngError;
  EXPECT_EQ(saved->Width, person.ListPicture.Width);
  // The file must hold the screen as it was when PrintScreen was pressed, not the instructions
  // that follow it.
  EXPECT_EQ(saved->Indices, person.ListPicture.Pixels);
  // One press gives one file; the next number must stay free.
  EXPECT_FALSE(fs::exists(folder / "beeldorama-vga-tekst-002.png"));
}

// The memory test in a window: its march shown as it goes, its result, a key that ends it.
TEST(WindowRunTest, TheMemoryTestShowsItsMarchAndItsResult) {
  const fs::path folder = testing::TemporaryFolder("window-memtest");
  const int status =
      RunInWindow(folder, "BEELDORAMA_ADAPTER=cga BEELDORAMA_MEMTEST=on BEELDORAMA_VIDEO_FAULTS=chip:0.3 BEELDORAMA_KEYS=Enter");
  EXPECT_EQ(status, 4);
  const std::vector<Frame> frames = PresentedFrames(folder);
  // At least one frame of the march in graphics and the result in text.
  ASSERT_GE(frames.size(), 2u);
  // Equal neighbours are already folded, but the first and last frame could still be the same
  // picture. This shows that the run ended on something other than what it started with.
  EXPECT_NE(frames.front(), frames.back());
}

// A key pressed before the title is complete goes into the keyboard buffer then, and the
// title's flush discards it: the Esc that follows ends the title, not the program.
TEST(WindowRunTest, AKeyPressedBeforeTheTitleIsDrawnDoesNotEndIt) {
  std::unique_ptr<host::WindowFrontEnd> window = OpenDummyWindow();
  ASSERT_TRUE(window);
  testing::TestPc rig("vga");
  Person person(*window);
  SDL_Event early = KeyDown(SDL_SCANCODE_X);
  // Pushed before the program starts, so it is waiting in the queue while the title is still being
  // drawn. The events of the person come only at the first wait.
  SDL_PushEvent(&early);
  person.Events = {{KeyDown(SDL_SCANCODE_ESCAPE)}, {Quit()}};
  const host::RunResult result = RunWithPerson(window, rig, person);

  EXPECT_EQ(result.Status, 130);
  // Had the X outlived the flush, it would have ended the title without a wait. The first recorded
  // screen would then be the list, and the Esc would have ended the program there.
  ASSERT_EQ(person.Screens.size(), 2u);
  EXPECT_NE(person.Screens[0].find("willekeurige toets"), std::string::npos) << person.Screens[0];
  EXPECT_NE(person.Screens[1].find("Omschrijving"), std::string::npos) << person.Screens[1];
}

TEST(WindowRunTest, PrintScreenNeverWritesThroughALinkNorOverAName) {
  struct Case {
    const char* Planted;  // a link, to a file of someone else's or to nothing
    // True when the link points to a name where no file exists.
    bool Dangling;
    int Status;
    const char* Saved;  // where the picture goes, if anywhere
  };
  // A picture name that is taken, even by a link to nothing, is passed over for the next number
  // and the run goes on to its normal end. A link at the temporary name stops the run with status
  // 2, and no picture is left.
  const Case cases[] = {
      {    "beeldorama-vga-tekst-001.png",  true, 130, "beeldorama-vga-tekst-002.png"},
      {"beeldorama-vga-tekst-001.png.tmp", false,   2,                        nullptr},
      {"beeldorama-vga-tekst-001.png.tmp",  true,   2,                        nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.Planted) + (test.Dangling ? " to nothing" : " to a file"));
    const fs::path place = testing::TemporaryFolder("planted");
    // The file the link points to lies outside the current folder, so the listing at the end shows
    // only what was put or written in that folder.
    const fs::path folder = place / "here", victim = place / "victim";
    fs::create_directory(folder);
    if (!test.Dangling) std::ofstream(victim) << "not the program's\n";
    fs::create_symlink(victim, folder / test.Planted);
    const InFolder inFolder(folder);

    std::unique_ptr<host::WindowFrontEnd> window = OpenDummyWindow();
    ASSERT_TRUE(window);
    testing::TestPc rig("vga");
    Person person(*window);
    person.Events = {
        {      KeyDown(SDL_SCANCODE_SPACE)},
        { KeyDown(SDL_SCANCODE_PRINTSCREEN),                           Quit()}
    };
    const host::RunResult result = RunWithPerson(window, rig, person);

    EXPECT_EQ(result.Status, test.Status) << result.Message;
    if (test.Status == 2) {
      // The user must be told which name stood in the way.
      EXPECT_NE(result.Message.find(test.Planted), std::string::npos) << result.Message;
    }
    // An existing file must keep its text. For a link to nothing, writing through it would have
    // created the file with the picture in it.
    EXPECT_EQ(fs::exists(victim) ? ReadFileText(victim) : "", test.Dangling ? "" : "not the program's\n");
    // The link itself must still be there too: renaming a finished picture onto its name would
    // have replaced it.
    EXPECT_TRUE(fs::is_symlink(folder / test.Planted));
    std::vector<std::string> pictures;
    // symlink_status looks at the link and not at its target, so the planted link is left out. A
    // temporary file left behind would show up here as an extra name.
    for (const auto& entry : fs::directory_iterator(folder))
      if (!fs::is_symlink(entry.symlink_status())) pictures.push_back(entry.path().filename().string());
    EXPECT_EQ(pictures, test.Saved ? std::vector<std::string>{test.Saved} : std::vector<std::string>{});
  }
}

// The reasons SDL gives in English, said in Dutch.
TEST(WindowSettingsTest, AWindowThatCannotOpenSaysWhyInDutch) {
  const std::pair<const char*, const char*> cases[] = {
      {         "DISPLAY=:999",                                  "(geen X-beeldscherm te bereiken)"},
      {"SDL_VIDEODRIVER=bogus",          "(het beeldstuurprogramma bogus is hier niet beschikbaar)"},
 // Nothing but this line: no library's own words in English before it.
      {                     "", "(geen bureaublad: DISPLAY en WAYLAND_DISPLAY zijn niet ingesteld)"},
  };
  const fs::path errors = testing::TemporaryFolder("reasons") / "errors";
  for (const auto& [environment, reason] : cases) {
    // The setting goes in unquoted, so the empty one adds nothing. env -i has removed DISPLAY and
    // WAYLAND_DISPLAY, which is what the last case needs.
    const std::string command = std::string("env -i PATH=/usr/bin:/bin BEELDORAMA_FRONTEND=window ") + environment +
                                " " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << environment;
    // All of the error output is compared, so one extra line from a library fails the test. The
    // redirection empties the file again for each case.
    EXPECT_EQ(ReadFileText(errors), std::string("beeldorama: er gaat hier geen venster open ") + reason + "\n");
  }
}

// An X server of its own for a test, on a display number it picks itself.
class XServer {
public:
  // With -displayfd the server picks a free display number and writes it to the pipe once it can
  // take connections. Reading that number is therefore also the wait for the server to be ready.
  // If anything fails the display name stays empty, which the tests check before using it.
  XServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      dup2(quiet, STDOUT_FILENO);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent has to close its own writing end. Otherwise the read below would never see the
    // end of the pipe when the server fails to start, and would wait for ever.
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = read(ready[0], number, sizeof number - 1);
    close(ready[0]);
    // The newline is left off: the three bytes "99" and a newline become ":99".
    if (got > 0) display_.assign(":").append(number, static_cast<size_t>(got - (number[got - 1] == '\n')));
  }
  ~XServer() { Kill(); }
  const std::string& Display() const { return display_; }
  void Kill() {
    // Covers a second call, since the destructor comes after an earlier Kill, and also a failed
    // fork: kill with -1 would signal every process it is allowed to.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waits until the server has really gone, so that callers can count on it, and frees its
    // process id.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

private:
  pid_t pid_ = 0;
  std::string display_;
};

TEST(WindowRunTest, TheXServerGoingAwayAtAnyMomentEndsTheRunInTheProgramsOwnWords) {
  if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "no Xvfb";
  const fs::path folder = testing::TemporaryFolder("xvfb");
  // A fixed seed gives the same moments on each run, so a failure at one of them can be tried
  // again.
  std::mt19937 random(14);
  // Killed while the window opens, while it shows the trials and screens, and while it waits.
  std::vector<int> moments;
  for (int run = 0; run < 24; ++run) moments.push_back(std::uniform_int_distribution(0, 600)(random));
  for (int run = 0; run < 3; ++run) moments.push_back(std::uniform_int_distribution(1500, 2000)(random));
  // Counts the runs in which the window was already up when the server went.
  int gone = 0;
  for (const int moment : moments) {
    SCOPED_TRACE("killed after " + std::to_string(moment) + " ms");
    XServer server;
    ASSERT_FALSE(server.Display().empty());
    const std::string command =
        "exec env -i PATH=/usr/bin:/bin DISPLAY=" + server.Display() +
        " BEELDORAMA_FRONTEND=window BEELDORAMA_SOUND=off 'BEELDORAMA_KEYS=x 1 x 2 x 8 x 9 x' " +
        BEELDORAMA_EXECUTABLE " >/dev/null 2>'" + (folder / "errors").string() + "'";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(moment));
    server.Kill();
    int status = 0;
    // Counted from the moment the server was killed: the program gets 20 seconds to notice and
    // end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the program did not end";
      continue;
    }
    const std::string errors = ReadFileText(folder / "errors");
    // A crash or any other death by signal fails here, with whatever the program wrote as the
    // message.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << errors;
    // Two ends are accepted, depending on the moment. When the display is lost under an open
    // window the status is 129 with one fixed line; when it is lost before that, the status is 2
    // with the line about a window that can't open.
    if (WEXITSTATUS(status) == 129) {
      ++gone;
      EXPECT_EQ(errors, "beeldorama: het beeldscherm is weg; het programma stopt\n");
    } else {
      // Gone before SDL reached it: no window opens.
      EXPECT_EQ(WEXITSTATUS(status), 2) << errors;
      EXPECT_TRUE(errors.starts_with("beeldorama: er gaat hier geen venster open") &&
                  std::count(errors.begin(), errors.end(), '\n') == 1)
          << errors;
    }
  }
  // Without this the test would also pass if no window ever opened. The three late moments are
  // there to reach a program that is already showing its screens.
  EXPECT_GE(gone, 3);
}

// With no window manager to grant it, full screen leaves the window as it was: the picture is
// drawn for the window the server shows, whole, not for the desktop SDL believes it has, and the
// window's title names the adapter and its monitor.
TEST(WindowRunTest, FullScreenWithoutAWindowManagerDrawsForTheWindowAsItIs) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "no Xvfb or xdotool";
  const fs::path folder = testing::TemporaryFolder("fullscreen");
  XServer server;
  ASSERT_FALSE(server.Display().empty());
  const std::string title = "Beeldorama – Hercules, groen monochroom scherm";
  const std::string environment = "env -i PATH=/usr/bin:/bin DISPLAY=" + server.Display();
  // The one scripted key leaves the title, so the program then waits at the list while the window
  // is examined.
  const std::string command = "cd '" + folder.string() + "' && exec " + environment +
                              " BEELDORAMA_FRONTEND=window BEELDORAMA_SOUND=off BEELDORAMA_ADAPTER=hercules "
                              "BEELDORAMA_MONITOR=groen 'BEELDORAMA_KEYS=Space' BEELDORAMA_SNAPSHOTS=snapshots " +
                              BEELDORAMA_EXECUTABLE " >/dev/null 2>errors.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const testing::WindowImage before = testing::ReadWindowImage(server.Display(), title);
  // There is no window manager to give the window the focus, so the pointer is moved inside it
  // first and the key press then arrives there. %1 is the first window the search found.
  const std::string keys = environment + " xdotool search --name Beeldorama mousemove --window %1 5 5 key alt+Return";
  EXPECT_EQ(std::system(keys.c_str()), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const testing::WindowImage after = testing::ReadWindowImage(server.Display(), title);
  // Ended before the fatal checks below, so that a failing one can't leave the program running.
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);

  ASSERT_GT(before.Width, 0) << "no window titled " << title;
  EXPECT_EQ(after.Width, before.Width);
  EXPECT_EQ(after.Height, before.Height);
  const std::vector<host::PalettePng> pictures = SnapshotPictures(folder / "snapshots" / "run001");
  // The second snapshot is the list, the screen that stood in the window when its image was taken.
  ASSERT_GE(pictures.size(), 2u);
  const Frame frame{after.Width, after.Height, after.Pixels};
  // No aspect was set for this run, so the default 4:3 of the monitor decides where the picture
  // must be.
  ExpectFrameShowsPicture(frame, pictures[1], Aspect::Monitor, 2);
}

}  // namespace
}  // namespace beeldorama
