#include "pc/EmulatedPc.h"

#include "pc/BiosGraphicsGlyphs.h"
#include "platform/FillWalk.h"
#include "platform/LineWalk.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace beeldorama::pc {
namespace {

constexpr double kTimerClockHz = 1193182.0;
constexpr double kCountsPerTick = 65536.0;
constexpr uint16_t kMonoCursorShape = 0x0B0C;
constexpr uint16_t kColourCursorShape = 0x0607;
constexpr uint8_t kBlankAttribute = 0x07;
// The Hercules status bit changes with the retrace; in reads, a frame passes quickly here.
constexpr uint32_t kStatusReadsPerRetraceHalf = 64;
constexpr uint8_t kFloatingBus = 0xFF;

// memset for the short runs of a fill or a line, most of them under 16 bytes, without the call.
void SetBytes(uint8_t* at, uint8_t value, int count) {
  if (count > 32) {
    std::memset(at, value, static_cast<size_t>(count));
    return;
  }
  const uint64_t pattern = value * 0x0101010101010101ull;
  if (count >= 8) {
    for (int done = 0; done + 8 < count; done += 8) std::memcpy(at + done, &pattern, 8);
    std::memcpy(at + count - 8, &pattern, 8);
    return;
  }
  // Two stores that overlap cover any count between one and twice their size.
  if (count >= 4) {
    std::memcpy(at, &pattern, 4);
    std::memcpy(at + count - 4, &pattern, 4);
  } else if (count >= 2) {
    std::memcpy(at, &pattern, 2);
    std::memcpy(at + count - 2, &pattern, 2);
  } else if (count == 1) {
    at[0] = value;
  }
}

Nanoseconds CountsToTime(double counts) { return Nanoseconds(static_cast<int64_t>(counts * 1e9 / kTimerClockHz)); }

}  // namespace

EmulatedPc::EmulatedPc(const AdapterModel& adapter, EnvironmentMap environment, Clock& clock, const FontSet* fonts)
    : adapter_(adapter),
      environment_(std::move(environment)),
      clock_(clock),
      fonts_(fonts),
      mode_(adapter.Mono ? PcVideoMode::Mono80 : PcVideoMode::Text80Colour),
      geometry_(*FindGeometry(mode_)),
      cursorShape_(adapter.Mono ? kMonoCursorShape : kColourCursorShape),
      testLayout_(memtest::LayoutFor(ClassOf(adapter), adapter.EgaMemoryCode)) {
  herculesPage_.assign(kHerculesGraphics.Width * kHerculesGraphics.Height, 0);
  ClearVideoMemory();
}

void EmulatedPc::SetStartMode(PcVideoMode mode) { SetVideoMode(mode); }

void EmulatedPc::SetVideoFaults(std::vector<VideoFault> faults) {
  faults_ = VideoFaults(std::move(faults));
  RefreshThroughFaults();
}

void EmulatedPc::SetVideoMode(PcVideoMode mode) {
  RunDueInterrupts();
  // A BIOS ignores a mode its adapter cannot show.
  if ((adapter_.VideoModes >> static_cast<int>(mode) & 1u) == 0) return;
  mode_ = mode;
  geometry_ = *FindGeometry(mode);
  herculesGraphics_ = false;
  cursorRow_ = cursorColumn_ = 0;
  // The BIOS loads the mode's usual underline cursor.
  cursorShape_ = mode == PcVideoMode::Mono80 ? kMonoCursorShape : kColourCursorShape;
  ClearVideoMemory();
}

void EmulatedPc::ClearVideoMemory() {
  cells_.assign(static_cast<size_t>(geometry_.Columns) * geometry_.Rows, CharacterCell{' ', kBlankAttribute});
  pixels_.assign(static_cast<size_t>(geometry_.Width) * geometry_.Height, 0);
  ++screenVersion_;
  RefreshThroughFaults();
}

EgaInformation EmulatedPc::QueryEgaInformation() {
  if (!adapter_.AnswersEgaQuery) return {};
  return {true, adapter_.EgaMonoMonitor, adapter_.EgaMemoryCode};
}

void EmulatedPc::SetCursorShape(uint8_t startLine, uint8_t endLine) {
  const uint16_t shape = static_cast<uint16_t>(startLine << 8 | endLine);
  if (shape != cursorShape_) ++screenVersion_;
  cursorShape_ = shape;
}

void EmulatedPc::SetCursorPosition(uint8_t row, uint8_t column) {
  if (row != cursorRow_ || column != cursorColumn_) ++screenVersion_;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void EmulatedPc::WriteCell(uint8_t row, uint8_t column, CharacterCell cell) {
  if (row >= geometry_.Rows || column >= geometry_.Columns) return;
  if (geometry_.Graphics) {
    DrawGlyph(row, column, cell);
    return;
  }
  SetCell(row, column, cell);
  ++screenVersion_;
}

CharacterCell EmulatedPc::ReadCell(uint8_t row, uint8_t column) {
  if (geometry_.Graphics || row >= geometry_.Rows || column >= geometry_.Columns) return {};
  return cells_[row * geometry_.Columns + column];
}

uint8_t EmulatedPc::StoredPixel(uint8_t colour) const {
  uint8_t highest = geometry_.MaxPixel;
  // With 64 KB the EGA pairs its planes in 640 x 350: four colours only.
  if (mode_ == PcVideoMode::Ega640x350 && adapter_.EgaMemoryCode == 0 && !herculesGraphics_) highest = 3;
  return std::min(colour, highest);
}

void EmulatedPc::DrawGlyph(uint8_t row, uint8_t column, CharacterCell cell) {
  if (fonts_ == nullptr) return;
  const int cellWidth = herculesGraphics_ ? 9 : 8;
  const int cellHeight = geometry_.CellHeight;
  FontKind kind = FontKind::Cga8x8;
  if (herculesGraphics_)
    kind = FontKind::Mda9x14;
  else if (cellHeight == 14)
    kind = FontKind::Ega8x14;
  else if (cellHeight == 16)
    kind = FontKind::Vga8x16;
  const Font& font = fonts_->Get(kind);
  const auto biosGlyph = kind == FontKind::Cga8x8 ? BiosGraphicsGlyph(cell.Character) : std::nullopt;
  const uint8_t ink = StoredPixel(cell.Attribute);
  for (int y = 0; y < cellHeight; ++y) {
    const int py = row * cellHeight + y;
    if (py >= geometry_.Height) break;
    for (int x = 0; x < cellWidth; ++x) {
      const int px = column * cellWidth + x;
      const bool dot = biosGlyph ? ((*biosGlyph)[y] >> (7 - x) & 1) != 0
                                 : x < font.Width && y < font.Height && font.Dot(cell.Character, x, y);
      SetPixel(px, py, dot ? ink : 0);
    }
  }
  ++screenVersion_;
}

void EmulatedPc::ScrollUp(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blankAttribute) {
  if (top > bottom || bottom >= geometry_.Rows) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  if (geometry_.Graphics) {
    const int cellHeight = geometry_.CellHeight;
    const int width = geometry_.Width;
    std::vector<uint8_t>& memory = PixelMemory();
    const int firstRow = top * cellHeight;
    const int endRow = std::min<int>((bottom + 1) * cellHeight, geometry_.Height);
    const int shift = lines * cellHeight;
    const uint8_t blank = StoredPixel(blankAttribute);
    for (int y = firstRow; y < endRow; ++y) {
      uint8_t* target = &memory[y * width];
      if (y + shift < endRow)
        std::memcpy(target, &memory[(y + shift) * width], width);
      else
        std::memset(target, blank, width);
    }
  } else {
    const int columns = geometry_.Columns;
    for (int row = top; row <= bottom; ++row)
      for (int column = 0; column < columns; ++column)
        cells_[row * columns + column] =
            row + lines <= bottom ? cells_[(row + lines) * columns + column] : CharacterCell{' ', blankAttribute};
  }
  ++screenVersion_;
  RefreshThroughFaults();
}

void EmulatedPc::WritePixel(uint16_t x, uint16_t y, uint8_t colour) {
  if (!geometry_.Graphics || x >= geometry_.Width || y >= geometry_.Height) return;
  SetPixel(x, y, StoredPixel(colour));
  ++screenVersion_;
}

uint8_t EmulatedPc::ReadPixel(uint16_t x, uint16_t y) {
  if (!geometry_.Graphics || x >= geometry_.Width || y >= geometry_.Height) return 0;
  return PixelMemory()[y * geometry_.Width + x];
}

void EmulatedPc::FillPixelRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) {
  if (!geometry_.Graphics || y >= geometry_.Height || x0 > x1 || x0 >= geometry_.Width) return;
  x1 = std::min<uint16_t>(x1, static_cast<uint16_t>(geometry_.Width - 1));
  if (faults_.Empty()) {
    std::memset(&PixelMemory()[y * geometry_.Width + x0], StoredPixel(colour), x1 - x0 + 1u);
  } else {
    for (int x = x0; x <= x1; ++x) SetPixel(x, y, StoredPixel(colour));
  }
  ++screenVersion_;
}

void EmulatedPc::MatchPixelRow(uint16_t y, uint8_t colour, uint8_t* matches) {
  const int width = geometry_.Width;
  std::memset(matches, 0, static_cast<size_t>(width + 7) / 8);
  if (!geometry_.Graphics || y >= geometry_.Height) return;
  const uint8_t* row = &PixelMemory()[static_cast<size_t>(y) * width];
  // Eight pixels a step, as the EGA's colour compare gives them: a flag in each byte that equals
  // the colour, gathered into one byte with the first pixel in its top bit.
  static_assert(std::endian::native == std::endian::little, "the first pixel is the lowest byte");
  const uint64_t pattern = colour * 0x0101010101010101ull;
  for (int x = 0; x + 8 <= width; x += 8) {
    uint64_t pixels;
    std::memcpy(&pixels, row + x, sizeof pixels);
    const uint64_t differ = pixels ^ pattern;
    const uint64_t zero =
        ~(((differ & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | differ | 0x7F7F7F7F7F7F7F7Full);
    matches[x >> 3] = static_cast<uint8_t>(((zero >> 7) * 0x8040201008040201ull) >> 56);
  }
  for (int x = width & ~7; x < width; ++x)
    if (row[x] == colour) matches[x >> 3] = static_cast<uint8_t>(matches[x >> 3] | (0x80u >> (x & 7)));
}

bool EmulatedPc::DrawPixelLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
  // Faulty memory takes each dot through its faults: the display service draws them one by one.
  if (!geometry_.Graphics || !faults_.Empty()) return false;
  struct Sink {
    uint8_t* Memory;
    int Width;
    uint8_t Stored;
    void Pixel(int32_t x, int32_t y) { Memory[y * Width + x] = Stored; }
    void Run(int32_t y, int32_t first, int32_t last) { SetBytes(Memory + y * Width + first, Stored, last - first + 1); }
  } sink{PixelMemory().data(), geometry_.Width, StoredPixel(colour)};
  WalkLine(x0, y0, x1, y1, geometry_.Width, geometry_.Height, sink);
  ++screenVersion_;
  return true;
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// The first of bytes x..end - 1 that equals value (when equal) or not (when !equal), or end: eight
// at a time.
int FindByte(const uint8_t* bytes, int x, int end, uint8_t value, bool equal) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const uint64_t pattern = value * kEveryByte;
  for (; x + 8 <= end; x += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + x, sizeof word);
    const uint64_t differ = word ^ pattern;
    // The lowest byte that is zero, and no more, is flagged exactly.
    const uint64_t found = equal ? (differ - kEveryByte) & ~differ & 0x8080808080808080ull : differ;
    if (found != 0) return x + std::countr_zero(found) / 8;
  }
  for (; x < end; ++x)
    if ((bytes[x] == value) == equal) return x;
  return end;
}

}  // namespace

// The display service's fill straight on video memory: the border is what the memory holds, and
// what this fill painted is stamped with the fill's number in a plane beside it.
bool EmulatedPc::RunFill(FillRows& fill) {
  if (!geometry_.Graphics || !faults_.Empty()) return false;
  const int width = geometry_.Width;
  const size_t pixels = static_cast<size_t>(width) * geometry_.Height;
  if (fillPainted_.size() < pixels) fillPainted_.assign(pixels, 0);
  if (++fillStamp_ == 0) {
    std::fill(fillPainted_.begin(), fillPainted_.end(), 0);
    fillStamp_ = 1;
  }
  struct MemoryRows {
    enum : bool { kSkipsParents = true };
    uint8_t* Memory;
    uint8_t* Painted;
    int Width;
    uint8_t Border, Stored, Stamp;
    int16_t NextFree(int16_t y, int16_t x, int16_t last) {
      const uint8_t* row = Memory + y * Width;
      int at = x;
      while (at <= last) {
        at = FindByte(row, at, last + 1, Border, false);
        if (at > last || Painted[y * Width + at] != Stamp) break;
        // A painted run ends at the border.
        at = FindByte(row, at, Width, Border, true);
      }
      return static_cast<int16_t>(at <= last ? at : last + 1);
    }
    int16_t FreeLeft(int16_t y, int16_t x) {
      const uint8_t* row = Memory + y * Width;
      int at = x;
      while (at > 0 && row[at - 1] != Border) --at;
      return static_cast<int16_t>(at);
    }
    int16_t FreeRight(int16_t y, int16_t x) {
      return static_cast<int16_t>(FindByte(Memory + y * Width, x, Width, Border, true) - 1);
    }
    void Paint(int16_t y, int16_t left, int16_t right) {
      SetBytes(Memory + y * Width + left, Stored, right - left + 1);
      SetBytes(Painted + y * Width + left, Stamp, right - left + 1);
    }
  } rows{PixelMemory().data(), fillPainted_.data(), width, fill.Border, StoredPixel(fill.Fill), fillStamp_};
  // The runs the display service painted before it handed the fill over.
  for (int16_t run = 0; run < fill.Pending; ++run) {
    const int16_t* kept = fill.Runs + 3 * run;
    SetBytes(rows.Painted + kept[0] * width + kept[1], fillStamp_, kept[2] - kept[1] + 1);
  }
  // Those runs were found from nothing the walk knows of.
  fillParents_.resize(static_cast<size_t>(3 * fill.Capacity));
  for (int16_t run = 0; run < fill.Pending; ++run) {
    fillParents_[3 * run] = -1;
    fillParents_[3 * run + 1] = 1;
    fillParents_[3 * run + 2] = 0;
  }
  fill::WalkFill(fill, rows, static_cast<int16_t>(geometry_.Height), fillParents_.data());
  ++screenVersion_;
  return true;
}

uint8_t EmulatedPc::InPort(Port port) {
  switch (port) {
    case Port::MonoStatus:
      if (!adapter_.Mono) return kFloatingBus;
      if (!adapter_.StatusPortPulses) return 0x00;
      return (++statusReads_ / kStatusReadsPerRetraceHalf) % 2 ? kMonoStatusRetraceBit : 0x00;
    case Port::ColourStatus:
      if (adapter_.Mono) return kFloatingBus;
      return (++statusReads_ % 2) ? kColourStatusHorizontalRetraceBit : 0x00;
    default:
      return kFloatingBus;
  }
}

void EmulatedPc::OutPort(Port port, uint8_t value) {
  if (!adapter_.HerculesGraphics) return;
  switch (port) {
    case Port::HerculesConfig:
      herculesConfig_ = value;
      break;
    case Port::MonoModeControl: {
      const bool graphics =
          (value & kHerculesModeGraphics) != 0 && (herculesConfig_ & kHerculesConfigAllowGraphics) != 0;
      if (graphics != herculesGraphics_) {
        herculesGraphics_ = graphics;
        geometry_ = graphics ? kHerculesGraphics : *FindGeometry(mode_);
        ++screenVersion_;
      }
      break;
    }
    default:
      break;
  }
}

bool EmulatedPc::KeystrokeWaiting() {
  RunDueInterrupts();
  if (host_ != nullptr) host_->KeysArrived(*this);
  if (!keyboard_.Empty()) return true;
  if (host_ != nullptr) host_->KeyboardEmpty(*this);
  return false;
}

Keystroke EmulatedPc::ReadKeystroke() {
  while (!KeystrokeWaiting()) {
  }
  return keyboard_.Pop();
}

uint32_t EmulatedPc::TimerTicks() {
  RunDueInterrupts();
  if (host_ != nullptr) host_->TimerPolled(*this);
  return BiosTicks();
}

uint32_t EmulatedPc::BiosTicks() const {
  const double seconds = static_cast<double>(clock_.Now().count()) / 1e9;
  return static_cast<uint32_t>(seconds * kTimerClockHz / kCountsPerTick);
}

void EmulatedPc::EnableInterrupts() { interruptsEnabled_ = true; }

void EmulatedPc::InstallTimerHandler(TimerHandler* handler, uint16_t ratePerTick) {
  timerHandler_ = handler;
  if (handler == nullptr) return;
  interruptPeriod_ = CountsToTime(kCountsPerTick / std::max<uint16_t>(ratePerTick, 1));
  nextInterrupt_ = clock_.Now() + interruptPeriod_;
}

// Interrupts fire between the program's calls: those that fell due since the last call run now,
// each at its own time, so the speaker's timing is exact however late they are handled.
void EmulatedPc::RunDueInterrupts() {
  if (timerHandler_ == nullptr || !interruptsEnabled_ || inInterrupt_) return;
  const Nanoseconds now = clock_.Now();
  inInterrupt_ = true;
  while (timerHandler_ != nullptr && nextInterrupt_ <= now) {
    interruptTime_ = nextInterrupt_;
    nextInterrupt_ += interruptPeriod_;
    timerHandler_->OnTimerInterrupt();
  }
  inInterrupt_ = false;
}

std::optional<Nanoseconds> EmulatedPc::NextTimerDeadline() const {
  if (timerHandler_ == nullptr || !speakerOn_) return std::nullopt;
  return nextInterrupt_;
}

void EmulatedPc::SetSpeakerDivisor(uint16_t divisor) {
  speakerDivisor_ = divisor;
  if (speakerOn_) NotifySpeaker();
}

void EmulatedPc::SetSpeakerOn(bool on) {
  if (on == speakerOn_) return;
  speakerOn_ = on;
  NotifySpeaker();
}

void EmulatedPc::NotifySpeaker() {
  if (host_ != nullptr) host_->SpeakerChanged(*this, {EventTime(), speakerOn_, speakerDivisor_});
}

bool EmulatedPc::Environment(const char* name, char* value, uint16_t capacity) {
  const auto found = environment_.find(name);
  if (found == environment_.end() || capacity == 0) return false;
  const size_t length = std::min<size_t>(found->second.size(), capacity - 1u);
  std::memcpy(value, found->second.data(), length);
  value[length] = '\0';
  return true;
}

void EmulatedPc::Terminate(uint8_t status, const char* message) {
  throw MachineStopped{status, message != nullptr ? message : ""};
}

}  // namespace beeldorama::pc

namespace beeldorama::pc {
namespace {

constexpr uint8_t kEscCharacter = 0x1B;

}  // namespace

MemoryMap EmulatedPc::CurrentMap() const { return MemoryMap(adapter_, geometry_, herculesGraphics_, shownPage_); }

void EmulatedPc::SetPixel(int x, int y, uint8_t colour) {
  uint8_t& pixel = PixelMemory()[y * geometry_.Width + x];
  if (faults_.Empty()) {
    pixel = colour;
    return;
  }
  const MemoryMap map = CurrentMap();
  const int bits = std::bit_width(StoredPixel(0xFF));
  for (int bit = 0; bit < bits; ++bit) {
    const uint8_t value = colour >> bit & 1u;
    const auto at = map.OfScreen({static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(bit)});
    if (!at) {
      pixel = static_cast<uint8_t>((pixel & ~(1u << bit)) | value << bit);
      continue;
    }
    StoreThroughFaults(map, at->Unit, at->Offset, static_cast<uint8_t>(value << at->Bit),
                       static_cast<uint8_t>(1u << at->Bit));
  }
}

void EmulatedPc::SetCell(int row, int column, CharacterCell cell) {
  if (faults_.Empty()) {
    cells_[row * geometry_.Columns + column] = cell;
    return;
  }
  const MemoryMap map = CurrentMap();
  const uint16_t x = static_cast<uint16_t>(column), y = static_cast<uint16_t>(row);
  for (const auto& [firstBit, value] : {std::pair<uint8_t, uint8_t>{0, cell.Character}, {8, cell.Attribute}}) {
    const auto at = map.OfScreen({x, y, firstBit});
    if (at) StoreThroughFaults(map, at->Unit, at->Offset, value, 0xFF);
  }
}

void EmulatedPc::StoreThroughFaults(const MemoryMap& map, uint8_t unit, uint32_t offset, uint8_t value,
                                    uint8_t mask) {
  const uint32_t cell = faults_.Cell(unit, offset);
  const uint8_t stored = faults_.Stored(unit, cell, ShownByte(map, unit, cell), value, mask);
  ShowByte(map, unit, cell, stored);
  if (const std::optional<uint32_t> alias = faults_.Alias(unit, cell)) ShowByte(map, unit, *alias, stored);
}

uint8_t EmulatedPc::ShownByte(const MemoryMap& map, uint8_t unit, uint32_t offset) const {
  uint8_t value = 0;
  for (uint8_t bit = 0; bit < 8; ++bit) {
    const std::optional<ScreenBit> at = map.OfMemory({unit, offset, bit});
    if (!at) continue;
    bool set;
    if (geometry_.Graphics) {
      set = (Pixels()[at->Y * geometry_.Width + at->X] >> at->Bit & 1u) != 0;
    } else {
      const CharacterCell& cell = cells_[at->Y * geometry_.Columns + at->X];
      set = ((at->Bit < 8 ? cell.Character >> at->Bit : cell.Attribute >> (at->Bit - 8)) & 1u) != 0;
    }
    if (set) value = static_cast<uint8_t>(value | 1u << bit);
  }
  return value;
}

void EmulatedPc::ShowByte(const MemoryMap& map, uint8_t unit, uint32_t offset, uint8_t value) {
  // Where a byte is eight dots in a row of one colour bit (planes, one bit a dot), in one go.
  if (geometry_.Graphics) {
    const std::optional<ScreenBit> first = map.OfMemory({unit, offset, 7});
    const std::optional<ScreenBit> last = map.OfMemory({unit, offset, 0});
    // A byte beyond what the mode shows: its dots are all off the screen, as its ends are.
    if (!first && !last) return;
    if (first && last && last->Y == first->Y && last->X == first->X + 7 && last->Bit == first->Bit) {
      uint8_t* dots = &PixelMemory()[first->Y * geometry_.Width + first->X];
      const uint8_t mask = static_cast<uint8_t>(1u << first->Bit);
      for (int dot = 0; dot < 8; ++dot)
        dots[dot] = static_cast<uint8_t>((value >> (7 - dot) & 1u) != 0 ? dots[dot] | mask : dots[dot] & ~mask);
      return;
    }
  }
  for (uint8_t bit = 0; bit < 8; ++bit) {
    const std::optional<ScreenBit> at = map.OfMemory({unit, offset, bit});
    if (!at) continue;
    const bool set = (value >> bit & 1u) != 0;
    uint8_t* target;
    uint8_t shift = at->Bit;
    if (geometry_.Graphics) {
      target = &PixelMemory()[at->Y * geometry_.Width + at->X];
    } else {
      CharacterCell& cell = cells_[at->Y * geometry_.Columns + at->X];
      target = at->Bit < 8 ? &cell.Character : &cell.Attribute;
      shift = static_cast<uint8_t>(at->Bit & 7u);
    }
    *target = static_cast<uint8_t>(set ? *target | 1u << shift : *target & ~(1u << shift));
  }
}

// What the screen shows, stored again through the faults: after a clear or a scroll, which move
// whole rows without looking at the memory they pass through.
void EmulatedPc::RefreshThroughFaults() {
  if (faults_.Empty()) return;
  const MemoryMap map = CurrentMap();
  const memtest::VideoRamShape& shape = testLayout_.Shape;
  // The text modes of the MCGA lie in the upper half of its memory, those of the EGA and VGA in
  // planes 0 and 1: every unit of the adapter is looked at.
  for (uint8_t unit = 0; unit < shape.Units; ++unit)
    for (uint32_t offset = 0; offset < shape.UnitBytes; ++offset) {
      bool shown = false;
      for (uint8_t bit = 0; bit < 8 && !shown; ++bit) shown = map.OfMemory({unit, offset, bit}).has_value();
      if (shown) StoreThroughFaults(map, unit, offset, ShownByte(map, unit, offset), 0xFF);
    }
  ++screenVersion_;
}

void EmulatedPc::Open() {
  SetVideoMode(testLayout_.Mode);
  if (testLayout_.HerculesGraphics) {
    OutPort(Port::HerculesConfig, kHerculesConfigAllowGraphics | kHerculesConfigPageOne);
    OutPort(Port::MonoModeControl, kHerculesModeGraphics | kHerculesModeVideoOn);
  }
  const memtest::VideoRamShape& shape = testLayout_.Shape;
  testMemory_.assign(static_cast<size_t>(shape.Units) * shape.UnitBytes, 0);
  testUnit_ = 0;
}

void EmulatedPc::SelectUnit(uint8_t unit) {
  testUnit_ = unit;
  if (testLayout_.HerculesGraphics) shownPage_ = unit;
  ++screenVersion_;
}

memtest::MarchStop EmulatedPc::RunPass(const memtest::MarchPass& pass) {
  const MemoryMap map = CurrentMap();
  const uint32_t bytes = testLayout_.Shape.UnitBytes;
  uint8_t* memory = &testMemory_[static_cast<size_t>(testUnit_) * bytes];
  const uint8_t unit = testUnit_;
  ++screenVersion_;
  for (uint32_t done = 0; done < pass.Count; ++done) {
    const uint32_t offset = pass.Down ? pass.Offset + pass.Count - 1 - done : pass.Offset + done;
    const uint8_t mask = pass.Mask != nullptr ? pass.Mask[offset - pass.Offset] : 0;
    const uint32_t cell = faults_.Cell(unit, offset) % bytes;
    const uint8_t found = faults_.Stored(unit, cell, memory[cell], 0, 0);
    const bool differs = pass.Read && found != (pass.Expect ^ mask);
    if (pass.Write) {
      memory[cell] = faults_.Stored(unit, cell, memory[cell], static_cast<uint8_t>(pass.Store ^ mask), 0xFF);
      ShowByte(map, unit, cell, memory[cell]);
      if (const std::optional<uint32_t> alias = faults_.Alias(unit, cell)) ShowByte(map, unit, *alias, memory[cell]);
    }
    if (differs) return {done, true, found};
  }
  return {pass.Count, false, 0};
}

bool EmulatedPc::StopRequested() {
  if (host_ != nullptr) {
    host_->KeysArrived(*this);
    host_->Working(*this);
  }
  bool stop = false;
  while (!keyboard_.Empty())
    if (keyboard_.Pop().Character == kEscCharacter) stop = true;
  return stop;
}

void EmulatedPc::Close() {
  if (testLayout_.HerculesGraphics) {
    OutPort(Port::MonoModeControl, kHerculesModeVideoOn);
    // The switch is write-only: it goes back to what a cold start leaves, both bits clear.
    OutPort(Port::HerculesConfig, 0);
    shownPage_ = 0;
  }
  testMemory_.clear();
  testMemory_.shrink_to_fit();
  SetVideoMode(testLayout_.TextMode);
}

}  // namespace beeldorama::pc
