#include "dos/encoders/PngEncoder.h"

#include <stddef.h>

#include "dos/encoders/PngTables.h"
#include "dos/runtime/Scratch.h"

namespace beeldorama::dos {

// The row loop's state (PngDeflate.S), a word of the pointer's width each.
struct RunLoop {
  uint8_t* X;
  const uint8_t* End;
  const uint8_t* Start;
  uint8_t* At;
  const uint8_t* Full;  // the chunk's end
  uintptr_t Bits, Count, Last, Colours, Values, Placed;
  uintptr_t GoOn;  // the loop's own
  uintptr_t PieceBits, PieceCount;
};
#define BEELD_PNG_PLACE(field, index) static_assert(offsetof(RunLoop, field) == (index) * sizeof(uintptr_t))
BEELD_PNG_PLACE(X, BEELD_PNG_RUN_X);
BEELD_PNG_PLACE(End, BEELD_PNG_RUN_END);
BEELD_PNG_PLACE(Start, BEELD_PNG_RUN_START);
BEELD_PNG_PLACE(At, BEELD_PNG_RUN_AT);
BEELD_PNG_PLACE(Full, BEELD_PNG_RUN_FULL);
BEELD_PNG_PLACE(Bits, BEELD_PNG_RUN_BITS);
BEELD_PNG_PLACE(Count, BEELD_PNG_RUN_COUNT);
BEELD_PNG_PLACE(Last, BEELD_PNG_RUN_LAST);
BEELD_PNG_PLACE(Colours, BEELD_PNG_RUN_COLOURS);
BEELD_PNG_PLACE(Values, BEELD_PNG_RUN_VALUES);
BEELD_PNG_PLACE(Placed, BEELD_PNG_RUN_PLACED);
BEELD_PNG_PLACE(GoOn, BEELD_PNG_RUN_GO_ON);
BEELD_PNG_PLACE(PieceBits, BEELD_PNG_RUN_PIECE_BITS);
BEELD_PNG_PLACE(PieceCount, BEELD_PNG_RUN_PIECE_COUNT);
#undef BEELD_PNG_PLACE

extern "C" {
uint32_t PngCrc(uint32_t crc, const uint8_t* from, const uint8_t* end);
void PngPutRuns(RunLoop* loop);
#if !defined(__i386__)
uint8_t pngTables[BEELD_PNG_LITERAL_COUNT + kPngMostColours];
#endif
}

namespace {

constexpr uint16_t kChunkData = 512;  // IDAT bytes a chunk, at most
constexpr uint32_t kAdlerModulus = 65521;
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
constexpr uint16_t kNoByte = 0x100;               // before the stream's first byte
constexpr uint8_t kShortestCopy = 3;
constexpr uint16_t kLongestCopy = 258;
constexpr uint16_t kLongPiece = kLongestCopy - kShortestCopy;

// clang-format off
// The literal/length code's bit counts, fitted to the runs of the test screens and lists on every
// adapter: the literals 0 to 15, then the block's end (256), then the copy lengths 257 to 285.
// Literals 16 to 255 have no code. The distance code has two codes of one bit; only distance 1,
// the byte before, is used.
constexpr uint8_t kSymbolBits[] = {
     2,  3,  6,  4,  8,  8,  8,  8,  8,  8,  8,  8,  9,  9,  8,  2,  // literals 0-15
    13,                                                              // end of block
     6,  6,  6,  7,  7,  7,  7,  7,  6,  6,  6,  6,  5,  5,  6,  7,  // lengths 3 to 34
     7,  8,  9,  9,  9, 10, 11, 10, 11, 12, 11, 13,  9,              // lengths 35 to 258
};
// clang-format on
constexpr uint8_t kSymbols = sizeof kSymbolBits;
constexpr uint8_t kEndSymbol = 16;
constexpr uint8_t kFirstLengthSymbol = 17;
constexpr uint8_t kLongestSymbolBits = 13;
constexpr uint16_t kLiteralLengthCodes = 286;  // deflate's symbols 0 to 285
constexpr uint8_t kUncodedLiterals = 240;      // 16 to 255

// The block header: final, with codes of its own.
constexpr uint8_t kFinalDynamicBlock = 0b101;
// The code-length code: the bit counts 0 to 14 and symbol 18 (a run of 11 to 138 zeros) have four
// bits each, symbol k the code k and 18 the code 15; 16, 17 and 15 have none. Its bit counts go in
// deflate's order, the trailing one (for 15, none) left off.
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
constexpr uint8_t kCodeLengthBits = 4;
constexpr uint8_t kZeroRunSymbol = 18;
constexpr uint8_t kZeroRunCode = 15;
constexpr uint8_t kLongestZeroRun = 138;
constexpr uint8_t kShortestZeroRun = 11;
constexpr uint8_t kDistanceCodes = 2;

struct Code {
  uint16_t Bits;  // first bit lowest, as deflate sends it
  uint8_t Count;
};
struct CodeTable {
  Code Symbol[kSymbols];
};

constexpr uint16_t Reversed(uint16_t code, uint8_t count) {
  uint16_t reversed = 0;
  for (uint8_t i = 0; i < count; ++i) reversed = static_cast<uint16_t>(reversed << 1 | (code >> i & 1));
  return reversed;
}

// Deflate's canonical code: shorter codes first, and within a length in symbol order.
constexpr CodeTable CanonicalCodes() {
  CodeTable table{};
  uint16_t next[kLongestSymbolBits + 2] = {};
  uint16_t perLength[kLongestSymbolBits + 1] = {};
  for (uint8_t bits : kSymbolBits) ++perLength[bits];
  for (uint8_t bits = 1; bits <= kLongestSymbolBits; ++bits)
    next[bits + 1] = static_cast<uint16_t>((next[bits] + perLength[bits]) << 1);
  for (uint8_t s = 0; s < kSymbols; ++s) {
    const uint8_t bits = kSymbolBits[s];
    table.Symbol[s] = {Reversed(next[bits]++, bits), bits};
  }
  return table;
}
constexpr CodeTable kCodes = CanonicalCodes();

// Every bit string is some code's: inflate refuses a literal/length code with gaps.
constexpr bool IsComplete() {
  uint32_t room = 0;
  for (uint8_t bits : kSymbolBits) room += 1u << (kLongestSymbolBits - bits);
  return room == 1u << kLongestSymbolBits;
}
static_assert(IsComplete());

// Every symbol's code alone, first bit lowest, for the tables built at run time (their bit counts
// are kSymbolBits).
struct SymbolCodes {
  uint16_t Bits[kSymbols];
};
constexpr SymbolCodes SymbolCodesOf() {
  SymbolCodes codes{};
  for (uint8_t s = 0; s < kSymbols; ++s) codes.Bits[s] = kCodes.Symbol[s].Bits;
  return codes;
}
constexpr SymbolCodes kSymbolCodes = SymbolCodesOf();

// A copy length's code whole: the length symbol's code, its extra bits and distance 1's code (a
// 0 bit), first bit lowest in the low 24 bits, their count in the top 8.
constexpr uint32_t CopyCode(uint16_t beyond) {
  uint8_t symbol = static_cast<uint8_t>(beyond);
  uint8_t extraBits = 0;
  if (beyond == kLongestCopy - kShortestCopy) {
    symbol = 28;
  } else if (beyond >= 8) {
    // Four symbols for each count of extra bits, from one bit (lengths 11 to 18) on.
    while (beyond >> (extraBits + 3) != 0) ++extraBits;
    symbol = static_cast<uint8_t>(4 * extraBits + 4 + (beyond >> extraBits & 3));
  }
  const uint32_t code = kSymbolCodes.Bits[kFirstLengthSymbol + symbol];
  const uint8_t count = kSymbolBits[kFirstLengthSymbol + symbol];
  const uint32_t extra = beyond & ((1u << extraBits) - 1);
  return code | extra << count | uint32_t(count + extraBits + 1) << 24;
}
// The row loop's tables (PngTables.h), built once; on the 386 they lie in the scratch segment, the
// 64-bit build (the tests) keeps them here.
constexpr uint16_t kCrcTable = BEELD_PNG_CRC;
constexpr uint16_t kCopyTable = BEELD_PNG_COPY;
constexpr uint16_t kCopyCounts = BEELD_PNG_COPY_COUNT;
constexpr uint16_t kLiteralTable = BEELD_PNG_LITERAL;
constexpr uint16_t kLiteralCounts = BEELD_PNG_LITERAL_COUNT;
static_assert(BEELD_PNG_SCRATCH_TABLES == kScratchPngTables);
static_assert(BEELD_PNG_LONG_PIECE == kLongPiece);
constexpr uint16_t kTablesBytes = kLiteralCounts + kPngMostColours;
static_assert(kTablesBytes <= kScratchPngTablesBytes);
constexpr uint32_t kCopyBits = 0xFFFFFF;
constexpr uint8_t kCopyCountShift = 24;

#if defined(__i386__)
void StoreDword(uint16_t offset, uint32_t value) {
  SetScratchDword(static_cast<uint16_t>(kScratchPngTables + offset), value);
}
void StoreByte(uint16_t offset, uint8_t value) {
  SetScratchByte(static_cast<uint16_t>(kScratchPngTables + offset), value);
}
void UseTables() { UseScratchSegment(); }
#else
void StoreDword(uint16_t offset, uint32_t value) { __builtin_memcpy(pngTables + offset, &value, sizeof value); }
void StoreByte(uint16_t offset, uint8_t value) { pngTables[offset] = value; }
void UseTables() {}
#endif
bool tablesBuilt = false;

void BuildTables() {
  UseTables();
  for (uint16_t n = 0; n < 256; ++n) {
    uint32_t crc = n;
    for (uint8_t k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    StoreDword(static_cast<uint16_t>(kCrcTable + n * 4), crc);
  }
  for (uint16_t beyond = 0; beyond <= kLongestCopy - kShortestCopy; ++beyond) {
    const uint32_t code = CopyCode(beyond);
    StoreDword(static_cast<uint16_t>(kCopyTable + beyond * 4), code & kCopyBits);
    StoreByte(static_cast<uint16_t>(kCopyCounts + beyond), static_cast<uint8_t>(code >> kCopyCountShift));
  }
  for (uint8_t value = 0; value < kPngMostColours; ++value) {
    StoreDword(static_cast<uint16_t>(kLiteralTable + value * 4), kSymbolCodes.Bits[value]);
    StoreByte(static_cast<uint16_t>(kLiteralCounts + value), kSymbolBits[value]);
  }
  tablesBuilt = true;
}

// The row being written, its filter byte first, and after it a byte that no run has, where the
// row loop's scan stops.
uint8_t row[1 + kPngMostWidth + 1];
constexpr uint8_t kRowEnd = 0xFF;
// The row loop checks for a full chunk once a run, so a run's codes (at most 10 bytes) may run
// past it; the CRC goes there too.
constexpr uint16_t kChunkSlack = 16;
uint8_t chunk[8 + kChunkData + kChunkSlack];
uint8_t* const kChunkData0 = chunk + 8;
uint8_t* const kChunkEnd = kChunkData0 + kChunkData;

// PNG chunks, each assembled whole in one buffer and written at once. The data goes in through a
// pointer the caller keeps (in a register); an IDAT that fills the buffer goes out and another
// follows.
class ChunkWriter {
public:
  explicit ChunkWriter(PngOutput& output) : output_(output) {}

  uint8_t* Begin(const char* type) {
    type_ = type;
    for (uint8_t i = 0; i < 4; ++i) chunk[4 + i] = static_cast<uint8_t>(type[i]);
    return kChunkData0;
  }
  // The buffer is full (or nearly): out with it, and on in a new chunk of the same type.
  __attribute__((noinline)) uint8_t* Spill(uint8_t* at) {
    End(at);
    return Begin(type_);
  }
  // The bytes beyond the full chunk go to the start of the next.
  uint8_t* SpillOver(uint8_t* at) {
    uint8_t beyond[kChunkSlack];
    const uint16_t count = static_cast<uint16_t>(at - kChunkEnd);
    for (uint16_t i = 0; i < count; ++i) beyond[i] = kChunkEnd[i];
    End(kChunkEnd);
    uint8_t* const to = Begin(type_);
    for (uint16_t i = 0; i < count; ++i) to[i] = beyond[i];
    return to + count;
  }
  uint8_t* Byte(uint8_t* at, uint8_t value) {
    *at++ = value;
    return at < kChunkData0 + kChunkData ? at : Spill(at);
  }
  uint8_t* Word(uint8_t* at, uint32_t value) {
    at = Byte(at, static_cast<uint8_t>(value >> 24));
    at = Byte(at, static_cast<uint8_t>(value >> 16));
    at = Byte(at, static_cast<uint8_t>(value >> 8));
    return Byte(at, static_cast<uint8_t>(value));
  }
  void End(uint8_t* at) {
    const uint16_t used = static_cast<uint16_t>(at - kChunkData0);
    Put(chunk, used);
    UseTables();
    const uint32_t crc = PngCrc(0xFFFFFFFFu, chunk + 4, at);
    Put(at, ~crc);
    if (error_ == 0) error_ = output_.Write(chunk, static_cast<uint16_t>(12 + used));
  }
  uint16_t Error() const { return error_; }

private:
  static void Put(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
  }

  PngOutput& output_;
  const char* type_ = nullptr;
  uint16_t error_ = 0;
};

// The Adler-32 sums' parts of a row, gathered a run at a time: Values, each run's value times its
// length; Placed, that times the run's first place plus its end (in memory, to the pointer's
// width: only the difference from the row's own places counts). A run of value v from place p to
// e before the row's end n adds v (e - p) to the first sum and v (e - p) (2n + 1 - p - e) / 2 to
// the second, beyond n times the first sum before the row.
struct RowSums {
  uintptr_t Values = 0;
  uintptr_t Placed = 0;
};

// Deflate's bits, first bit lowest, into the IDAT chunks: a byte at a time here, a word at a time
// in the row loop.
class BitWriter {
public:
  BitWriter(ChunkWriter& out, uint8_t* at) : out_(out), at_(at) {}

  // At most 24 bits at a time.
  __attribute__((always_inline)) void Put(uint32_t bits, uint8_t count) {
    bits_ |= bits << count_;
    count_ = static_cast<uint8_t>(count_ + count);
    for (; count_ >= 8; count_ = static_cast<uint8_t>(count_ - 8)) {
      at_ = out_.Byte(at_, static_cast<uint8_t>(bits_));
      bits_ >>= 8;
    }
  }
  __attribute__((always_inline)) void Put(const Code& code) { Put(code.Bits, code.Count); }
  // Pads to a whole byte and hands the pointer back.
  uint8_t* Finish() {
    Put(0, static_cast<uint8_t>((8 - count_) % 8));
    return at_;
  }

  // The runs of a row, from x to end (where kRowEnd follows): each run's value (beyond the
  // palette: 0), a literal unless the byte before has it, then copies of the byte before; the
  // Adler-32 sums over the run at once (the second gains each byte's first sum). Returns early, at
  // a run's start, when the chunk is full.
  void PutRuns(uint8_t*& x, const uint8_t* end, uint32_t colours, uint32_t& last, RowSums& sums);
  // A chunk that the row loop filled goes out.
  void SpillFull() {
    if (at_ >= kChunkEnd) at_ = out_.SpillOver(at_);
  }

private:
  ChunkWriter& out_;
  uint8_t* at_;
  uint32_t bits_ = 0;
  uint8_t count_ = 0;
};

void BitWriter::PutRuns(uint8_t*& x, const uint8_t* end, uint32_t colours, uint32_t& last, RowSums& sums) {
  constexpr uint32_t kPiece = CopyCode(kLongPiece - kShortestCopy);
  const uint8_t* const start = x;
  RunLoop loop{x,
               end,
               start,
               at_,
               kChunkEnd,
               bits_,
               count_,
               last,
               colours,
               sums.Values,
               sums.Placed,
               0,
               kPiece & kCopyBits,
               kPiece >> kCopyCountShift};
  PngPutRuns(&loop);
  x = loop.X;
  bits_ = static_cast<uint32_t>(loop.Bits);
  count_ = static_cast<uint8_t>(loop.Count);
  at_ = loop.At;
  last = x != start ? x[-1] : static_cast<uint32_t>(loop.Last);
  sums.Values = loop.Values;
  sums.Placed = loop.Placed;
}

void PutBlockHeader(BitWriter& bits) {
  bits.Put(kFinalDynamicBlock, 3);
  bits.Put(kLiteralLengthCodes - 257, 5);
  bits.Put(kDistanceCodes - 1, 5);
  bits.Put(sizeof kCodeLengthOrder - 4, 4);
  for (uint8_t symbol : kCodeLengthOrder) bits.Put(symbol <= 14 || symbol == kZeroRunSymbol ? kCodeLengthBits : 0, 3);
  const auto putLength = [&](uint8_t length) { bits.Put(Reversed(length, kCodeLengthBits), kCodeLengthBits); };
  for (uint8_t s = 0; s < kEndSymbol; ++s) putLength(kSymbolBits[s]);
  for (uint8_t zeros = kUncodedLiterals; zeros > 0;) {
    const uint8_t run = zeros > kLongestZeroRun ? kLongestZeroRun : zeros;
    bits.Put(Reversed(kZeroRunCode, kCodeLengthBits), kCodeLengthBits);
    bits.Put(run - kShortestZeroRun, 7);
    zeros = static_cast<uint8_t>(zeros - run);
  }
  for (uint8_t s = kEndSymbol; s < kSymbols; ++s) putLength(kSymbolBits[s]);
  for (uint8_t d = 0; d < kDistanceCodes; ++d) putLength(1);
}

}  // namespace

uint16_t EncodePng(PngOutput& output, PngRows& rows, uint16_t width, uint16_t height, const PaletteColour* palette,
                   uint8_t colours) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (width > kPngMostWidth) return kPngTooWide;
  if (colours > kPngMostColours) colours = kPngMostColours;
  if (!tablesBuilt) BuildTables();
  uint16_t error = output.Write(kSignature, sizeof kSignature);
  if (error != 0) return error;

  ChunkWriter out(output);
  uint8_t* at = out.Begin("IHDR");
  at = out.Word(at, width);
  at = out.Word(at, height);
  at = out.Byte(at, 8);  // bits a pixel
  at = out.Byte(at, 3);  // palette
  at = out.Byte(at, 0);
  at = out.Byte(at, 0);
  at = out.Byte(at, 0);
  out.End(at);

  at = out.Begin("PLTE");
  for (uint8_t i = 0; i < colours; ++i) {
    at = out.Byte(at, palette[i].Red);
    at = out.Byte(at, palette[i].Green);
    at = out.Byte(at, palette[i].Blue);
  }
  out.End(at);

  at = out.Begin("IDAT");
  at = out.Byte(at, kZlibHeader[0]);
  at = out.Byte(at, kZlibHeader[1]);
  BitWriter bits(out, at);
  PutBlockHeader(bits);
  const uint16_t rowBytes = static_cast<uint16_t>(width + 1);
  uint32_t sum1 = 1;
  uint32_t sum2 = 0;
  uint32_t last = kNoByte;
  for (uint16_t y = 0; y < height && out.Error() == 0; ++y) {
    row[0] = 0;  // no filter
    rows.ReadRow(y, row + 1);
    row[rowBytes] = kRowEnd;
    UseTables();
    uint8_t* x = row;
    RowSums sums;
    for (;;) {
      bits.PutRuns(x, row + rowBytes, colours, last, sums);
      bits.SpillFull();
      if (x == row + rowBytes) break;
    }
    const uint32_t values = static_cast<uint32_t>(sums.Values);
    const uint32_t placed = static_cast<uint32_t>(sums.Placed - 2 * reinterpret_cast<uintptr_t>(row) * sums.Values);
    sum2 += rowBytes * sum1 + ((2u * rowBytes + 1) * values - placed) / 2;
    sum1 += values;
    // A row adds less than 2^14 to the first sum and 2^26 to the second: once a row is enough.
    sum1 %= kAdlerModulus;
    sum2 %= kAdlerModulus;
  }
  bits.Put(kCodes.Symbol[kEndSymbol]);
  at = bits.Finish();
  at = out.Word(at, sum2 << 16 | sum1);
  out.End(at);

  out.End(out.Begin("IEND"));
  return out.Error();
}

}  // namespace beeldorama::dos
