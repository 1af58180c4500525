#include "host/screen/TrueTypeCheck.h"

#include <algorithm>
#include <cstring>

namespace beeldorama::host {
namespace {

// The offset table: version, table count and three search fields; then 16 bytes a table.
constexpr size_t kOffsetTableSize = 12;
constexpr size_t kTableRecordSize = 16;
constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kAppleTrueTypeVersion = 0x74727565;  // 'true'
// The head table's checkSumAdjustment, at this offset, counts as zero in its own checksum.
constexpr size_t kHeadAdjustmentOffset = 8;

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
         static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The sum of the table's big-endian 32-bit words, the last padded with zeros.
uint32_t TableChecksum(std::span<const uint8_t> table, bool head) {
  uint32_t sum = 0;
  for (size_t at = 0; at < table.size(); at += 4) {
    if (head && at == kHeadAdjustmentOffset) continue;
    uint8_t word[4] = {};
    std::memcpy(word, table.data() + at, std::min<size_t>(4, table.size() - at));
    sum += ReadU32(word, 0);
  }
  return sum;
}

}  // namespace

std::optional<std::string> TrueTypeDamage(std::span<const uint8_t> file) {
  if (file.size() < kOffsetTableSize) return "te kort";
  const uint32_t version = ReadU32(file, 0);
  if (version != kTrueTypeVersion && version != kAppleTrueTypeVersion) return "geen TrueType-kop";
  const size_t tables = static_cast<size_t>(file[4]) << 8 | file[5];
  if (tables == 0 || file.size() < kOffsetTableSize + tables * kTableRecordSize) return "tabellijst afgebroken";
  for (size_t index = 0; index < tables; ++index) {
    const size_t record = kOffsetTableSize + index * kTableRecordSize;
    const uint32_t checksum = ReadU32(file, record + 4);
    const uint64_t offset = ReadU32(file, record + 8);
    const uint64_t length = ReadU32(file, record + 12);
    const std::string tag(reinterpret_cast<const char*>(file.data() + record), 4);
    if (offset + length > file.size()) return "tabel " + tag + " afgebroken";
    const bool head = tag == "head";
    if (TableChecksum(file.subspan(offset, length), head) != checksum) return "tabel " + tag + " klopt niet";
  }
  return std::nullopt;
}

}  // namespace beeldorama::host
