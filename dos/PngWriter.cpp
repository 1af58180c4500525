#include "dos/PngWriter.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kMostWidth = 720;
constexpr uint32_t kAdlerModulus = 65521;

// CRC-32 of PNG, four bits at a time: a table of 16 entries instead of 256.
constexpr uint32_t kCrcNibbles[16] = {
    0x00000000, 0x1DB71064, 0x3B6E20C8, 0x26D930AC, 0x76DC4190, 0x6B6B51F4, 0x4DB26158, 0x5005713C,
    0xEDB88320, 0xF00F9344, 0xD6D6A3E8, 0xCB61B38C, 0x9B64C2B0, 0x86D3D2D4, 0xA00AE278, 0xBDBDF21C,
};

class ChunkStream {
public:
  explicit ChunkStream(DosFile& file) : file_(file) {}

  void Begin(uint32_t length, const char* type) {
    Raw(static_cast<uint8_t>(length >> 24));
    Raw(static_cast<uint8_t>(length >> 16));
    Raw(static_cast<uint8_t>(length >> 8));
    Raw(static_cast<uint8_t>(length));
    crc_ = 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(type[i]));
  }
  __attribute__((noinline)) void Byte(uint8_t value) {
    crc_ ^= value;
    crc_ = (crc_ >> 4) ^ kCrcNibbles[crc_ & 15];
    crc_ = (crc_ >> 4) ^ kCrcNibbles[crc_ & 15];
    Raw(value);
  }
  void Word(uint32_t value) {
    Byte(static_cast<uint8_t>(value >> 24));
    Byte(static_cast<uint8_t>(value >> 16));
    Byte(static_cast<uint8_t>(value >> 8));
    Byte(static_cast<uint8_t>(value));
  }
  void End() {
    const uint32_t crc = ~crc_;
    Raw(static_cast<uint8_t>(crc >> 24));
    Raw(static_cast<uint8_t>(crc >> 16));
    Raw(static_cast<uint8_t>(crc >> 8));
    Raw(static_cast<uint8_t>(crc));
  }
  uint16_t Finish() {
    Flush();
    return error_;
  }

private:
  void Raw(uint8_t value) {
    buffer_[used_++] = value;
    if (used_ == sizeof buffer_) Flush();
  }
  void Flush() {
    if (used_ > 0 && error_ == 0) error_ = file_.Write(buffer_, used_);
    used_ = 0;
  }

  DosFile& file_;
  uint8_t buffer_[512] = {};
  uint16_t used_ = 0;
  uint16_t error_ = 0;
  uint32_t crc_ = 0;
};

uint8_t row[kMostWidth] = {};

}  // namespace

uint16_t WritePng(DosFile& file, VideoMemory& video, const run::SnapshotColours& colours) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const VideoLayout& layout = *video.Current();
  const uint16_t width = layout.Width;
  const uint16_t height = layout.Height;
  uint16_t error = file.Write(kSignature, sizeof kSignature);
  if (error != 0) return error;

  ChunkStream out(file);
  out.Begin(13, "IHDR");
  out.Word(width);
  out.Word(height);
  out.Byte(8);  // bits a pixel
  out.Byte(3);  // palette
  out.Byte(0);
  out.Byte(0);
  out.Byte(0);
  out.End();

  out.Begin(colours.Count * 3u, "PLTE");
  for (uint16_t i = 0; i < colours.Count; ++i) {
    out.Byte(colours.Palette[i].Red);
    out.Byte(colours.Palette[i].Green);
    out.Byte(colours.Palette[i].Blue);
  }
  out.End();

  // The zlib header, a stored block for each row (its filter byte and pixels), the Adler-32.
  const uint16_t rowBytes = static_cast<uint16_t>(width + 1);
  out.Begin(2 + static_cast<uint32_t>(height) * (5u + rowBytes) + 4, "IDAT");
  out.Byte(0x78);
  out.Byte(0x01);
  uint32_t sum1 = 1;
  uint32_t sum2 = 0;
  for (uint16_t y = 0; y < height; ++y) {
    video.ReadRow(y, row);
    out.Byte(y + 1 == height ? 1 : 0);
    out.Byte(static_cast<uint8_t>(rowBytes));
    out.Byte(static_cast<uint8_t>(rowBytes >> 8));
    out.Byte(static_cast<uint8_t>(~rowBytes));
    out.Byte(static_cast<uint8_t>(~rowBytes >> 8));
    out.Byte(0);
    sum2 += sum1;
    for (uint16_t x = 0; x < width; ++x) {
      const uint8_t value = colours.Recorded(row[x]);
      out.Byte(value);
      sum1 += value;
      sum2 += sum1;
    }
    // A row adds less than 2^18 to the first sum and 2^28 to the second: once a row is enough.
    sum1 %= kAdlerModulus;
    sum2 %= kAdlerModulus;
  }
  out.Word(sum2 << 16 | sum1);
  out.End();

  out.Begin(0, "IEND");
  out.End();
  error = out.Finish();
  return error;
}

}  // namespace beeldorama::dos
