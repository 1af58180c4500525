// BEELDORAMA_KEYS on DOS: the run layer's script in fixed room, and the line that says why a
// script cannot be used.
#pragma once

#include <stdint.h>

#include "dos/session/DosShownValue.h"
#include "platform/Machine.h"
#include "run/KeyScriptParser.h"
#include "run/TextBuffer.h"

namespace beeldorama::dos {

class KeyScript final : private run::KeyScriptSink {
public:
  static constexpr uint16_t kMostKeys = 256;
  static constexpr uint16_t kMostGroups = 256;

  // False with the error when a token names no key, a group is not closed, or the script holds
  // more keys or groups than fit.
  bool Parse(const char* text, uint16_t length, run::KeyScriptError& error);

  uint16_t Groups() const { return groups_; }
  // The keys of group n: first and count.
  const Keystroke* Group(uint16_t n, uint16_t& count) const;

private:
  bool AddKey(Keystroke stroke) override;
  bool EndGroup() override;

  Keystroke keys_[kMostKeys] = {};
  uint16_t groupStart_[kMostGroups + 1] = {};
  uint16_t keyCount_ = 0;
  uint16_t groups_ = 0;
};

// "beeldorama: BEELDORAMA_KEYS: " and why: the token at fault with the choices, or too many keys.
void AddKeyScriptProblem(run::TextOut& line, const run::KeyScriptError& error);

}  // namespace beeldorama::dos
