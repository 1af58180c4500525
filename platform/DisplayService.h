// The display: screen-mode switch, the text console, and drawing in the graphics modes.
#pragma once

#include "platform/ByteString.h"
#include "platform/DisplayClass.h"
#include "platform/FailureReporter.h"
#include "platform/Machine.h"
#include "platform/ScreenModes.h"

namespace beeldorama {

// Logical coordinates of the drawing operations.
struct LogicalPoint {
  float X;
  float Y;
};

class DisplayService {
public:
  DisplayService(Machine& machine, FailureReporter& failures, const Display& display);

  void SetScreenMode(int16_t mode);

  void ClearScreen();
  void SetTextColours(int16_t foreground, int16_t background);
  void PlaceCursor(int16_t row, int16_t column);
  void WriteText(TextView text);
  void EndLine();

  void SetLogicalWindow(LogicalPoint corner1, LogicalPoint corner2);
  void DrawLine(LogicalPoint from, LogicalPoint to);
  void FloodFill(LogicalPoint seed, int16_t fillColour, int16_t borderColour);
  // Runs the fill may hold pending; smaller only to show what a full stack does.
  void SetFillStackCapacity(int16_t runs);

  const Display& DisplayInfo() const { return display_; }
  const ScreenMode& Mode() const { return *mode_; }
  int16_t ModeNumber() const { return mode_->Number; }
  int16_t Columns() const { return columns_; }
  int16_t Rows() const { return mode_->Rows; }
  int16_t CursorRow() const { return row_; }
  int16_t CursorColumn() const { return column_; }
  uint8_t TextAttribute() const { return attribute_; }
  uint8_t DrawingColour() const { return drawingColour_; }
  // Drawing colours are ANDed with it.
  uint8_t ColourMask() const;

  // The fill's pending runs: enough for every fill of the test pattern in every resolution.
  static constexpr int16_t kFillStackRuns = 1024;

private:
  struct PixelPoint {
    int32_t X;
    int32_t Y;
  };
  struct Window {
    bool Active = false;
    float XMin = 0, YMin = 0;
    float ScaleX = 1, ScaleY = 1;
  };

  bool Accepts(const ScreenMode& mode) const;
  void SwitchTo(const ScreenMode& mode);
  void SwitchToHercules();
  void ClearHerculesPage();
  void HideCursor();
  void PutCharacter(uint8_t character);
  void WaitForRetrace();
  bool MapPoint(LogicalPoint point, PixelPoint& pixel) const;
  uint8_t PixelColour(int16_t colour) const;
  void PlotLine(PixelPoint from, PixelPoint to, uint8_t colour);
  void PlotFill(PixelPoint seed, uint8_t fill, uint8_t border);
  uint8_t* BlockedRow(int16_t y, uint8_t border);

  Machine& machine_;
  FailureReporter& failures_;
  Display display_;
  const ScreenMode* mode_;
  int16_t columns_ = 80;
  int16_t row_ = 1;
  int16_t column_ = 1;  // one past the last column while a wrap is pending
  uint8_t attribute_ = 0x07;
  uint8_t drawingColour_ = 15;
  Window window_;
  int16_t fillStackCapacity_ = kFillStackRuns;
  // Where the fill in progress may not go, a bit a pixel: the border, read a row at a time when the
  // fill first reaches the row, and every pixel the fill has painted. A fill colour already on
  // the screen then neither stops it nor makes it go round for ever. Only the fill changes the
  // screen while it runs, so a row read once stays true.
  static constexpr int32_t kLargestScreenBytes = 640 / 8 * 480;
  static constexpr int32_t kMostRows = 480;
  uint8_t blocked_[kLargestScreenBytes] = {};
  uint8_t rowRead_[kMostRows / 8] = {};
  struct PendingRun {
    int16_t Y, Left, Right;
  };
  PendingRun fillStack_[kFillStackRuns] = {};
  bool herculesScreen_ = false;
  bool startedInText_ = true;  // false until the first switch when the program began in a graphics mode
};

}  // namespace beeldorama
