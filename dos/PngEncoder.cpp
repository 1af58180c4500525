#include "dos/PngEncoder.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kChunkData = 512;  // IDAT bytes a chunk, at most
constexpr uint32_t kAdlerModulus = 65521;
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
constexpr uint16_t kNoByte = 0x100;               // before the stream's first byte
constexpr uint8_t kShortestCopy = 3;
constexpr uint16_t kLongestCopy = 258;
constexpr uint16_t kLongPiece = kLongestCopy - kShortestCopy;

// CRC-32 of PNG, four bits at a time: a table of 16 entries instead of 256.
constexpr uint32_t kCrcNibbles[16] = {
    0x00000000, 0x1DB71064, 0x3B6E20C8, 0x26D930AC, 0x76DC4190, 0x6B6B51F4, 0x4DB26158, 0x5005713C,
    0xEDB88320, 0xF00F9344, 0xD6D6A3E8, 0xCB61B38C, 0x9B64C2B0, 0x86D3D2D4, 0xA00AE278, 0xBDBDF21C,
};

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

// The length symbols' codes, first bit lowest, their bit counts in the top byte.
constexpr uint8_t kLengthSymbols = kSymbols - kFirstLengthSymbol;
struct LengthTable {
  uint32_t Symbol[kLengthSymbols];
};
constexpr LengthTable LengthCodes() {
  LengthTable table{};
  for (uint8_t s = 0; s < kLengthSymbols; ++s) {
    const Code code = kCodes.Symbol[kFirstLengthSymbol + s];
    table.Symbol[s] = code.Bits | uint32_t{code.Count} << 24;
  }
  return table;
}
constexpr LengthTable kLengthCodes = LengthCodes();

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
  const uint32_t code = kLengthCodes.Symbol[symbol];
  const uint8_t count = static_cast<uint8_t>(code >> 24);
  const uint32_t extra = beyond & ((1u << extraBits) - 1);
  return (code & 0xFFFF) | extra << count | uint32_t(count + extraBits + 1) << 24;
}
// Every copy length's, built for each picture: the file has no room for the table.
uint32_t copyCodes[kLongestCopy - kShortestCopy + 1];
void BuildCopyCodes() {
  for (uint16_t beyond = 0; beyond <= kLongestCopy - kShortestCopy; ++beyond) copyCodes[beyond] = CopyCode(beyond);
}

// The literals' codes the same way, for the row loop.
struct LiteralTable {
  uint32_t Value[kPngMostColours];
};
constexpr LiteralTable LiteralCodes() {
  LiteralTable table{};
  for (uint8_t value = 0; value < kPngMostColours; ++value)
    table.Value[value] = kCodes.Symbol[value].Bits | uint32_t{kCodes.Symbol[value].Count} << 24;
  return table;
}
constexpr LiteralTable kLiteralCodes = LiteralCodes();
constexpr uint32_t kCopyBits = 0xFFFFFF;
constexpr uint8_t kCopyCountShift = 24;

// The row being written, its filter byte first.
uint8_t row[1 + kPngMostWidth];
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
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t* p = chunk + 4; p < at; ++p) {
      crc ^= *p;
      crc = (crc >> 4) ^ kCrcNibbles[crc & 15];
      crc = (crc >> 4) ^ kCrcNibbles[crc & 15];
    }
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

// The register names of a pointer, and a table's entry at an index register, in the row loop: on
// the 386 the tables sit at fixed addresses; the 64-bit build (the tests) reaches them through a
// register.
#if defined(__x86_64__)
#define BEELD_POINTER(name) "%%r" name
#define BEELD_ENTRY(offset, table, index) offset "(%[" table "],%%r" index ",4)"
#define BEELD_TABLE_AT "r"
#else
#define BEELD_POINTER(name) "%%e" name
#define BEELD_ENTRY(offset, table, index) "%c[" table "]+" offset "(,%%e" index ",4)"
#define BEELD_TABLE_AT "i"
#endif

// Deflate's bits, first bit lowest, into the IDAT chunks a byte at a time. Inlined, so that its
// state stays in registers.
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

  // The runs of a row, from x to end: each run's value (beyond the palette: 0), a literal unless
  // the byte before has it, then copies of the byte before; the Adler-32 sums over the run at once
  // (the second gains each byte's first sum). Returns early, at a run's start, when the chunk is
  // full.
  // A chunk that the row loop filled goes out.
  void SpillFull() {
    if (at_ >= kChunkEnd) at_ = out_.SpillOver(at_);
  }
  void PutRuns(uint8_t*& x, const uint8_t* end, uint32_t colours, uint32_t& last, uint32_t& sum1, uint32_t& sum2);

private:
  ChunkWriter& out_;
  uint8_t* at_;
  uint32_t bits_ = 0;
  uint8_t count_ = 0;
};

// A code from a table into the bits (count below 8, so that up to 24 more fit), and whole bytes out.
#define BEELD_PUT(offset, table, index)                                          \
  "movl " BEELD_ENTRY(offset, table, index) ", %%eax\n\t"                        \
  "andl $0xFFFFFF, %%eax\n\t"                                                    \
  "shll %%cl, %%eax\n\t"                                                         \
  "orl %%eax, %%ebx\n\t"                                                         \
  "addb " BEELD_ENTRY(offset "+3", table, index) ", %%cl\n\t" BEELD_FLUSH
#define BEELD_FLUSH                                        \
  "20:\n\t"                                                \
  "cmpb $8, %%cl\n\t"                                      \
  "jb 21f\n\t"                                             \
  "mov %[at], " BEELD_POINTER("ax") "\n\t"                 \
  "movb %%bl, (" BEELD_POINTER("ax") ")\n\t"               \
  "inc " BEELD_POINTER("ax") "\n\t"                        \
  "mov " BEELD_POINTER("ax") ", %[at]\n\t"                 \
  "shrl $8, %%ebx\n\t"                                     \
  "subb $8, %%cl\n\t"                                      \
  "jmp 20b\n"                                              \
  "21:\n\t"

void BitWriter::PutRuns(uint8_t*& x, const uint8_t* end, uint32_t colours, uint32_t& last, uint32_t& sum1,
                        uint32_t& sum2) {
  uint32_t bits = bits_;
  uint32_t count = count_;
  uint8_t* const full = kChunkEnd;
  constexpr uint32_t kPiece = CopyCode(kLongPiece - kShortestCopy);
  asm volatile(
      "cld\n"
      "1:\n\t"
      "cmp %[end], " BEELD_POINTER("si") "\n\t"
      "jae 9f\n\t"
      "mov %[at], " BEELD_POINTER("ax") "\n\t"
      "cmp %[full], " BEELD_POINTER("ax") "\n\t"
      "jae 9f\n\t"
      // The run's value, and its length by a string scan.
      "movzbl (" BEELD_POINTER("si") "), %%eax\n\t"
      "cmpl %[colours], %%eax\n\t"
      "jb 2f\n\t"
      "movb $0, (" BEELD_POINTER("si") ")\n\t"
      "xorl %%eax, %%eax\n"
      "2:\n\t"
      "movl %%ecx, %%edx\n\t"
      "lea 1(" BEELD_POINTER("si") "), " BEELD_POINTER("di") "\n\t"
      "mov %[end], " BEELD_POINTER("cx") "\n\t"
      "sub " BEELD_POINTER("di") ", " BEELD_POINTER("cx") "\n\t"
      "repe scasb\n\t"
      "je 3f\n\t"
      "dec " BEELD_POINTER("di") "\n"
      "3:\n\t"
      "movl %%edx, %%ecx\n\t"
      "mov " BEELD_POINTER("di") ", " BEELD_POINTER("dx") "\n\t"
      "sub " BEELD_POINTER("si") ", " BEELD_POINTER("dx") "\n\t"
      "mov " BEELD_POINTER("di") ", " BEELD_POINTER("si") "\n\t"
      "movl %%eax, %%edi\n\t"
      // sum1 += value * length; sum2 += length * (sum1 before + sum1 after + value) / 2.
      "imull %%edx, %%eax\n\t"
      "addl %%eax, %[sum1]\n\t"
      "negl %%eax\n\t"
      "addl %%edi, %%eax\n\t"
      "addl %[sum1], %%eax\n\t"
      "addl %[sum1], %%eax\n\t"
      "imull %%edx, %%eax\n\t"
      "shrl $1, %%eax\n\t"
      "addl %%eax, %[sum2]\n\t"
      // A literal where the byte before differs.
      "cmpl %%edi, %[last]\n\t"
      "je 4f\n\t"
      "movl %%edi, %[last]\n\t" BEELD_PUT("0", "literals", "di") "decl %%edx\n"
      "4:\n\t"
      "cmpl $3, %%edx\n\t"
      "jb 6f\n"
      // Copies of 3 to 258: a long run in pieces that leave at least 3.
      "5:\n\t"
      "cmpl $258, %%edx\n\t"
      "jbe 7f\n\t"
      "movl %[pieceBits], %%eax\n\t"
      "shll %%cl, %%eax\n\t"
      "orl %%eax, %%ebx\n\t"
      "addb %[pieceCount], %%cl\n\t" BEELD_FLUSH "subl %[piece], %%edx\n\t"
      "jmp 5b\n"
      "7:\n\t" BEELD_PUT("-12", "copies", "dx") "jmp 1b\n"
      // Two bytes or fewer: literals.
      "6:\n\t"
      "testl %%edx, %%edx\n\t"
      "jz 1b\n\t" BEELD_PUT("0", "literals", "di") "decl %%edx\n\t"
      "jmp 6b\n"
      "9:"
      : "+S"(x), "+b"(bits), "+c"(count), [at] "+m"(at_), [last] "+m"(last), [sum1] "+m"(sum1), [sum2] "+m"(sum2)
      : [end] "m"(end), [full] "m"(full), [colours] "m"(colours), [literals] BEELD_TABLE_AT(kLiteralCodes.Value),
        [copies] BEELD_TABLE_AT(copyCodes), [pieceBits] "i"(kPiece & kCopyBits),
        [pieceCount] "i"(kPiece >> kCopyCountShift), [piece] "i"(kLongPiece)
      : "eax", "edx", "edi", "memory", "cc");
  bits_ = bits;
  count_ = static_cast<uint8_t>(count);
}
#undef BEELD_PUT
#undef BEELD_FLUSH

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
  BuildCopyCodes();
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
    uint8_t* x = row;
    for (;;) {
      bits.PutRuns(x, row + rowBytes, colours, last, sum1, sum2);
      bits.SpillFull();
      if (x == row + rowBytes) break;
    }
    // A row adds less than 2^18 to the first sum and 2^28 to the second: once a row is enough.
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
