#include "host/terminal/KeyDecoder.h"

#include <algorithm>

#include "host/screen/Cp437.h"
#include "host/script/PcKeys.h"

namespace beeldorama::host {
namespace {

constexpr char kEsc = '\x1b';

struct NamedSequence {
  const char* Bytes;
  std::string_view Key;  // a name of PcKeys
};

constexpr NamedSequence kBuiltIn[] = {
  // Cursor keys: xterm, screen and tmux in normal and application mode; rxvt and the Linux console alike.
    {  "\x1b[A",    "Up"},
    {  "\x1b[B",  "Down"},
    {  "\x1b[C", "Right"},
    {  "\x1b[D",  "Left"},
    {  "\x1bOA",    "Up"},
    {  "\x1bOB",  "Down"},
    {  "\x1bOC", "Right"},
    {  "\x1bOD",  "Left"},
 // Home and End: xterm (CSI and SS3), VT220 style (Linux, screen, tmux), rxvt.
    {  "\x1b[H",  "Home"},
    {  "\x1bOH",  "Home"},
    { "\x1b[1~",  "Home"},
    { "\x1b[7~",  "Home"},
    {  "\x1b[F",   "End"},
    {  "\x1bOF",   "End"},
    { "\x1b[4~",   "End"},
    { "\x1b[8~",   "End"},
    { "\x1b[2~",   "Ins"},
    { "\x1b[3~",   "Del"},
    { "\x1b[5~",  "PgUp"},
    { "\x1b[6~",  "PgDn"},
 // F1 to F4: xterm and tmux (SS3), rxvt and old xterm (CSI n ~), the Linux console (CSI [ A to E).
    {  "\x1bOP",    "F1"},
    {  "\x1bOQ",    "F2"},
    {  "\x1bOR",    "F3"},
    {  "\x1bOS",    "F4"},
    {"\x1b[11~",    "F1"},
    {"\x1b[12~",    "F2"},
    {"\x1b[13~",    "F3"},
    {"\x1b[14~",    "F4"},
    { "\x1b[[A",    "F1"},
    { "\x1b[[B",    "F2"},
    { "\x1b[[C",    "F3"},
    { "\x1b[[D",    "F4"},
    { "\x1b[[E",    "F5"},
    {"\x1b[15~",    "F5"},
    {"\x1b[17~",    "F6"},
    {"\x1b[18~",    "F7"},
    {"\x1b[19~",    "F8"},
    {"\x1b[20~",    "F9"},
    {"\x1b[21~",   "F10"},
    {"\x1b[23~",   "F11"},
    {"\x1b[24~",   "F12"},
 // The keypad's Enter in application mode.
    {  "\x1bOM", "Enter"},
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterOrIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x3F; }

// Ends of a control string (OSC, APC, PM): BEL or ESC \.
size_t ControlStringLength(std::string_view bytes) {
  for (size_t at = 2; at < bytes.size(); ++at) {
    if (bytes[at] == '\a') return at + 1;
    if (bytes[at] == kEsc && at + 1 < bytes.size()) return at + 2;
  }
  return 0;
}

// The code page 437 character for a code point from 128 up; a typed "é" is the PC's 82h.
std::optional<uint8_t> HighCp437(char32_t codePoint) {
  for (size_t code = 128; code < kCp437.size(); ++code)
    if (kCp437[code] == codePoint) return static_cast<uint8_t>(code);
  return std::nullopt;
}

// Control characters: Enter, Tab, Backspace and Ctrl+letter; the rest has no PC key.
std::optional<Keystroke> ControlKey(unsigned char c) {
  if (c == '\r') return KeyByName("Enter");
  if (c == '\t') return KeyByName("Tab");
  if (c == 0x08 || c == 0x7F) return KeyByName("Backspace");
  if (c >= 1 && c <= 26) return CtrlLetter(static_cast<char>('a' + c - 1));
  return std::nullopt;
}

// The progressive keyboard protocol's keypad keys, by their code in CSI code u.
struct KeypadCode {
  int Code;
  char Character;
};
constexpr KeypadCode kKeypadCodes[] = {
    {57399, '0'},
    {57400, '1'},
    {57401, '2'},
    {57402, '3'},
    {57403, '4'},
    {57404, '5'},
    {57405, '6'},
    {57406, '7'},
    {57407, '8'},
    {57408, '9'},
    {57409, '.'},
    {57410, '/'},
    {57411, '*'},
    {57412, '-'},
    {57413, '+'},
    {57415, '='},
};
constexpr int kKeypadEnter = 57414;
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kLockBits = 64 | 128;
// No key has a code beyond the last Unicode code point, nor more than all eight modifier bits.
constexpr int kLargestCode = 0x10FFFF, kLargestModifiers = 1 + 255;

// The leading decimal number of `text` (0 when it has none), up to `largest`; none when it is
// larger, so a long number can neither overflow nor wrap round to a key.
std::optional<int> BoundedNumber(std::string_view text, int largest) {
  int value = 0;
  for (size_t at = 0; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > largest) return std::nullopt;
  }
  return value;
}

// CSI code ; modifiers u, from a terminal that speaks the progressive keyboard protocol: Esc on
// its own, and the keys with Ctrl or Alt that would otherwise be ambiguous.
std::optional<Keystroke> ProgressiveKey(std::string_view parameters) {
  const size_t separator = parameters.find(';');
  const std::string_view codeText = parameters.substr(0, separator);
  // Alternate keys after a colon are not asked for; their absence is all this reads.
  if (codeText.empty() || codeText.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::optional<int> code = BoundedNumber(codeText, kLargestCode);
  if (!code) return std::nullopt;
  int modifiers = 1;
  if (separator != std::string_view::npos) {
    // What follows the modifiers (an event type after a colon) is not asked for either.
    const std::optional<int> given = BoundedNumber(parameters.substr(separator + 1), kLargestModifiers);
    if (!given) return std::nullopt;
    modifiers = *given;
  }
  // Caps and Num Lock are states, not keys held; Super, Hyper and Meta have no PC key.
  const int held = std::max(modifiers - 1, 0) & ~kLockBits;
  if ((held & ~(kShiftBit | kAltBit | kCtrlBit)) != 0) return std::nullopt;
  if (*code == 27) return KeyByName("Esc");
  if (*code == 13 || *code == kKeypadEnter) return KeyByName("Enter");
  if (*code == 9) return KeyByName("Tab");
  if (*code == 127) return KeyByName("Backspace");
  for (const KeypadCode& keypad : kKeypadCodes)
    if (keypad.Code == *code) return CharacterKey(keypad.Character);
  if (*code >= 'a' && *code <= 'z') {
    const char letter = static_cast<char>(*code);
    if (held == kCtrlBit || held == (kCtrlBit | kShiftBit)) return CtrlLetter(letter);
    if (held == kAltBit) return AltLetter(letter);
    if (held == (kAltBit | kShiftBit)) return AltLetter(static_cast<char>(letter - 'a' + 'A'));
    if (held == kShiftBit) return CharacterKey(static_cast<char>(letter - 'a' + 'A'));
    if (held == 0) return CharacterKey(letter);
    return std::nullopt;
  }
  if (*code >= 0x20 && *code < 0x7F && (held & ~kShiftBit) == 0) return CharacterKey(static_cast<char>(*code));
  return std::nullopt;
}

}  // namespace

const std::vector<KeySequence>& BuiltInKeySequences() {
  static const std::vector<KeySequence> sequences = [] {
    std::vector<KeySequence> list;
    for (const NamedSequence& entry : kBuiltIn) list.push_back({entry.Bytes, *KeyByName(entry.Key)});
    return list;
  }();
  return sequences;
}

KeyDecoder::KeyDecoder(const std::vector<KeySequence>& extra) {
  auto add = [this](const KeySequence& sequence) {
    if (sequence.Bytes.size() < 2 || sequence.Bytes[0] != kEsc) return;
    const bool known = std::any_of(sequences_.begin(), sequences_.end(),
                                   [&](const KeySequence& other) { return other.Bytes == sequence.Bytes; });
    if (!known) sequences_.push_back(sequence);
  };
  for (const KeySequence& sequence : extra) add(sequence);
  for (const KeySequence& sequence : BuiltInKeySequences()) add(sequence);
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view bytes, bool settled) const {
  const KeySequence* longest = nullptr;
  bool prefixOfLonger = false;
  for (const KeySequence& sequence : sequences_) {
    if (bytes.substr(0, sequence.Bytes.size()) == sequence.Bytes) {
      if (longest == nullptr || sequence.Bytes.size() > longest->Bytes.size()) longest = &sequence;
    } else if (sequence.Bytes.size() > bytes.size() && sequence.Bytes.compare(0, bytes.size(), bytes) == 0) {
      prefixOfLonger = true;
    }
  }
  if (prefixOfLonger && !settled) return {0, std::nullopt};
  if (longest != nullptr) return {longest->Bytes.size(), longest->Stroke};

  // Not a key we know: find where the sequence ends, so that it is dropped whole.
  if (bytes.size() == 1) {
    if (!settled) return {0, std::nullopt};
    return {1, KeyByName("Esc")};
  }
  const unsigned char second = static_cast<unsigned char>(bytes[1]);
  if (second == '[') {
    size_t at = 2;
    if (at < bytes.size() && bytes[at] == '[') {  // the Linux console's CSI [ x
      if (bytes.size() < 4) return {settled ? bytes.size() : 0, std::nullopt};
      return {4, std::nullopt};
    }
    while (at < bytes.size() && IsParameterOrIntermediate(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at == bytes.size()) return {settled ? at : 0, std::nullopt};
    if (bytes[at] == 'u') return {at + 1, ProgressiveKey(bytes.substr(2, at - 2))};
    // A byte that cannot be part of the sequence cuts it off; that byte starts the next key.
    return {IsFinalByte(static_cast<unsigned char>(bytes[at])) ? at + 1 : at, std::nullopt};
  }
  if (second == 'O') {
    // SS3 and one byte; on its own it is Alt+O.
    if (bytes.size() == 2) return settled ? Step{2, AltLetter('O')} : Step{0, std::nullopt};
    if (IsFinalByte(static_cast<unsigned char>(bytes[2]))) return {3, std::nullopt};
    return {2, AltLetter('O')};
  }
  if (second == ']' || second == '_' || second == '^') {
    const size_t length = ControlStringLength(bytes);
    if (length == 0) return {settled ? bytes.size() : 0, std::nullopt};
    return {length, std::nullopt};
  }
  if (IsLetter(static_cast<char>(second))) return {2, AltLetter(static_cast<char>(second))};
  if (second == static_cast<unsigned char>(kEsc)) {
    // A third Esc: the first belongs to no key.
    if (bytes.size() > 2 && bytes[2] == kEsc) return {1, std::nullopt};
    // Alt with a key that sends a sequence itself (rxvt): dropped with it.
    const Step inner = DecodeEscape(bytes.substr(1), settled);
    if (inner.Length == 0) return inner;
    return {inner.Length + 1, std::nullopt};
  }
  // Alt with a digit, a sign or a control key: no key this keyboard knows.
  return {2, std::nullopt};
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::string_view bytes, bool settled) const {
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == static_cast<unsigned char>(kEsc)) return DecodeEscape(bytes, settled);
  if (first < 0x20 || first == 0x7F) return {1, ControlKey(first)};
  if (first < 0x80) return {1, CharacterKey(static_cast<char>(first))};

  // UTF-8.
  size_t length = 0;
  char32_t codePoint = 0;
  if (first >= 0xC2 && first <= 0xDF)
    length = 2, codePoint = first & 0x1F;
  else if (first >= 0xE0 && first <= 0xEF)
    length = 3, codePoint = first & 0x0F;
  else if (first >= 0xF0 && first <= 0xF4)
    length = 4, codePoint = first & 0x07;
  else
    return {1, std::nullopt};
  for (size_t at = 1; at < length; ++at) {
    if (at == bytes.size()) return {settled ? at : 0, std::nullopt};
    const unsigned char next = static_cast<unsigned char>(bytes[at]);
    if ((next & 0xC0) != 0x80) return {at, std::nullopt};
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  const std::optional<uint8_t> code = HighCp437(codePoint);
  if (!code) return {length, std::nullopt};
  // Typed as with Alt and the keypad: the character without a scan code.
  return {
      length, Keystroke{*code, 0}
  };
}

void KeyDecoder::Drain(bool settled, std::vector<Keystroke>& keys) {
  size_t at = 0;
  while (at < held_.size()) {
    const Step step = DecodeOne(std::string_view(held_).substr(at), settled);
    if (step.Length == 0) break;
    if (step.Key) keys.push_back(*step.Key);
    at += step.Length;
  }
  held_.erase(0, at);
}

void KeyDecoder::Feed(std::string_view bytes, pc::Nanoseconds now, std::vector<Keystroke>& keys) {
  Expire(now, keys);
  held_.append(bytes);
  Drain(false, keys);
  // Once the older bytes are used up, what is still held arrived now.
  if (held_.size() <= bytes.size()) heldSince_ = now;
}

std::optional<pc::Nanoseconds> KeyDecoder::Deadline() const {
  if (held_.empty()) return std::nullopt;
  return heldSince_ + kEscapeWait;
}

void KeyDecoder::Expire(pc::Nanoseconds now, std::vector<Keystroke>& keys) {
  if (held_.empty() || now < heldSince_ + kEscapeWait) return;
  Drain(true, keys);
}

}  // namespace beeldorama::host
