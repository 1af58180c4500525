// The wait for a key of a front-end with a person at the keyboard (the window, the web page):
// the keys that came are typed, the held key repeats at the PC's rate, and otherwise the
// front-end sleeps until something arrives, the repeat is due, or a sounding tone needs the
// program again. Each front-end says how its keys arrive and how it sleeps.
#pragma once

#include <optional>

#include "host/Typematic.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class KeyWait {
public:
  // Returns once a key is typed into the PC, or when the timer is due.
  void WaitForKey(pc::EmulatedPc& pc);
  // The held key's repeats that fell due, typed; true when there were any.
  bool TypeRepeats(pc::EmulatedPc& pc);

protected:
  ~KeyWait() = default;

  // Types the keys that arrived since last asked; true when one was typed.
  virtual bool TypeArrived(pc::EmulatedPc& pc) = 0;
  // What the held key types when it repeats, with the modifiers as they are held.
  virtual std::optional<Keystroke> RepeatedKeystroke(int key) = 0;
  // Before each sleep, with nothing typed.
  virtual void Idle(pc::EmulatedPc& /*pc*/) {}
  // When the front-end itself needs to wake (a flash to put out), besides the keys and the timer.
  virtual std::optional<pc::Nanoseconds> OwnDeadline() const { return std::nullopt; }
  // Sleeps until something arrives or the time passes (without a time, until something arrives);
  // true when what arrived typed a key.
  virtual bool Sleep(pc::EmulatedPc& pc, std::optional<pc::Nanoseconds> left) = 0;

  Typematic typematic_;
};

}  // namespace beeldorama::host
