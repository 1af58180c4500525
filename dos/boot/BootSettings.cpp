#include "dos/boot/BootSettings.h"

#include "dos/runtime/TextLength.h"
#include "dos/session/DosShownValue.h"
#include "platform/DisplayClass.h"

namespace beeldorama::boot {
namespace {

struct SettingName {
  const char* Name;
  uint16_t Capacity;  // with the NUL; as much as the program reads of it under DOS
  bool Switch;        // Y or N, as HERC, VGA and CGASNOWCHK take
};

// clang-format off
// The names BEELD.CFG may set, as DOS's environment has them.
constexpr SettingName kSettingNames[] = {
    {"HERC",                  16, true},
    {"VGA",                   16, true},
    {"CGASNOWCHK",            16, true},
    {"BEELDORAMA_KEYS",      602, false},  // 600 at most and one more, found too long
    {"BEELDORAMA_SNAPSHOTS",  80, false},
    {"BEELDORAMA_MEMTEST",     8, false},
};
// clang-format on

static_assert(sizeof kSettingNames / sizeof kSettingNames[0] == 6, "BootSettings::kNames");

constexpr const char* kNameChoice = "HERC, VGA, CGASNOWCHK, BEELDORAMA_KEYS, BEELDORAMA_SNAPSHOTS, BEELDORAMA_MEMTEST";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsControl(char c) {
  const uint8_t byte = static_cast<uint8_t>(c);
  return (byte < 0x20 && !IsBlank(c)) || byte == 0x7F;
}
constexpr char kEndOfFile = '\x1A';

}  // namespace

// The name so far, without its last blanks; "..." where it was cut.
void BootSettings::AddName() {
  const uint16_t shown = nameKept_ < name_.Length() ? nameKept_ : name_.Length();
  dos::AddShown(problem_, name_.Text(), shown);
  if (nameKept_ > kLongestName) problem_.Add("...");
}

bool BootSettings::Fail(const char* text) {
  failed_ = true;
  problem_.Clear();
  problem_.Add("beeldorama: BEELD.CFG regel ").AddNumber(line_ + 1u).Add(": ").Add(text);
  return false;
}

bool BootSettings::EndLine() {
  const State state = state_;
  state_ = State::LineStart;
  if (state == State::Name) {
    Fail("geen NAAM=waarde: \"");
    AddName();
    problem_.Add("\"");
    return false;
  }
  if (state != State::Value) return true;
  char* value = store_ + at_[setting_];
  value[valueKept_] = '\0';
  stored_ = static_cast<uint16_t>(at_[setting_] + valueKept_ + 1);
  const SettingName& setting = kSettingNames[setting_];
  if (setting.Switch && JudgeSwitch(value) == Switch::Unset) {
    Fail(setting.Name);
    problem_.Add("=");
    dos::AddShown(problem_, value, dos::TextLength(value));
    problem_.Add(": kies Y (ja) of N (nee)");
    return false;
  }
  return true;
}

bool BootSettings::Take(const char* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count && !failed_; ++i) {
    const char c = bytes[i];
    if (++taken_ > kMostSettingsBytes) {
      failed_ = true;
      problem_.Clear();
      problem_.Add("beeldorama: BEELD.CFG is te groot (meer dan ").AddNumber(kMostSettingsBytes).Add(" bytes)");
      return false;
    }
    if (c == '\r') continue;
    if (c == '\n') {
      if (!EndLine()) return false;
      ++line_;
      continue;
    }
    // The end mark a DOS editor may leave: text after it is a line that DOS's own reading of the
    // file would lose.
    if (ended_ && !IsBlank(c) && c != kEndOfFile) return Fail("tekst na het eindteken \\x1A");
    if (c == kEndOfFile) ended_ = true;
    if (ended_) continue;
    if (IsControl(c)) {
      Fail("stuurteken ");
      dos::AddShown(problem_, &c, 1);
      problem_.Add(" in de regel");
      return false;
    }
    switch (state_) {
      case State::LineStart:
        if (IsBlank(c)) break;
        if (c == ';') {
          state_ = State::Comment;
          break;
        }
        name_.Clear();
        nameLength_ = nameKept_ = 0;
        state_ = State::Name;
        [[fallthrough]];
      case State::Name: {
        if (c != '=') {
          // Kept up to its longest; a longer name is never taken for the one it starts with.
          if (name_.Length() < kLongestName) name_.AddCharacter(c);
          if (++nameLength_ > kLongestName + 1u) nameLength_ = kLongestName + 1;
          if (!IsBlank(c)) nameKept_ = nameLength_;
          break;
        }
        // The name, without the spaces before the =.
        char name[kLongestName + 1];
        const uint16_t length = nameKept_ < name_.Length() ? nameKept_ : name_.Length();
        for (uint16_t n = 0; n < length; ++n) name[n] = name_.Text()[n];
        name[length] = '\0';
        uint8_t found = kNames;
        for (uint8_t n = 0; n < kNames && nameKept_ <= kLongestName; ++n)
          if (dos::SameText(name, kSettingNames[n].Name)) found = n;
        if (found == kNames) {
          Fail("onbekende naam \"");
          AddName();
          problem_.Add("\" (kies uit ").Add(kNameChoice).Add(")");
          return false;
        }
        if (given_[found]) {
          Fail(kSettingNames[found].Name);
          problem_.Add(" staat er al eerder in");
          return false;
        }
        given_[found] = true;
        at_[found] = stored_;
        setting_ = found;
        valueLength_ = valueKept_ = 0;
        state_ = State::Value;
        break;
      }
      case State::Value:
        if (valueLength_ == 0 && IsBlank(c)) break;
        // Beyond what the program reads the value is cut, and the program's own check then
        // finds it too long.
        if (valueLength_ + 1u >= kSettingNames[setting_].Capacity) break;
        store_[at_[setting_] + valueLength_++] = c;
        if (!IsBlank(c)) valueKept_ = valueLength_;
        break;
      case State::Comment:
        break;
    }
  }
  return !failed_;
}

bool BootSettings::Finish() { return !failed_ && EndLine(); }

bool BootSettings::Find(const char* name, char* value, uint16_t capacity) const {
  for (uint8_t n = 0; n < kNames; ++n) {
    if (!given_[n] || !dos::SameText(name, kSettingNames[n].Name)) continue;
    if (capacity == 0) return false;
    const char* from = store_ + at_[n];
    uint16_t length = 0;
    while (length + 1u < capacity && from[length] != '\0') {
      value[length] = from[length];
      ++length;
    }
    value[length] = '\0';
    return true;
  }
  return false;
}

}  // namespace beeldorama::boot
