// SoundTone: its ranges, the divisor and length of each tone, and the queue played beside the program.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

// Plays tones through the speaker service on an emulated PC and judges them by the speaker changes
// the machine reports. SpeakerRig hands one recorder to both the machine, as its host, and the
// services, as their failure hook, so a test sees sounds and refusals side by side. Tones then
// turns the recorded events into divisors and lengths, counted in this step of about 1.716 ms. A
// test has to let the queue play out before it counts tones, since a tone's length is known only
// from the event after it.
constexpr double kStepNanoseconds = 65536.0 / 1193182.0 / 32.0 * 1e9;

struct SpeakerRecorder final : pc::PcHost, FailureHook {
  void KeyboardEmpty(pc::EmulatedPc&) override {}
  void SpeakerChanged(pc::EmulatedPc&, const pc::SpeakerEvent& event) override { Events.push_back(event); }
  void OnFailure(ErrorCode code) override { Codes.push_back(code); }
  std::vector<pc::SpeakerEvent> Events;
  std::vector<ErrorCode> Codes;
};

struct SpeakerRig {
  SpeakerRig() {
    pc.SetHost(&recorder);
    services->Failures.Install(&recorder);
  }
  // Members are initialised in this order: the machine needs the clock, and the services need the
  // machine.
  testing::SteppingClock clock;
  pc::EmulatedPc pc{*pc::FindAdapter("vga"), {}, clock};
  std::unique_ptr<Platform> services = std::make_unique<Platform>(pc);
  SpeakerRecorder recorder;
};

// Lengths of the tones heard, in timer steps of 1/32 tick, with their divisors.
std::vector<std::pair<uint16_t, long>> Tones(const std::vector<pc::SpeakerEvent>& events) {
  std::vector<std::pair<uint16_t, long>> tones;
  // The last event has no successor to measure against, so it yields no tone. Equal tones in a row
  // are not merged.
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    if (!events[i].On) continue;
    const double length = static_cast<double>((events[i + 1].Time - events[i].Time).count());
    tones.emplace_back(events[i].Divisor, std::lround(length / kStepNanoseconds));
  }
  return tones;
}

TEST(SpeakerTest, TonesHaveTheirDivisorAndLengthAndPlayInOrder) {
  SpeakerRig rig;
  SpeakerService& speaker = rig.services->Speaker;
  speaker.SoundTone(200, 1.0);
  speaker.SoundTone(37, 1.5);
  speaker.SoundTone(1000, 0.001);   // shorter than a step still sounds for one
  speaker.SoundTone(2000000, 1.0);  // above the timer's clock: the highest tone it makes
  speaker.WaitUntilPlayedOut();
  EXPECT_TRUE(rig.recorder.Codes.empty());
  EXPECT_FALSE(rig.pc.SpeakerOn());
  const auto tones = Tones(rig.recorder.Events);
  ASSERT_EQ(tones.size(), 4u);
  // 1193182 / 200 is 5965.9, cut to 5965, and 1.0 tick is 32 steps; likewise 1193182 / 37 gives
  // 32248, and 1.5 ticks give 48 steps.
  EXPECT_EQ(tones[0], (std::pair<uint16_t, long>{5965, 32}));
  EXPECT_EQ(tones[1], (std::pair<uint16_t, long>{32248, 48}));
  EXPECT_EQ(tones[2], (std::pair<uint16_t, long>{1193, 1}));
  EXPECT_EQ(tones[3].first, 1);
}

TEST(SpeakerTest, ArgumentsOutOfRangeAreRefused) {
  SpeakerRig rig;
  SpeakerService& speaker = rig.services->Speaker;
  speaker.SoundTone(36, 1.0);
  speaker.SoundTone(200, -0.5);
  // The limit is 2^26 ticks, or 2^31 steps. Half a tick above it exists only in double precision;
  // a float would round it back to the limit.
  speaker.SoundTone(200, 67108864.5);
  EXPECT_EQ(rig.recorder.Codes, (std::vector<ErrorCode>{5, 5, 5}));
  EXPECT_TRUE(rig.recorder.Events.empty());
  speaker.SoundTone(37, 67108864.0);  // the longest there is
  EXPECT_EQ(rig.recorder.Codes.size(), 3u);
  EXPECT_TRUE(rig.pc.SpeakerOn());
  speaker.SoundTone(200, 0);  // stops it
  EXPECT_FALSE(rig.pc.SpeakerOn());
  EXPECT_EQ(speaker.Queued(), 0);
}

TEST(SpeakerTest, AFullQueueMakesTheCallWait) {
  SpeakerRig rig;
  SpeakerService& speaker = rig.services->Speaker;
  for (int i = 0; i < 33; ++i) speaker.SoundTone(200, 1.0);  // one playing, 32 waiting
  EXPECT_EQ(speaker.Queued(), 32);
  // The first tone ends, the next leaves the queue to play, and this one takes the freed place, so
  // 32 wait again.
  speaker.SoundTone(300, 1.0);  // waits until the first has played
  EXPECT_EQ(speaker.Queued(), 32);
  speaker.WaitUntilPlayedOut();
  EXPECT_EQ(Tones(rig.recorder.Events).size(), 34u);
}

TEST(SpeakerTest, EndProgramPlaysOutTheQueueAndRestoresTheScreen) {
  SpeakerRig rig;
  const uint16_t startShape = rig.pc.CursorShape();
  rig.services->Display.SetScreenMode(0);  // PC mode 2, where DOS had 3
  EXPECT_EQ(rig.pc.VideoMode(), PcVideoMode::Text80Colour);
  rig.services->Display.SetScreenMode(12);
  rig.services->Speaker.SoundTone(200, 1.0);
  rig.services->Speaker.SoundTone(200, 1.0);
  try {
    rig.services->EndProgram();
  } catch (const pc::MachineStopped& stopped) {
    EXPECT_EQ(stopped.Status, 0);
  }
  EXPECT_EQ(Tones(rig.recorder.Events).size(), 2u);
  EXPECT_FALSE(rig.pc.SpeakerOn());
  EXPECT_EQ(rig.pc.VideoMode(), PcVideoMode::Text80Colour);
  EXPECT_EQ(rig.pc.CursorShape(), startShape);
}

}  // namespace
}  // namespace beeldorama
