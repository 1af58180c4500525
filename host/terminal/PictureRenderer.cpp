/*
 * Turns indexed-colour frames into the bytes that draw them on a terminal, and picks the protocol
 * and block symbols for it from the environment. Each frame is first given a place in cells; a
 * place that differs from the last one blanks the screen and drops the canvas, so that everything
 * is drawn anew. Symbols then go out row by row as text, while sixel and kitty pictures are
 * expanded to RGBA and encoded whole by chafa. The renderer remembers the last place, pixels,
 * palette and rows, and its output is right only while the terminal still shows what they
 * describe.
 */
#include "host/terminal/PictureRenderer.h"

#include <chafa.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "host/terminal/SextantPicture.h"

namespace beeldorama::host {
namespace {

// Assumed when the terminal does not report its size in pixels: cells twice as high as wide.
constexpr int kAssumedCellWidth = 8;
constexpr int kAssumedCellHeight = 16;

// Rows and columns from 0.
void AppendMove(std::string& out, int row, int column) {
  // Room for any int: to_chars writes no terminating zero, so the returned end pointer bounds the
  // append. The terminal counts from 1, so row 0, column 0 becomes ESC[1;1H.
  char digits[32];
  out += "\x1b[";
  out.append(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr);
  out += ';';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, column + 1).ptr);
  out += 'H';
}

// Deletes every picture kitty shows.
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d\x1b\\";

// Compares whole fields, so a 4 is found in "62;4;22" but not in "64;14". The last field has no
// semicolon after it: substr then takes all that is left.
bool HasParameter(std::string_view parameters, std::string_view wanted) {
  while (true) {
    const size_t end = parameters.find(';');
    if (parameters.substr(0, end) == wanted) return true;
    if (end == std::string_view::npos) return false;
    parameters.remove_prefix(end + 1);
  }
}

}  // namespace

struct PictureRenderer::Canvas {
  ChafaCanvas* Handle = nullptr;
  ChafaTermInfo* Info = nullptr;
  ~Canvas() {
    if (Handle != nullptr) chafa_canvas_unref(Handle);
    if (Info != nullptr) chafa_term_info_unref(Info);
  }
};

PictureProtocol ChoosePictureProtocol(const std::vector<std::string>& environment,
                                      const std::optional<std::string>& deviceAttributes) {
  // chafa takes the environment as an array of pointers closed by a null. The pointers borrow the
  // strings' own storage, so `environment` must stay unchanged until detection is done.
  std::vector<gchar*> variables;
  for (const std::string& variable : environment) variables.push_back(const_cast<gchar*>(variable.c_str()));
  variables.push_back(nullptr);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), variables.data());
  const bool kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  const bool sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  chafa_term_info_unref(info);
  if (kitty) return PictureProtocol::Kitty;
  // A 4 among the primary device attributes: the terminal draws sixels.
  if (sixel || (deviceAttributes && HasParameter(*deviceAttributes, "4"))) return PictureProtocol::Sixel;
  return PictureProtocol::Symbols;
}

BlockSymbols ChooseBlockSymbols(const std::vector<std::string>& environment, SymbolChoice choice) {
  if (choice != SymbolChoice::ByTerminal)
    return choice == SymbolChoice::Sextants ? BlockSymbols::Sextants : BlockSymbols::Quadrants;
  // Terminals that draw the block symbols themselves rather than from the font.
  constexpr std::string_view kDrawingTerminals[] = {"TERM=xterm-kitty",    "TERM=foot",          "TERM=wezterm",
                                                    "TERM=contour",        "TERM=xterm-ghostty", "TERM_PROGRAM=WezTerm",
                                                    "TERM_PROGRAM=ghostty"};
  // Matches by prefix, so a longer value such as "TERM=foot-extra" counts as well.
  for (const std::string& variable : environment)
    for (std::string_view known : kDrawingTerminals)
      if (variable.starts_with(known)) return BlockSymbols::Sextants;
  return BlockSymbols::Quadrants;
}

PicturePlacement PlacePicture(TerminalSize size, PictureProtocol protocol) {
  // Both pixel sizes must be positive, or both cell measures are assumed. Columns and Rows must be
  // at least 1, as they are divisors here and upper bounds of the clamps below.
  const bool reported = size.PixelWidth > 0 && size.PixelHeight > 0;
  const int cellWidth = reported ? std::max(1, size.PixelWidth / size.Columns) : kAssumedCellWidth;
  const int cellHeight = reported ? std::max(1, size.PixelHeight / size.Rows) : kAssumedCellHeight;
  // A picture that reaches the bottom row can make the terminal scroll.
  const int rows = protocol == PictureProtocol::Symbols ? size.Rows : std::max(1, size.Rows - 1);
  const int columns = size.Columns;

  // The largest 4:3 area in pixels.
  const double areaWidth = static_cast<double>(columns) * cellWidth;
  const double areaHeight = static_cast<double>(rows) * cellHeight;
  // 80 by 24 assumed cells in symbols give 640 by 384 pixels; the height allows a width of 512, so
  // the picture takes 64 by 24 cells with 8 columns free on its left. In sixels 23 rows remain,
  // 368 pixels high, which gives 61 columns and 9 free.
  const double width = std::min(areaWidth, areaHeight * 4.0 / 3.0);
  const double height = width * 3.0 / 4.0;
  const int pictureColumns = std::clamp(static_cast<int>(std::lround(width / cellWidth)), 1, columns);
  const int pictureRows = std::clamp(static_cast<int>(std::lround(height / cellHeight)), 1, rows);
  return {(columns - pictureColumns) / 2, (rows - pictureRows) / 2, pictureColumns, pictureRows, cellWidth, cellHeight};
}

PictureRenderer::PictureRenderer(PictureProtocol protocol, ColourDepth depth, BlockSymbols symbols)
    : protocol_(protocol), depth_(depth), symbols_(symbols) {}

PictureRenderer::~PictureRenderer() = default;

// An empty placement equals no real one, so the next Render takes its full redraw path. The rows
// must go too: a row equal to its old text would be skipped and stay black on the blanked screen.
void PictureRenderer::Invalidate() {
  placement_.reset();
  lastPixels_.clear();
  lastPalette_.clear();
  lastRows_.clear();
}

std::string PictureRenderer::Farewell() const {
  return protocol_ == PictureProtocol::Kitty ? std::string(kKittyDeleteAll) : std::string();
}

void PictureRenderer::Render(const Picture& picture, TerminalSize size, std::string& out) {
  const PicturePlacement placement = PlacePicture(size, protocol_);
  if (placement_ != placement) {
    Invalidate();
    placement_ = placement;
    canvas_.reset();
    // The symbols' rows cover their cells whole; the pictures of the other protocols may not.
    const CellArea drawn = protocol_ == PictureProtocol::Symbols
                               ? CellArea{placement.Left, placement.Top, placement.Columns, placement.Rows}
                               : CellArea{};
    AppendBlackScreen(out, size, depth_, drawn);
    if (protocol_ == PictureProtocol::Kitty) out += kKittyDeleteAll;
  } else if (picture.Pixels == lastPixels_ && picture.Palette == lastPalette_) {
    return;
  }

  if (protocol_ == PictureProtocol::Symbols) {
    // Each row starts from plain attributes: rows can be sent on their own.
    std::vector<std::string> rows = SextantRows(picture, placement.Columns, placement.Rows, depth_, symbols_);
    for (size_t row = 0; row < rows.size(); ++row) {
      if (row < lastRows_.size() && lastRows_[row] == rows[row]) continue;
      AppendMove(out, placement.Top + static_cast<int>(row), placement.Left);
      out += rows[row];
    }
    // Moved only after the loop, which still compares against the old rows.
    lastRows_ = std::move(rows);
    lastPixels_ = picture.Pixels;
    lastPalette_ = picture.Palette;
    return;
  }

  // The geometry is fixed when the canvas is made, so one canvas serves every frame until the
  // placement changes.
  if (!canvas_) {
    // chafa's workers live for one picture each: with one, no thread is made for a frame.
    chafa_set_n_threads(1);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, placement.Columns, placement.Rows);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_cell_geometry(config, placement.CellWidth, placement.CellHeight);
    chafa_canvas_config_set_pixel_mode(
        config, protocol_ == PictureProtocol::Sixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    canvas_ = std::make_unique<Canvas>();
    canvas_->Handle = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    // Has every sequence, sixels and kitty's included; which of them is used is chosen above.
    canvas_->Info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  }

  // Four bytes a pixel: pixel 3 fills bytes 12 to 15. Each pixel value must have an entry in the
  // palette.
  rgba_.resize(picture.Pixels.size() * 4);
  for (size_t index = 0; index < picture.Pixels.size(); ++index) {
    const Rgb colour = picture.Palette[picture.Pixels[index]];
    uint8_t* pixel = &rgba_[index * 4];
    pixel[0] = colour.Red;
    pixel[1] = colour.Green;
    pixel[2] = colour.Blue;
    pixel[3] = 0xFF;
  }
  chafa_canvas_draw_all_pixels(canvas_->Handle, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), picture.Width,
                               picture.Height, picture.Width * 4);
  GString* printed = chafa_canvas_print(canvas_->Handle, canvas_->Info);
  // Kitty keeps a picture until it is deleted, so without this the old frames would pile up
  // beneath the new one.
  if (protocol_ == PictureProtocol::Kitty) out += kKittyDeleteAll;
  AppendMove(out, placement.Top, placement.Left);
  out.append(printed->str, printed->len);
  // TRUE frees the characters along with the GString, so they must have been copied to `out` by
  // now.
  g_string_free(printed, TRUE);
  lastPixels_ = picture.Pixels;
  lastPalette_ = picture.Palette;
}

}  // namespace beeldorama::host
