/*
 * Lets the encoder work on an open DosFile and the video memory through two small adapters, which
 * hold only references and last for the one WritePng call.
 */
#include "dos/PngWriter.h"

namespace beeldorama::dos {
namespace {

class FileOutput final : public PngOutput {
public:
  explicit FileOutput(DosFile& file) : file_(file) {}
  uint16_t Write(const void* data, uint16_t count) override { return file_.Write(data, count); }

private:
  DosFile& file_;
};

class ScreenRows final : public PngRows {
public:
  explicit ScreenRows(VideoMemory& video) : video_(video) {}
  void ReadRow(uint16_t y, uint8_t* values) override { video_.ReadRow(y, values); }

private:
  VideoMemory& video_;
};

}  // namespace

uint16_t WritePng(DosFile& file, VideoMemory& video, const PaletteColour* palette, uint8_t colours) {
  // Session comes here for graphics layouts only; a text layout has Width 0.
  const VideoLayout& layout = *video.Current();
  FileOutput output(file);
  ScreenRows rows(video);
  return EncodePng(output, rows, layout.Width, layout.Height, palette, colours);
}

}  // namespace beeldorama::dos
