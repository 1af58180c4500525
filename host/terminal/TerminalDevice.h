// The terminal on standard input and output: raw input, the alternate screen, its size, sleeping
// until input or a signal comes, and giving it back as it was found, also from a signal handler
// after a crash. One at a time: the signal handlers are the process's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/SignalHandlers.h"
#include "host/terminal/TerminalSize.h"
#include "pc/Clock.h"

namespace beeldorama::host {

// Signals that arrived since they were last taken.
struct TerminalSignals {
  int Stop = 0;  // SIGINT, SIGTERM, SIGHUP or SIGQUIT; 0 for none
  bool Suspend = false;
  bool Resume = false;
  bool Resize = false;
};

class TerminalDevice {
public:
  // Null with a message when standard input and output are not both a terminal.
  static std::unique_ptr<TerminalDevice> Open(std::string& error);
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Raw input, the alternate screen, the cursor hidden, the signal handlers in place.
  void Enter();
  // Everything back as found. Safe to call more than once.
  void Leave();
  // Written when the terminal is given back, before the rest (such as deleting pictures).
  void SetExtraRestore(std::string_view bytes);

  TerminalSize Size() const;
  // Asks for the progressive keyboard's flags and the primary device attributes and returns the
  // attributes' parameters ("62;4;22"), or nothing when none comes in time. Every terminal answers
  // the attributes, so the keyboard's answer, which comes first, is not waited for on its own.
  // Bytes that arrive beside the answers are added to `typed`.
  std::optional<std::string> PrimaryAttributes(pc::Nanoseconds timeout, std::string& typed);
  // The terminal answered the keyboard query: it speaks the progressive keyboard protocol.
  bool HasProgressiveKeys() const { return progressiveKeysAnswered_; }
  // Esc, and keys with Ctrl or Alt, as unambiguous CSI u sequences from now on, and again after a
  // suspension; the terminal's own mode back on every way out.
  void UseProgressiveKeys();

  // Sleeps until input or a signal arrives, or the time-out passes (none: no limit).
  void Wait(std::optional<pc::Nanoseconds> timeout);
  // Appends every byte waiting now; false when the terminal has gone (end of input, EIO).
  bool ReadAvailable(std::string& bytes);
  // False when the terminal has gone.
  bool Write(std::string_view bytes);

  TerminalSignals TakeSignals();
  // Stops the process with the terminal given back, as Ctrl+Z does; returns once it continues,
  // with the terminal taken again.
  void Suspend();

private:
  TerminalDevice() = default;
  void InstallHandlers();
  void RemoveHandlers();
  void UpdateRestore();
  std::optional<SignalHandlers> handlers_;
  bool entered_ = false;
  bool progressiveKeysAnswered_ = false;
  std::optional<std::pair<int, int>> cellPixels_;  // width, height, as the terminal answered
  bool progressiveKeys_ = false;
  std::string extraRestore_;
};

}  // namespace beeldorama::host
