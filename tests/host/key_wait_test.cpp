// The wait for a person's keys that the window and the web page share: what it sleeps for, and
// what it types when it wakes.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "host/KeyWait.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using std::chrono::milliseconds;

constexpr Keystroke kA{'a', 0x1E};
constexpr int kKeyA = 4;

// Keys arrive when a sleep says so; each sleep moves the clock on by what the test gives it.
class ScriptedKeys final : public host::KeyWait {
public:
  explicit ScriptedKeys(pc::ManualClock& clock) : clock_(clock) {}

  // The next sleep lasts this long and ends with key A pressed, or not.
  struct Wake {
    pc::Nanoseconds After;
    bool PressesA;
  };
  std::vector<Wake> Wakes;
  std::vector<std::optional<pc::Nanoseconds>> Sleeps;

  void PressA(pc::EmulatedPc& pc) {
    typematic_.Press(kKeyA, clock_.Now());
    pc.TypeKey(kA);
  }

private:
  bool TypeArrived(pc::EmulatedPc&) override { return false; }
  std::optional<Keystroke> RepeatedKeystroke(int key) override {
    return key == kKeyA ? std::optional(kA) : std::nullopt;
  }
  bool Sleep(pc::EmulatedPc& pc, std::optional<pc::Nanoseconds> left) override {
    Sleeps.push_back(left);
    if (Sleeps.size() > Wakes.size()) throw pc::MachineStopped{1, "slept once more than the test allows"};
    const Wake wake = Wakes[Sleeps.size() - 1];
    clock_.Advance(wake.After);
    if (wake.PressesA) PressA(pc);
    return wake.PressesA;
  }

  pc::ManualClock& clock_;
};

int KeysInTheBuffer(pc::EmulatedPc& pc) {
  int keys = 0;
  while (pc.KeystrokeWaiting()) {
    pc.ReadKeystroke();
    ++keys;
  }
  return keys;
}

TEST(KeyWait, SleepsWithoutADeadlineUntilAKeyArrives) {
  testing::TestPc rig("vga");
  ScriptedKeys keys(rig.Clock);
  keys.Wakes = {
      {milliseconds(5000), true}
  };
  keys.WaitForKey(rig.Pc);
  EXPECT_EQ(keys.Sleeps, (std::vector<std::optional<pc::Nanoseconds>>{std::nullopt}));
  EXPECT_EQ(KeysInTheBuffer(rig.Pc), 1);
}

TEST(KeyWait, AHeldKeySleepsUntilItsRepeatAndTypesEveryRepeatThatFellDue) {
  testing::TestPc rig("vga");
  ScriptedKeys keys(rig.Clock);
  keys.PressA(rig.Pc);
  KeysInTheBuffer(rig.Pc);
  rig.Clock.Advance(milliseconds(100));
  // Woken late: the repeat at 500 ms and the two after it are due.
  keys.Wakes = {
      {milliseconds(400) + 2 * host::Typematic::kPeriod, false}
  };
  keys.WaitForKey(rig.Pc);
  EXPECT_EQ(keys.Sleeps, (std::vector<std::optional<pc::Nanoseconds>>{milliseconds(400)}));
  EXPECT_EQ(KeysInTheBuffer(rig.Pc), 3);
}

struct SilentTimer final : TimerHandler {
  void OnTimerInterrupt() override {}
};

TEST(KeyWait, ASoundingToneEndsTheWaitAtTheTimersNextStepWithoutAKey) {
  testing::TestPc rig("vga");
  SilentTimer timer;
  rig.Pc.InstallTimerHandler(&timer, 1);
  rig.Pc.SetSpeakerOn(true);
  const pc::Nanoseconds deadline = *rig.Pc.NextTimerDeadline();
  ScriptedKeys keys(rig.Clock);
  keys.PressA(rig.Pc);
  KeysInTheBuffer(rig.Pc);
  keys.Wakes = {
      {deadline, false}
  };
  keys.WaitForKey(rig.Pc);
  // The tone's step comes before the repeat, and nothing was typed.
  ASSERT_LT(deadline, host::Typematic::kDelay);
  EXPECT_EQ(keys.Sleeps, (std::vector<std::optional<pc::Nanoseconds>>{deadline}));
  EXPECT_EQ(KeysInTheBuffer(rig.Pc), 0);
}

}  // namespace
}  // namespace beeldorama
