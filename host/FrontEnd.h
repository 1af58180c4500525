// A front-end: where the emulated PC's screen, keyboard and speaker meet this computer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/Session.h"
#include "host/Settings.h"
#include "pc/EmulatedPc.h"
#include "pc/Font.h"

namespace beeldorama::host {

class SnapshotWriter;

class FrontEnd : public pc::PcHost {
public:
  // Called once before the program starts, with the PC it will show.
  virtual void Start(pc::EmulatedPc& /*pc*/) {}
  // Called once after the program has ended, also when it ended through a signal or a failure.
  // Gives the screen of this computer back as it was found. May change the result's status.
  virtual void Finish(pc::EmulatedPc& /*pc*/, RunResult& /*result*/) {}
};

struct FrontEndContext {
  const Settings& Options;
  const EnvironmentLookup& Environment;
  const pc::FontSet& Fonts;
  SnapshotWriter* Snapshots;  // null without BEELDORAMA_SNAPSHOTS
};

// Null with a message when this front-end cannot run here.
using FrontEndFactory = std::function<std::unique_ptr<FrontEnd>(const FrontEndContext& context, std::string& error)>;

}  // namespace beeldorama::host
