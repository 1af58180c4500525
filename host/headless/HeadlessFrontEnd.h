// A run with no screen and no person: keys come from the script, the screen goes to snapshots.
#pragma once

#include <cstdint>
#include <optional>

#include "host/FrontEnd.h"
#include "host/StopSignals.h"
#include "host/script/KeyScript.h"
#include "host/script/ScriptedRun.h"
#include "host/script/Snapshots.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

// Exit status of a run whose key script was used up.
inline constexpr uint8_t kScriptUsedUpStatus = 3;

class HeadlessFrontEnd final : public FrontEnd {
public:
  // On this computer's clock (realTime) it sleeps while a tone sounds, until the timer is due.
  HeadlessFrontEnd(const std::optional<KeyScript>& keys, SnapshotWriter* snapshots, bool realTime = false);

  // From here to Finish, SIGINT, SIGTERM and SIGHUP end the run at the next key wait or tone change.
  void Start(pc::EmulatedPc& pc) override;
  void KeyboardEmpty(pc::EmulatedPc& pc) override;
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override;
  void TimerPolled(pc::EmulatedPc& pc) override;
  // The last snapshot, once the program has ended.
  void Finish(pc::EmulatedPc& pc, RunResult& result) override;

private:
  void StopWhenSignalled() const;

  std::optional<StopSignals> signals_;
  ScriptedRun run_;
  bool realTime_;
};

}  // namespace beeldorama::host
