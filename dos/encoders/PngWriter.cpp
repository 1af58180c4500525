#include "dos/encoders/PngWriter.h"

namespace beeldorama::dos {
namespace {

class FileOutput final : public PngOutput {
public:
  explicit FileOutput(DosFile& file) : file_(file) {}
  uint16_t Write(const void* data, uint16_t count) override { return file_.Write(data, count); }

private:
  DosFile& file_;
};

// How many pixel values a layout can read back.
uint16_t ValuesRead(const VideoLayout& layout) {
  switch (layout.Kind) {
    case Layout::TwoBits:
    case Layout::TwoPlanes:
      return 4;
    case Layout::OneBit:
      return 2;
    case Layout::Planes:
      return static_cast<uint16_t>(1u << layout.Planes);
    case Layout::Text:
    case Layout::Bios:
      break;
  }
  return 256;
}

// Each pixel as the snapshot records it. Most screens read back only values their palette has,
// and then a pass over every pixel (a fifth of a VGA snapshot's time at a 386SX's pace) is left out.
class ScreenRows final : public PngRows {
public:
  ScreenRows(VideoMemory& video, const run::SnapshotColours& colours)
      : video_(video), colours_(colours), recode_(colours.MonoPlanes || ValuesRead(*video.Current()) > colours.Count) {}
  void ReadRow(uint16_t y, uint8_t* values) override {
    video_.ReadRow(y, values);
    if (!recode_) return;
    const uint16_t width = video_.Current()->Width;
    for (uint16_t x = 0; x < width; ++x) values[x] = colours_.Recorded(values[x]);
  }

private:
  VideoMemory& video_;
  const run::SnapshotColours& colours_;
  bool recode_;
};

}  // namespace

uint16_t WritePng(DosFile& file, VideoMemory& video, const run::SnapshotColours& colours) {
  const VideoLayout& layout = *video.Current();
  FileOutput output(file);
  ScreenRows rows(video, colours);
  // The program shows no mode of more than sixteen colours.
  PaletteColour palette[kPngMostColours];
  const uint8_t count = colours.Count < kPngMostColours ? static_cast<uint8_t>(colours.Count) : kPngMostColours;
  for (uint8_t i = 0; i < count; ++i) palette[i] = colours.Colour(i);
  return EncodePng(output, rows, layout.Width, layout.Height, palette, count);
}

}  // namespace beeldorama::dos
