// Reading keys: the BIOS buffer and the pending-key codes.
#include <gtest/gtest.h>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

// Types keystrokes into an emulated PC and checks what comes back, as pending-key codes from the
// keyboard service and as raw keystrokes from the machine; Bytes copies a code by its length, so a
// zero byte in it is compared too.
std::vector<uint8_t> Bytes(const PendingKey& key) { return {key.Data(), key.Data() + key.Length()}; }

TEST(KeyboardTest, PendingKeyIsEmptyOneByteOrNulAndScanCode) {
  testing::TestPlatform rig("vga");
  KeyboardService& keyboard = rig.Services->Keyboard;
  EXPECT_TRUE(keyboard.ReadPendingKey().Empty());
  rig.Pc.TypeKey({'4', 0x05});
  rig.Pc.TypeKey({27, 0x01});
  rig.Pc.TypeKey({0, 59});
  rig.Pc.TypeKey({0xE0, 0x48});  // a grey cursor key of an enhanced keyboard
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{'4'}));
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{27}));
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{0, 59}));
  // The character 0xE0 comes out as 0, so the grey key gives the same form as F1's {0, 59}.
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{0, 0x48}));
  EXPECT_TRUE(keyboard.ReadPendingKey().Empty());
}

TEST(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheRest) {
  testing::TestPc rig("vga");
  // TypeKey tells whether the key was taken: 'a' to 'o' are, 'p' to 't' are not.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rig.Pc.TypeKey({static_cast<uint8_t>('a' + i), 0}), i < 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(rig.Pc.ReadKeystroke().Character, 'a' + i);
  EXPECT_FALSE(rig.Pc.KeystrokeWaiting());
}

}  // namespace
}  // namespace beeldorama
