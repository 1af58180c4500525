// The settings of a run from the floppy: BEELD.CFG's NAME=value lines, with the names DOS's
// environment has. Lines starting with ; are comments; spaces around names and values go. A
// control character makes a line unusable, and so does text after DOS's end-of-file byte (1Ah),
// which a DOS editor may leave at the end. Fed the file's bytes in pieces; the first line it
// cannot use stops it with one line saying why.
#pragma once

#include <stdint.h>

#include "run/TextBuffer.h"

namespace beeldorama::boot {

// Read at most this much of BEELD.CFG: a longer file is refused, not cut short.
inline constexpr uint16_t kMostSettingsBytes = 4096;

class BootSettings {
public:
  // false once a line is unusable; Problem() then says which and why.
  bool Take(const char* bytes, uint16_t count);
  bool Finish();
  const char* Problem() const { return problem_.Text(); }

  // As DOS's environment gives them: false when the file does not name it.
  bool Find(const char* name, char* value, uint16_t capacity) const;

private:
  bool EndLine();
  bool Fail(const char* text);
  void AddName();

  enum class State : uint8_t { LineStart, Name, Value, Comment };
  State state_ = State::LineStart;
  uint16_t line_ = 0;  // lines before this one
  uint16_t taken_ = 0;
  bool failed_ = false;
  bool ended_ = false;
  static constexpr uint16_t kLongestName = 23;  // longer than any name; shown cut after it
  run::TextBuffer<kLongestName + 1> name_;
  uint16_t nameLength_ = 0;  // its characters so far
  uint16_t nameKept_ = 0;    // without the blanks at its end
  uint8_t setting_ = 0;       // the value's name, while State::Value
  uint16_t valueLength_ = 0;  // its characters so far
  uint16_t valueKept_ = 0;    // without the spaces at its end

  static constexpr uint8_t kNames = 6;
  static constexpr uint16_t kStoreBytes = 744;
  bool given_[kNames] = {};
  uint16_t at_[kNames] = {};
  char store_[kStoreBytes] = {};
  uint16_t stored_ = 0;
  // The longest line: on line 4097, an unknown name cut, its tabs shown as \t, with the names
  // to choose from.
  run::TextBuffer<192> problem_;
};

}  // namespace beeldorama::boot
