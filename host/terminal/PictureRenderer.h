// The picture of a graphics screen on a terminal: sixel or kitty graphics through libchafa where
// the terminal has them, else Unicode block and sextant symbols of its own. Scaled to fit with the 4:3
// shape of a monitor, centred.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Settings.h"
#include "host/screen/Picture.h"
#include "host/terminal/SextantPicture.h"
#include "host/terminal/TerminalColours.h"
#include "host/terminal/TerminalSize.h"

namespace beeldorama::host {

enum class PictureProtocol { Symbols, Sixel, Kitty };

// Kitty where the environment names it, else sixel where the environment names it or the
// primary device attributes hold a 4, else symbols.
PictureProtocol ChoosePictureProtocol(const std::vector<std::string>& environment,
                                      const std::optional<std::string>& deviceAttributes);

// Sextants where asked for or where the terminal is known to draw them itself (the font of a
// stock terminal has none); else the quadrants every common monospace font has.
BlockSymbols ChooseBlockSymbols(const std::vector<std::string>& environment, SymbolChoice choice);

// Where the picture goes on the terminal, in character cells.
struct PicturePlacement {
  int Left, Top, Columns, Rows;
  int CellWidth, CellHeight;  // pixels, as reported or assumed
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};
PicturePlacement PlacePicture(TerminalSize size, PictureProtocol protocol);

class PictureRenderer {
public:
  PictureRenderer(PictureProtocol protocol, ColourDepth depth, BlockSymbols symbols = BlockSymbols::Sextants);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // Appends what brings the terminal from the last frame to this one: nothing when the picture
  // and the size are the same; in symbols only the rows that changed.
  void Render(const Picture& picture, TerminalSize size, std::string& out);
  void Invalidate();
  PictureProtocol Protocol() const { return protocol_; }
  // What removes the pictures from the terminal when it is given back.
  std::string Farewell() const;

private:
  struct Canvas;
  PictureProtocol protocol_;
  ColourDepth depth_;
  BlockSymbols symbols_;
  std::unique_ptr<Canvas> canvas_;
  std::optional<PicturePlacement> placement_;
  std::vector<uint8_t> lastPixels_;
  std::vector<Rgb> lastPalette_;
  std::vector<std::string> lastRows_;
  std::vector<uint8_t> rgba_;
};

}  // namespace beeldorama::host
