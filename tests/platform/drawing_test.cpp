// The drawing operations and the graphics test pattern, checked on the pixels they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/RebuildCatalogue.h"
#include "tests/harness/CaseNames.h"
#include "tests/harness/TestMachine.h"
#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

using testing::FailureRecorder;

struct DrawRig : testing::TestPlatform {
  DrawRig(std::string_view adapter, int16_t mode) : TestPlatform(adapter) {
    Services->Failures.Install(&recorder);
    Services->Display.SetScreenMode(mode);
  }
  DisplayService& Display() { return Services->Display; }
  // The pixels set to a non-zero value, as (x, y) pairs.
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> lit;
    const auto& geometry = Pc.Geometry();
    for (int y = 0; y < geometry.Height; ++y)
      for (int x = 0; x < geometry.Width; ++x)
        if (Pc.PixelAt(x, y) != 0) lit.insert({x, y});
    return lit;
  }
  FailureRecorder recorder;
};

LogicalPoint P(float x, float y) { return {x, y}; }

struct Resolution {
  const char* Adapter;
  int16_t Mode;
  int Width, Height;
  int FrameTop;
  int CentreX, CentreY;
};

constexpr Resolution kResolutions[] = {
    {     "vga",  1, 320, 200, 26, 160, 112},
    {     "vga",  2, 640, 200, 26, 319, 112},
    {"hercules",  3, 720, 348, 45, 359, 196},
    {     "vga",  9, 640, 350, 46, 319, 197},
    {     "vga", 12, 640, 480, 62, 319, 271},
};

TEST(DrawingTest, TheLogicalWindowMapsFrameAndCentre) {
  for (const Resolution& screen : kResolutions) {
    SCOPED_TRACE(screen.Mode);
    DrawRig rig(screen.Adapter, screen.Mode);
    rig.Display().SetLogicalWindow(P(1000, 1300), P(-1000, -1000));
    // A line from a point to itself is that point's pixel.
    const auto pixelOf = [&](float x, float y) {
      DrawRig blank(screen.Adapter, screen.Mode);
      blank.Display().SetLogicalWindow(P(1000, 1300), P(-1000, -1000));
      blank.Display().DrawLine(P(x, y), P(x, y));
      const auto lit = blank.Lit();
      EXPECT_EQ(lit.size(), 1u);
      return lit.empty() ? std::pair{-1, -1} : *lit.begin();
    };
    EXPECT_EQ(pixelOf(0, 0), (std::pair{screen.CentreX, screen.CentreY}));
    EXPECT_EQ(pixelOf(-1000, -1000), (std::pair{0, screen.Height - 1}));
    EXPECT_EQ(pixelOf(1000, 1000), (std::pair{screen.Width - 1, screen.FrameTop}));
    EXPECT_EQ(pixelOf(-1000, 1300), (std::pair{0, 0}));
    EXPECT_TRUE(rig.recorder.Codes.empty());
  }
}

// The mapping in doubles, as the window's single-precision scale gives it: where a point lands.
std::optional<std::pair<int, int>> MappedInDoubles(float xMin, float yMin, float xMax, float yMax, float x, float y,
                                                   int width, int height) {
  const float scaleX = static_cast<float>(width - 1) / (xMax - xMin);
  const float scaleY = static_cast<float>(height - 1) / (yMax - yMin);
  const double pixelX = (double{x} - xMin) * scaleX;
  const double pixelY = (height - 1) - (double{y} - yMin) * scaleY;
  if (pixelX > 32767 || pixelX < -32768 || pixelY > 32767 || pixelY < -32768) return std::nullopt;
  // The default rounding mode rounds half to even.
  return std::pair{static_cast<int>(std::nearbyint(pixelX)), static_cast<int>(std::nearbyint(pixelY))};
}

TEST(DrawingTest, WholeNumberedPointsLandWhereTheDoubleMappingPutsThem) {
  DrawRig rig("vga", 12);
  std::mt19937 random(17);
  // Small windows give scales of whole and half pixels (half-way cases), large ones fractions.
  std::uniform_int_distribution<int> corner(-3000, 3000);
  std::uniform_int_distribution<int> span(1, 4000);
  int checked = 0, refused = 0;
  for (int window = 0; window < 60; ++window) {
    const float xMin = static_cast<float>(corner(random));
    const float yMin = static_cast<float>(corner(random));
    const float xMax = xMin + static_cast<float>(window < 10 ? 2 * 639 / (1 + window % 3) : span(random));
    const float yMax = yMin + static_cast<float>(window < 10 ? 2 * 479 / (1 + window % 2) : span(random));
    rig.Display().SetLogicalWindow(P(xMin, yMin), P(xMax, yMax));
    std::uniform_int_distribution<int> insideX(static_cast<int>(xMin) - 50, static_cast<int>(xMax) + 50);
    std::uniform_int_distribution<int> insideY(static_cast<int>(yMin) - 50, static_cast<int>(yMax) + 50);
    for (int point = 0; point < 20; ++point) {
      const float x = static_cast<float>(window % 7 == 6 ? corner(random) * 1000 : insideX(random));
      const float y = static_cast<float>(insideY(random));
      SCOPED_TRACE(::testing::Message() << "window " << xMin << "," << yMin << " to " << xMax << "," << yMax
                                        << ", point " << x << "," << y);
      const auto expected = MappedInDoubles(xMin, yMin, xMax, yMax, x, y, 640, 480);
      rig.recorder.Codes.clear();
      rig.Display().DrawLine(P(x, y), P(x, y));
      if (!expected) {
        EXPECT_EQ(rig.recorder.Codes, std::vector<ErrorCode>{kArithmeticFault});
        ++refused;
        continue;
      }
      EXPECT_TRUE(rig.recorder.Codes.empty());
      const auto [pixelX, pixelY] = *expected;
      if (pixelX < 0 || pixelX >= 640 || pixelY < 0 || pixelY >= 480) continue;
      EXPECT_EQ(rig.Pc.PixelAt(pixelX, pixelY), 15);
      rig.Pc.WritePixel(static_cast<uint16_t>(pixelX), static_cast<uint16_t>(pixelY), 0);
      ++checked;
    }
  }
  EXPECT_TRUE(rig.Lit().empty()) << "a point landed elsewhere";
  EXPECT_GT(checked, 600);
  EXPECT_GT(refused, 0);
}

TEST(DrawingTest, LinesFollowTheErrorTerm) {
  struct Case {
    int X1, Y1, X2, Y2;
    std::set<std::pair<int, int>> Pixels;
  };
  const Case cases[] = {
      { 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      { 5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}}, // drawn from the left end
      { 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      { 0, 4, 4, 0,         {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
      { 3, 5, 3, 1,         {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      { 0, 3, 3, 2,                 {{0, 3}, {1, 3}, {2, 2}, {3, 2}}},
      {-5, 0, 2, 0,                         {{0, 0}, {1, 0}, {2, 0}}}, // cut at the screen's edge
  };
  for (const Case& test : cases) {
    DrawRig rig("vga", 12);
    rig.Display().DrawLine(P(static_cast<float>(test.X1), static_cast<float>(test.Y1)),
                           P(static_cast<float>(test.X2), static_cast<float>(test.Y2)));
    EXPECT_EQ(rig.Lit(), test.Pixels) << test.X1 << "," << test.Y1 << " to " << test.X2 << "," << test.Y2;
  }
}

// The rule for a line's pixels, a step at a time as it is written: from the left end, one pixel a
// step along the major axis, the minor one moving when the error term is 0 or more.
std::set<std::pair<int, int>> LinePixelsByTheRule(int x0, int y0, int x1, int y1, int width, int height) {
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int deltaX = x1 - x0, deltaY = std::abs(y1 - y0), stepY = y1 >= y0 ? 1 : -1;
  const bool flat = deltaX >= deltaY;
  const int major = flat ? deltaX : deltaY, minor = flat ? deltaY : deltaX;
  int error = 2 * minor - major, x = x0, y = y0;
  std::set<std::pair<int, int>> pixels;
  for (int step = 0; step <= major; ++step) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels.insert({x, y});
    const bool minorMoves = error >= 0;
    error += minorMoves ? 2 * minor - 2 * major : 2 * minor;
    if (flat) {
      ++x;
      if (minorMoves) y += stepY;
    } else {
      y += stepY;
      if (minorMoves) ++x;
    }
  }
  return pixels;
}

TEST(DrawingTest, EveryLineHasThePixelsOfTheErrorTermRule) {
  DrawRig rig("vga", 12);
  std::mt19937 random(30);
  // Short lines for every slope and tie, long ones across and beyond the screen.
  std::uniform_int_distribution<int> near(300, 340), anywhere(-700, 1300);
  for (int line = 0; line < 400; ++line) {
    auto& pick = line % 2 == 0 ? near : anywhere;
    const int x0 = pick(random), y0 = pick(random) - 100, x1 = pick(random), y1 = pick(random) - 100;
    rig.Display().DrawLine(P(static_cast<float>(x0), static_cast<float>(y0)),
                           P(static_cast<float>(x1), static_cast<float>(y1)));
    ASSERT_EQ(rig.Lit(), LinePixelsByTheRule(x0, y0, x1, y1, 640, 480)) << x0 << "," << y0 << " to " << x1 << "," << y1;
    rig.Pc.SetVideoMode(PcVideoMode::Vga640x480);
  }
}

TEST(DrawingTest, TwoBitPixelsStoreHighColoursAsThree) {
  DrawRig rig("ega-mono", 10);
  rig.Display().DrawLine(P(0, 0), P(3, 0));
  EXPECT_EQ(rig.Pc.PixelAt(2, 0), 3);  // drawing colour 15
  // The border is compared after the same reduction: a fill with border 7 stops at the 3s.
  rig.Display().DrawLine(P(0, 2), P(639, 2));
  rig.Display().FloodFill(P(5, 0), 2, 7);
  EXPECT_EQ(rig.Pc.PixelAt(5, 1), 2);
  EXPECT_EQ(rig.Pc.PixelAt(5, 2), 3);
  EXPECT_EQ(rig.Pc.PixelAt(5, 3), 0);
}

TEST(DrawingTest, FillStopsAtTheBorderAndNotAtOtherColours) {
  DrawRig rig("vga", 12);
  DisplayService& display = rig.Display();
  // A box of colour 15 with a stripe of the fill colour inside it.
  display.DrawLine(P(10, 10), P(30, 10));
  display.DrawLine(P(30, 10), P(30, 30));
  display.DrawLine(P(30, 30), P(10, 30));
  display.DrawLine(P(10, 30), P(10, 10));
  for (uint16_t y = 11; y < 30; ++y) rig.Pc.WritePixel(20, y, 4);
  display.FloodFill(P(15, 15), 4, 15);
  for (int y = 11; y < 30; ++y)
    for (int x = 11; x < 30; ++x) ASSERT_EQ(rig.Pc.PixelAt(x, y), 4) << x << "," << y;
  EXPECT_EQ(rig.Pc.PixelAt(9, 20), 0);
  EXPECT_EQ(rig.Pc.PixelAt(31, 20), 0);
  // A seed on the border paints nothing, nor does one off the screen; neither is a failure.
  display.FloodFill(P(10, 10), 1, 15);
  display.FloodFill(P(-1, 5), 1, 15);
  display.FloodFill(P(640, 5), 1, 15);
  EXPECT_EQ(rig.Pc.PixelAt(0, 0), 0);
  EXPECT_TRUE(rig.recorder.Codes.empty());
  // Colour 0 over black ends at once and changes nothing.
  display.FloodFill(P(100, 100), 0, 15);
  EXPECT_EQ(rig.Lit().size(), 80u + 19u * 19u);
}

TEST(DrawingTest, AFullStackStopsTheFillWithCode201AndTheNextFillRuns) {
  DrawRig rig("vga", 12);
  DisplayService& display = rig.Display();
  // Teeth along the top make every row below them split into many runs.
  for (int x = 0; x < 640; x += 4) display.DrawLine(P(static_cast<float>(x), 0), P(static_cast<float>(x), 100));
  display.SetFillStackCapacity(2);
  display.FloodFill(P(1, 300), 9, 15);
  EXPECT_EQ(rig.recorder.Codes, (std::vector<ErrorCode>{kFillStackFull}));
  EXPECT_EQ(rig.Pc.PixelAt(1, 300), 9);  // the fill got that far
  // A fill that needs no more than the stack holds runs to its end.
  DrawRig second("vga", 12);
  second.Display().SetFillStackCapacity(1);
  second.Display().DrawLine(P(0, 10), P(639, 10));
  second.Display().FloodFill(P(0, 0), 2, 15);
  EXPECT_TRUE(second.recorder.Codes.empty());
  EXPECT_EQ(second.Pc.PixelAt(639, 9), 2);
  EXPECT_EQ(second.Pc.PixelAt(639, 11), 0);
}

TEST(DrawingTest, TheFullStackOfEveryDayStopsAFillWithCode201) {
  DrawRig rig("vga", 12);
  DisplayService& display = rig.Display();
  // Every second row dashed, with a gap every fourth pixel: each open row between them finds 160
  // runs above and 160 below, far more than the stack holds however the fill goes.
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 4)
      display.DrawLine(P(static_cast<float>(x), static_cast<float>(y)),
                       P(static_cast<float>(x + 2), static_cast<float>(y)));
  display.FloodFill(P(0, 241), 9, 15);
  EXPECT_EQ(rig.recorder.Codes, (std::vector<ErrorCode>{kFillStackFull}));
  EXPECT_EQ(rig.Pc.PixelAt(639, 241), 9);
}

// A machine that draws nothing itself: the display service's own walk, over an emulated PC.
class PixelCallsOnly final : public Machine {
public:
  explicit PixelCallsOnly(pc::EmulatedPc& pc) : pc_(pc) {}
  PcVideoMode VideoMode() override { return pc_.VideoMode(); }
  void SetVideoMode(PcVideoMode mode) override { pc_.SetVideoMode(mode); }
  EgaInformation QueryEgaInformation() override { return pc_.QueryEgaInformation(); }
  DisplayCode QueryDisplayCombination() override { return pc_.QueryDisplayCombination(); }
  uint16_t CursorShape() override { return pc_.CursorShape(); }
  void SetCursorShape(uint8_t startLine, uint8_t endLine) override { pc_.SetCursorShape(startLine, endLine); }
  void SetCursorPosition(uint8_t row, uint8_t column) override { pc_.SetCursorPosition(row, column); }
  void WriteCell(uint8_t row, uint8_t column, CharacterCell cell) override { pc_.WriteCell(row, column, cell); }
  CharacterCell ReadCell(uint8_t row, uint8_t column) override { return pc_.ReadCell(row, column); }
  void ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blank) override {
    pc_.ScrollUp(top, bottom, lines, blank);
  }
  void WritePixel(uint16_t x, uint16_t y, uint8_t colour) override { pc_.WritePixel(x, y, colour); }
  uint8_t ReadPixel(uint16_t x, uint16_t y) override { return pc_.ReadPixel(x, y); }
  void FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) override {
    pc_.FillPixelRun(y, x0, x1, colour);
  }
  void MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) override { pc_.MatchPixelRow(y, colour, matches); }
  bool DrawPixelLine(int16_t, int16_t, int16_t, int16_t, uint8_t) override { return false; }
  bool RunFill(FillRows&) override { return false; }
  uint8_t InPort(Port port) override { return pc_.InPort(port); }
  void OutPort(Port port, uint8_t value) override { pc_.OutPort(port, value); }
  bool KeystrokeWaiting() override { return pc_.KeystrokeWaiting(); }
  Keystroke ReadKeystroke() override { return pc_.ReadKeystroke(); }
  uint32_t TimerTicks() override { return pc_.TimerTicks(); }
  void DisableInterrupts() override { pc_.DisableInterrupts(); }
  void EnableInterrupts() override { pc_.EnableInterrupts(); }
  void InstallTimerHandler(TimerHandler* handler, uint16_t rate) override { pc_.InstallTimerHandler(handler, rate); }
  void SetSpeakerDivisor(uint16_t divisor) override { pc_.SetSpeakerDivisor(divisor); }
  void SetSpeakerOn(bool on) override { pc_.SetSpeakerOn(on); }
  bool Environment(const char* name, char* value, uint16_t capacity) override {
    return pc_.Environment(name, value, capacity);
  }
  [[noreturn]] void Terminate(uint8_t status, const char* message) override { pc_.Terminate(status, message); }

private:
  pc::EmulatedPc& pc_;
};

// The emulated PC draws lines and runs fills itself; it must leave every pixel as the display
// service's walk does, and stop a fill at the same run when the stack is full.
TEST(DrawingTest, TheEmulatedPcDrawsAndFillsPixelForPixelAsTheDisplayServiceWalks) {
  struct Screen {
    const char* Adapter;
    int16_t Mode;
  };
  for (const Screen screen : {
           Screen{     "vga", 12},
           Screen{"hercules",  3},
           Screen{"ega-mono", 10},
           Screen{     "vga",  1}
  }) {
    SCOPED_TRACE(screen.Mode);
    DrawRig own(screen.Adapter, screen.Mode);
    testing::TestPc walked(screen.Adapter);
    PixelCallsOnly pixelCalls(walked.Pc);
    Platform walkedServices(pixelCalls);
    FailureRecorder walkedFailures;
    walkedServices.Failures.Install(&walkedFailures);
    walkedServices.Display.SetScreenMode(screen.Mode);
    const auto& geometry = own.Pc.Geometry();
    std::mt19937 random(30);
    std::uniform_int_distribution<int> x(-20, geometry.Width + 20), y(-20, geometry.Height + 20), colour(0, 15);
    const int16_t capacities[] = {1, 2, 5, 40, DisplayService::kFillStackRuns};
    for (int round = 0; round < 30; ++round) {
      for (int line = 0; line < 25; ++line) {
        const LogicalPoint from = P(static_cast<float>(x(random)), static_cast<float>(y(random)));
        const LogicalPoint to = P(static_cast<float>(x(random)), static_cast<float>(y(random)));
        own.Display().DrawLine(from, to);
        walkedServices.Display.DrawLine(from, to);
      }
      const int16_t capacity = capacities[round % 5];
      own.Display().SetFillStackCapacity(capacity);
      walkedServices.Display.SetFillStackCapacity(capacity);
      for (int fill = 0; fill < 4; ++fill) {
        const LogicalPoint seed = P(static_cast<float>(x(random)), static_cast<float>(y(random)));
        const int16_t fillColour = static_cast<int16_t>(colour(random));
        const int16_t border = static_cast<int16_t>(fill % 2 == 0 ? 15 : colour(random));
        own.Display().FloodFill(seed, fillColour, border);
        walkedServices.Display.FloodFill(seed, fillColour, border);
      }
      ASSERT_EQ(own.Pc.Pixels(), walked.Pc.Pixels()) << "round " << round;
    }
    EXPECT_EQ(own.recorder.Codes, walkedFailures.Codes);
    EXPECT_NE(std::count(own.recorder.Codes.begin(), own.recorder.Codes.end(), kFillStackFull), 0);
  }
}

TEST(DrawingTest, TextModeRefusesDrawingAndChangesNothing) {
  DrawRig rig("vga", 0);
  const uint64_t version = rig.Pc.ScreenVersion();
  rig.Display().SetLogicalWindow(P(0, 0), P(1, 1));
  rig.Display().DrawLine(P(0, 0), P(5, 5));
  rig.Display().FloodFill(P(1, 1), 1, 15);
  EXPECT_EQ(rig.recorder.Codes, (std::vector<ErrorCode>{5, 5, 5}));
  EXPECT_EQ(rig.Pc.ScreenVersion(), version);
}

TEST(DrawingTest, ArithmeticFaultsAndEmptyWindowsAreReported) {
  DrawRig rig("vga", 12);
  DisplayService& display = rig.Display();
  display.SetLogicalWindow(P(0, 0), P(0, 5));
  display.SetLogicalWindow(P(-3e38f, 0), P(3e38f, 5));
  EXPECT_EQ(rig.recorder.Codes, (std::vector<ErrorCode>{kRefused, kArithmeticFault}));
  display.DrawLine(P(0, 0), P(40000, 0));  // beyond the 16-bit range
  display.FloodFill(P(0, -40000), 1, 15);
  EXPECT_EQ(rig.recorder.Codes.size(), 4u);
  EXPECT_EQ(rig.recorder.Codes[2], kArithmeticFault);
  EXPECT_EQ(rig.recorder.Codes[3], kArithmeticFault);
  EXPECT_TRUE(rig.Lit().empty());
}

// The pattern, drawn by the program, against the same lines drawn alone.
struct PatternCase {
  const char* Adapter;
  int16_t Mode;
  uint8_t LineColour;
  std::vector<int> FillColours;  // as stored, in the order of the fills
};

std::vector<int> Cycle(int highest, int reduceTo, bool twoBit) {
  std::vector<int> colours;
  int colour = 1;
  for (int fill = 0; fill < 40; ++fill) {
    if (++colour > highest) colour = 1;
    int stored = colour & reduceTo;
    if (twoBit && stored >= 4) stored = 3;
    colours.push_back(stored);
  }
  return colours;
}

void PrintTo(const PatternCase& test, std::ostream* out) { *out << test.Adapter << " mode " << test.Mode; }

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

// Labels the 4-connected regions of pixels that are not line pixels; -1 on the lines.
std::vector<int> Regions(const pc::EmulatedPc& pc, uint8_t lineColour, int& count) {
  const int width = pc.Geometry().Width;
  const int height = pc.Geometry().Height;
  std::vector<int> label(static_cast<size_t>(width) * height, -2);
  count = 0;
  for (int start = 0; start < width * height; ++start) {
    if (label[start] != -2) continue;
    if (pc.Pixels()[start] == lineColour) {
      label[start] = -1;
      continue;
    }
    std::vector<int> stack{start};
    label[start] = count;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % width, y = at / width;
      const int next[4][2] = {
          {x - 1,     y},
          {x + 1,     y},
          {    x, y - 1},
          {    x, y + 1}
      };
      for (const auto& n : next) {
        if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height) continue;
        const int index = n[1] * width + n[0];
        if (label[index] != -2 || pc.Pixels()[index] == lineColour) continue;
        label[index] = count;
        stack.push_back(index);
      }
    }
    ++count;
  }
  return label;
}

TEST_P(PatternTest, FortyTrianglesFilledBetweenFortyBlackOnesAndTheTitleUntouched) {
  const PatternCase& test = GetParam();
  testing::TestPlatform full(test.Adapter);
  ModeCatalogue catalogue(full.Services->Failures);
  ErrorTrap trap(catalogue);
  RebuildCatalogue(*full.Services, catalogue, trap);
  full.Services->Display.SetScreenMode(test.Mode);
  catalogue.TrappedErrorCode = 0;
  GraphicsTestPattern(*full.Services, catalogue, test.Mode);
  EXPECT_EQ(catalogue.TrappedErrorCode, 0);

  // The same title and lines with no fills.
  testing::TestPlatform lines(test.Adapter);
  lines.Services->Display.SetScreenMode(test.Mode);
  DrawPatternLines(*lines.Services, catalogue, test.Mode);

  int regionCount = 0;
  const std::vector<int> region = Regions(lines.Pc, test.LineColour, regionCount);
  const int width = lines.Pc.Geometry().Width;

  // Each seed: its pixel, taken the same way the fills map it, in a region of its own.
  std::vector<int> seedRegions;
  const float sx = static_cast<float>(width - 1) / 2000.0f;
  const float sy = static_cast<float>(lines.Pc.Geometry().Height - 1) / 2300.0f;
  auto seedIndex = [&](float x, float y) {
    const int px = static_cast<int>(std::nearbyint((static_cast<double>(x) + 1000.0) * sx));
    const int py =
        static_cast<int>(std::nearbyint((lines.Pc.Geometry().Height - 1) - (static_cast<double>(y) + 1000.0) * sy));
    return py * width + px;
  };
  for (int16_t fill = 0; fill < kPatternFills; ++fill) {
    const LogicalPoint seed = FillSeed(fill);
    seedRegions.push_back(region[static_cast<size_t>(seedIndex(seed.X, seed.Y))]);
  }
  for (int seed : seedRegions) EXPECT_GE(seed, 0) << "a seed on a line";
  EXPECT_EQ(std::set<int>(seedRegions.begin(), seedRegions.end()).size(), size_t{kPatternFills});

  // Every region of the lines alone is, in the pattern, one colour: its fill's, or black.
  std::vector<int> expected(static_cast<size_t>(regionCount), 0);
  for (size_t fill = 0; fill < seedRegions.size(); ++fill)
    if (seedRegions[fill] >= 0) expected[static_cast<size_t>(seedRegions[fill])] = test.FillColours[fill];
  // The title's dots have the line colour, and the band above the frame has no seed: it stays black.
  const auto& pattern = full.Pc.Pixels();
  int wrong = 0;
  for (size_t index = 0; index < pattern.size(); ++index) {
    const int want = region[index] == -1 ? test.LineColour : expected[static_cast<size_t>(region[index])];
    wrong += pattern[index] != want;
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PatternTest,
    ::testing::Values(PatternCase{"vga", 1, 3, Cycle(3, 3, false)}, PatternCase{"vga", 2, 1, Cycle(1, 1, false)},
                      PatternCase{"hercules", 3, 1, Cycle(1, 1, false)},
                      PatternCase{"vga", 7, 15, Cycle(15, 15, false)}, PatternCase{"vga", 8, 15, Cycle(15, 15, false)},
                      PatternCase{"vga", 9, 15, Cycle(15, 15, false)}, PatternCase{"ega64", 9, 3, Cycle(15, 3, false)},
                      PatternCase{"ega-mono", 10, 3, Cycle(3, 15, true)},
                      PatternCase{"mcga", 11, 1, Cycle(1, 1, false)}, PatternCase{"vga", 12, 15, Cycle(15, 15, false)}),
    [](const ::testing::TestParamInfo<PatternCase>& test) {
      return testing::CaseName({test.param.Adapter, "mode", std::to_string(test.param.Mode)});
    });

TEST(PatternTest, FillColoursFollowTheCycle) {
  EXPECT_EQ(Cycle(3, 3, false)[39], 2);
  EXPECT_EQ(Cycle(15, 15, false)[14], 1);
  EXPECT_EQ(Cycle(15, 15, false)[39], 11);
  // Mode 9 on a 64 KB EGA: the 3rd, 7th, 11th, 18th, 22nd, 26th, 33rd and 37th fills are black.
  std::vector<int> black;
  const auto colours = Cycle(15, 3, false);
  for (int fill = 0; fill < 40; ++fill)
    if (colours[static_cast<size_t>(fill)] == 0) black.push_back(fill + 1);
  EXPECT_EQ(black, (std::vector<int>{3, 7, 11, 18, 22, 26, 33, 37}));
}

// The 40-column modes have a shorter title of their own; the others show their description.
TEST(PatternTest, InTextModeOnlyTheTitleIsWritten) {
  const std::pair<int16_t, std::string> kTitles[] = {
      { 1,           "CGA grafisch kleur 320 x 200 punten"},
      { 7,           "EGA grafisch kleur 320 x 200 punten"},
      {12, "VGA grafisch kleur resolutie 640 x 480 punten"},
  };
  for (const auto& [mode, title] : kTitles) {
    SCOPED_TRACE(mode);
    testing::TestPlatform rig("vga");
    ModeCatalogue catalogue(rig.Services->Failures);
    ErrorTrap trap(catalogue);
    RebuildCatalogue(*rig.Services, catalogue, trap);
    struct Counter final : FailureHook {
      int Count = 0;
      void OnFailure(ErrorCode code) override {
        EXPECT_EQ(code, kRefused);
        ++Count;
      }
    } counter;
    rig.Services->Failures.Install(&counter);
    const auto before = testing::ScreenText(rig.Pc);
    GraphicsTestPattern(*rig.Services, catalogue, mode);
    EXPECT_EQ(counter.Count, 1 + 4 + 42 + kPatternFills);
    auto after = testing::ScreenText(rig.Pc);
    EXPECT_EQ(after[1].substr(0, title.size() + 1), title + " ");
    after[1] = before[1];
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace beeldorama
