// The bytes a terminal sends, as any bytes: the key decoder gives the same keys however the reads
// split them, and holds nothing back once the wait for the rest of a sequence is over.
//
// The first byte is the size of the reads, the second the milliseconds between them in a run
// that lets time pass; the rest is what the terminal sends.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "host/terminal/KeyDecoder.h"

namespace beeldorama::fuzz {
namespace {

bool SameKeys(const std::vector<Keystroke>& a, const std::vector<Keystroke>& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index)
    if (a[index].Character != b[index].Character || a[index].ScanCode != b[index].ScanCode) return false;
  return true;
}

// Every read at the same moment, then the wait over.
std::vector<Keystroke> DecodeAtOnce(std::string_view bytes, size_t readSize) {
  host::KeyDecoder decoder;
  std::vector<Keystroke> keys;
  const pc::Nanoseconds start{1000000000};
  for (size_t at = 0; at < bytes.size(); at += readSize) decoder.Feed(bytes.substr(at, readSize), start, keys);
  decoder.Expire(start + host::KeyDecoder::kEscapeWait, keys);
  Require(!decoder.Deadline(), "nothing is held once the wait is over");
  return keys;
}

}  // namespace
}  // namespace beeldorama::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama;
  using fuzz::Require;
  if (size < 2) return 0;
  const size_t readSize = 1 + data[0] % 16;
  const pc::Nanoseconds gap = std::chrono::milliseconds(data[1] % 64);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  Require(fuzz::SameKeys(fuzz::DecodeAtOnce(bytes, bytes.size() + 1), fuzz::DecodeAtOnce(bytes, readSize)),
          "the same keys however the reads split the bytes");

  // As a front-end drives it: reads with time between them, the held bytes settled when due.
  host::KeyDecoder decoder;
  std::vector<Keystroke> keys;
  pc::Nanoseconds now{0};
  for (size_t at = 0; at < bytes.size(); at += readSize) {
    if (const auto deadline = decoder.Deadline(); deadline && *deadline <= now) decoder.Expire(now, keys);
    decoder.Feed(bytes.substr(at, readSize), now, keys);
    now += gap;
  }
  if (const auto deadline = decoder.Deadline()) decoder.Expire(*deadline, keys);
  Require(!decoder.Deadline(), "nothing is held once its deadline has passed");
  Require(keys.size() <= bytes.size(), "no more keys than bytes");
  return 0;
}
