/*
 * Turns judged runs into words and into one HTML page. SummaryLines gives the plain text;
 * HtmlReport calls it again for the list at the top of each run's section, then adds a heading and
 * figures for each screen. Pictures go from a Picture through the PNG encoder and Base64 into the
 * page itself, so it needs no image files beside it. A text screen whose cells differ is rebuilt
 * as coloured HTML text instead. A run with a Problem yields that one message and no screens.
 */
#include "host/verdict/VerdictReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/screen/Png.h"

namespace beeldorama::host {
namespace {

constexpr const char* kAllGood =
    "Alles gelijk: de BIOS en het geheugen van de kaart doen hun werk. Ziet het beeld er op de monitor toch verkeerd "
    "uit, dan ligt het verder: aan de DAC, de aansluiting, de kabel of de monitor.";
// The wording points at the lines above it, so this has to stay the last line of a summary.
constexpr const char* kSomeWrong = "Er zijn echte verschillen met de nagebootste pc: zie de regels hierboven.";
// The crops of what differs, enlarged this many times.
constexpr int kZoom = 4;
// Counted in the screen's own pixels, before enlarging: 8 here becomes 32 on the page at a zoom of
// 4.
constexpr int kCropMargin = 8;

// The real run's number of the screen; a missing one by the reference's.
std::string Number(const ScreenJudgement& screen) {
  char text[24];
  if (screen.Real != nullptr)
    std::snprintf(text, sizeof text, "%03d", screen.Real->Number);
  else
    std::snprintf(text, sizeof text, "(ref. %03d)", screen.Reference != nullptr ? screen.Reference->Number : 0);
  return text;
}

// Works byte by byte. That is enough for UTF-8, since the bytes of a multi-byte character are all
// 0x80 or higher and fall through unchanged. Escape a text once only: a second pass would turn
// &lt; into &amp;lt;.
std::string Escaped(const std::string& text) {
  std::string html;
  for (char c : text) {
    switch (c) {
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '&':
        html += "&amp;";
        break;
      case '"':
        html += "&quot;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Three bytes become one 24-bit group and then four digits of six bits. Bytes past the end count
  // as zero and their digits become '='. A lone 0x4D gives the group 0x4D0000, so digits 19 and
  // 16, written TQ==.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t group =
        bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

// Gives an empty string, so no figure at all, for a picture without width or when Encode returns a
// true value. The title goes in unescaped, so pass plain text without markup characters. Zoom only
// sets the width attribute; the PNG keeps its real size and the browser scales the height along.
std::string Image(const Picture& picture, const char* title, int zoom = 1) {
  std::vector<uint8_t> file;
  if (picture.Width == 0 || Encode(picture, PngCompression::Fast, file)) return "";
  return "<figure><img alt=\"" + std::string(title) + "\" width=\"" + std::to_string(picture.Width * zoom) +
         "\" src=\"data:image/png;base64," + Base64(file) + "\"><figcaption>" + title + "</figcaption></figure>";
}

// Cuts out columns x0 up to but not including x1, and rows likewise; the caller keeps them within
// the picture. The whole palette goes along, so the pixel values stay valid in the crop.
Picture FromPng(const PalettePng& png, int x0, int y0, int x1, int y1) {
  Picture picture;
  picture.Width = x1 - x0;
  picture.Height = y1 - y0;
  picture.Palette = png.Palette;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) picture.Pixels.push_back(png.At(x, y));
  return picture;
}

// The real picture greyed, what differs in red (wrong) or yellow (harmless).
Picture Differences(const PalettePng& png, const std::vector<uint8_t>& marks) {
  Picture picture;
  picture.Width = png.Width;
  picture.Height = png.Height;
  // The order matters, because the pixels below are indexes into it: 0 for black, 1 for lit, 2 for
  // wrong, 3 for harmless. Marks 1 and 2 therefore become 3 and 2.
  picture.Palette = {
      { 24,  24, 24},
      { 90,  90, 90},
      {255,  40, 40},
      {255, 220,  0}
  };
  for (int y = 0; y < png.Height; ++y)
    for (int x = 0; x < png.Width; ++x) {
      // Marks run row by row at the picture's width, so there must be one for every pixel.
      const uint8_t mark = marks[static_cast<size_t>(y) * png.Width + x];
      const Rgb& colour = png.Palette[png.At(x, y) % png.Palette.size()];
      const bool lit = colour.Red + colour.Green + colour.Blue > 0;
      picture.Pixels.push_back(mark == 2 ? 2 : mark == 1 ? 3 : lit ? 1 : 0);
    }
  return picture;
}

// The sixteen PC colours, for text cells drawn from their attributes.
constexpr const char* kTextColours[16] = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a", "#a50", "#aaa",
                                          "#555", "#55f", "#5f5", "#5ff", "#f55", "#f5f", "#ff5", "#fff"};

// The text in its cells' colours (blinking shown as its colours, as the snapshots' pictures do),
// what differs outlined.
std::string TextScreen(const RecordedScreen& screen, const std::vector<int>& cells, const char* title) {
  // The width has to match the one used to number the cells, or the outlines land on other
  // characters. The maximum keeps it at 1 or more when the number does not parse.
  int columns = 80;
  for (const std::string& info : screen.Info)
    if (info.rfind("columns=", 0) == 0) columns = std::max(1, std::atoi(info.c_str() + 8));
  std::string html = "<figure><pre>";
  for (size_t row = 0; row < screen.Text.size(); ++row) {
    const std::string& line = screen.Text[row];
    const std::string attributes = row < screen.Attributes.size() ? screen.Attributes[row] : "";
    int column = 0;
    for (size_t i = 0; i < line.size();) {
      const unsigned char lead = static_cast<unsigned char>(line[i]);
      // The lead byte tells how many bytes the UTF-8 character takes. The index i counts bytes
      // while column counts cells, and both the cell number and the attribute go by column.
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const bool marked =
          std::find(cells.begin(), cells.end(), static_cast<int>(row) * columns + column) != cells.end();
      const size_t at = static_cast<size_t>(column) * 2;
      // Two hex digits a cell: column 3 reads characters 6 and 7. "1e" gives colour 14 on
      // background 1, yellow on blue. Cells without a recorded attribute get 07, light grey on
      // black.
      const int attribute = at + 2 <= attributes.size() ? std::stoi(attributes.substr(at, 2), nullptr, 16) : 0x07;
      html += std::string("<span style=\"color:") + kTextColours[attribute & 15] +
              ";background:" + kTextColours[attribute >> 4 & 7] + "\"" + (marked ? " class=\"differs\"" : "") + ">" +
              Escaped(line.substr(i, length)) + "</span>";
      i += length;
      ++column;
    }
    html += "\n";
  }
  return html + "</pre><figcaption>" + title + "</figcaption></figure>";
}

// These names must match the classes in HtmlReport's style block. A refused mode and a missing or
// extra screen share the red of wrong pixels, as would an outcome added later.
const char* OutcomeClass(ScreenOutcome outcome) {
  switch (outcome) {
    case ScreenOutcome::Equal:
      return "equal";
    case ScreenOutcome::Harmless:
      return "harmless";
    default:
      return "wrong";
  }
}

}  // namespace

std::vector<std::string> SummaryLines(const JudgedRun& run) {
  std::vector<std::string> lines;
  if (!run.Problem.empty()) return {run.Problem};
  for (const ScreenJudgement& screen : run.Judgement.Screens) lines.push_back(Number(screen) + " " + screen.Line);
  for (const std::string& tone : run.Judgement.ToneLines) lines.push_back("geluid: " + tone);
  // Pushed after the screens and the tones, so a run without a Problem always ends on its
  // conclusion.
  lines.push_back(run.Judgement.AllGood() ? kAllGood : kSomeWrong);
  return lines;
}

std::string HtmlReport(const std::vector<JudgedRun>& runs) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"nl\"><head><meta charset=\"utf-8\"><title>Beeldorama: vergelijking</title>"
      "<style>body{font-family:sans-serif;background:#f4f4f4;margin:1em}section{background:#fff;padding:1em;"
      "margin-bottom:1em}figure{display:inline-block;margin:.3em;vertical-align:top}img{image-rendering:pixelated;"
      "border:1px solid #888}pre{font-family:monospace;font-size:11px;line-height:1.1;background:#000;color:#ccc;"
      "padding:.3em}.differs{outline:2px solid #f22}.equal{color:#070}.harmless{color:#860}.wrong{color:#c00}"
      "h3{margin:.6em 0 .2em}</style></head><body><h1>Beeldorama: vergelijking met de nagebootste pc</h1>\n";
  for (const JudgedRun& run : runs) {
    html += "<section><h2>" + Escaped(run.Folder.string()) + "</h2>";
    // This branch closes its own section, because continue skips the closing tag at the end of the
    // loop.
    if (!run.Problem.empty()) {
      html += "<p class=\"wrong\">" + Escaped(run.Problem) + "</p></section>\n";
      continue;
    }
    html += "<p>Referentie-adapter: " + Escaped(run.Adapter) + "</p><ul>";
    for (const std::string& line : SummaryLines(run)) html += "<li>" + Escaped(line) + "</li>";
    html += "</ul>";
    for (const ScreenJudgement& screen : run.Judgement.Screens) {
      html += "<h3 class=\"" + std::string(OutcomeClass(screen.Outcome)) + "\">" + Number(screen) + " " +
              Escaped(screen.Line) + "</h3>";
      const RecordedScreen* real = screen.Real;
      const RecordedScreen* reference = screen.Reference;
      // The recorded picture serves for graphics and for text without differing cells. Otherwise
      // the screen is drawn as text, which can outline single cells; that also covers a screen
      // with no picture.
      if (real != nullptr && real->Picture && (real->Graphics || screen.Cells.empty()))
        html += Image(FromPng(*real->Picture, 0, 0, real->Picture->Width, real->Picture->Height), "deze pc");
      else if (real != nullptr)
        html += TextScreen(*real, screen.Cells, "deze pc");
      if (reference != nullptr && reference->Picture)
        html += Image(FromPng(*reference->Picture, 0, 0, reference->Picture->Width, reference->Picture->Height),
                      "referentie");
      if (real != nullptr && real->Picture && real->Graphics && !screen.Marks.empty() &&
          screen.Outcome != ScreenOutcome::Equal) {
        html += Image(Differences(*real->Picture, screen.Marks), "verschillen (rood: fout, geel: onschuldig)");
        // MaxX and MaxY are inclusive, hence the + 1. Differences from x 100 to 107 give a crop
        // from 92 up to 116, 24 pixels wide and shown at 96. The same rectangle is cut from both
        // pictures so they can be compared side by side.
        const int x0 = std::max(0, screen.MinX - kCropMargin), y0 = std::max(0, screen.MinY - kCropMargin);
        const int x1 = std::min(real->Picture->Width, screen.MaxX + 1 + kCropMargin);
        const int y1 = std::min(real->Picture->Height, screen.MaxY + 1 + kCropMargin);
        if (x1 > x0 && y1 > y0 && reference != nullptr && reference->Picture) {
          html += "<br>";
          html += Image(FromPng(*real->Picture, x0, y0, x1, y1), "deze pc, vergroot", kZoom);
          html += Image(FromPng(*reference->Picture, x0, y0, x1, y1), "referentie, vergroot", kZoom);
        }
      }
    }
    html += "</section>\n";
  }
  return html + "</body></html>\n";
}

}  // namespace beeldorama::host
