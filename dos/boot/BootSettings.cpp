#include "dos/boot/BootSettings.h"

#include "dos/runtime/TextLength.h"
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
    {"BEELDORAMA_KEYS",      600, false},
    {"BEELDORAMA_SNAPSHOTS",  80, false},
    {"BEELDORAMA_MEMTEST",     8, false},
};
// clang-format on

static_assert(sizeof kSettingNames / sizeof kSettingNames[0] == 6, "BootSettings::kNames");

constexpr const char* kNameChoice = "HERC, VGA, CGASNOWCHK, BEELDORAMA_KEYS, BEELDORAMA_SNAPSHOTS, BEELDORAMA_MEMTEST";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void BootSettings::AddShown(char character) {
  const uint8_t byte = static_cast<uint8_t>(character);
  problem_.AddCharacter(byte < 0x20 || byte >= 0x7F ? '?' : character);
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
    for (const char* c = name_.Text(); *c != '\0'; ++c) AddShown(*c);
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
    for (const char* c = value; *c != '\0'; ++c) AddShown(*c);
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
    // The end mark some DOS editors leave: nothing after it counts.
    if (c == '\x1A') ended_ = true;
    if (c == '\r' || ended_) continue;
    if (c == '\n') {
      if (!EndLine()) return false;
      ++line_;
      continue;
    }
    switch (state_) {
      case State::LineStart:
        if (IsBlank(c)) break;
        if (c == ';') {
          state_ = State::Comment;
          break;
        }
        name_.Clear();
        state_ = State::Name;
        [[fallthrough]];
      case State::Name: {
        if (c != '=') {
          name_.AddCharacter(c);
          break;
        }
        // The name, without the spaces before the =.
        char name[24];
        uint16_t length = 0;
        for (const char* n = name_.Text(); *n != '\0'; ++n) name[length++] = *n;
        while (length > 0 && IsBlank(name[length - 1])) --length;
        name[length] = '\0';
        uint8_t found = kNames;
        for (uint8_t n = 0; n < kNames; ++n)
          if (dos::SameText(name, kSettingNames[n].Name)) found = n;
        if (found == kNames) {
          Fail("onbekende naam \"");
          for (uint16_t n = 0; n < length; ++n) AddShown(name[n]);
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
