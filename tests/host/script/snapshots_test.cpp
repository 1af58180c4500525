// The snapshots a run writes: the picture of each text and graphics screen, and the run stopped
// when a picture cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "host/script/Snapshots.h"
#include "tests/harness/CaseNames.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::MakePicture;
using testing::TestPc;

TEST(Snapshots, WriteThePictureOfTextAndGraphicsScreens) {
  const std::filesystem::path folder = testing::TemporaryFolder("snapshots");
  std::string error;
  auto writer = host::SnapshotWriter::Open(folder.string(), error);
  ASSERT_NE(writer, nullptr) << error;
  TestPc rig("ega");
  // Marks a cell near the top left, in text mode, before the first snapshot.
  rig.Pc.WriteCell(1, 1, {'E', 0x1F});
  writer->Write(rig.Pc);
  // The EGA text screen is 640 by 350 too, 80 columns of 8 and 25 rows of 14, so both pictures are
  // held to one size below.
  rig.Pc.SetVideoMode(PcVideoMode::Ega640x350);
  rig.Pc.WritePixel(639, 349, 5);
  writer->Write(rig.Pc);
  for (const char* name : {"001.png", "002.png"}) {
    const auto read = testing::ReadPalettePng(folder / name, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->Width, 640) << name;
    EXPECT_EQ(read->Height, 350) << name;
  }
  // The machine has not changed since its second snapshot, so a picture made from it now must
  // equal the file.
  const auto graphics = testing::ReadPalettePng(folder / "002.png", error);
  testing::ExpectSamePicture(*graphics, MakePicture(rig.Pc));
  EXPECT_EQ(graphics->At(639, 349), 5);
}

TEST(Snapshots, StopTheRunWhenThePictureCannotBeWritten) {
  const std::filesystem::path folder = testing::TemporaryFolder("snapshots");
  std::string error;
  auto writer = host::SnapshotWriter::Open(folder.string(), error);
  ASSERT_NE(writer, nullptr) << error;
  // A folder under the first picture's name makes that write fail, although the snapshot folder
  // itself was opened without trouble.
  std::filesystem::create_directory(folder / "001.png");
  TestPc rig("vga");
  try {
    writer->Write(rig.Pc);
    FAIL() << "no stop";
  } catch (const pc::MachineStopped& stopped) {
    EXPECT_EQ(stopped.Status, 2);
    EXPECT_NE(stopped.Message.find((folder / "001.png").string() + " niet schrijven"), std::string::npos)
        << stopped.Message;
  }
  // Neither the temporary file nor the screen's info may remain when the picture failed.
  EXPECT_FALSE(std::filesystem::exists(folder / "001.png.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "001.info"));
}

TEST(Snapshots, GiveEveryScreenOfARunItsPicture) {
  const auto run = testing::RunHeadless("cga", "x 1 x Esc");
  ASSERT_EQ(run.Status, 0);
  for (int number = 1; number <= run.SnapshotCount(); ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", number);
    std::string error;
    const auto read = testing::ReadPalettePng(run.Folder / name, error);
    ASSERT_TRUE(read.has_value()) << error;
    // The first three characters of the name, such as 002, lead to the info file of the same
    // snapshot, which tells whether the screen was graphics.
    const bool graphics = run.Read(std::string(name, 3) + ".info").find("pixels=320x200") != std::string::npos;
    // CGA text is 80 columns of 8 pixels, 640 wide; its 25 rows of 8 give the same 200 lines as
    // the graphics screen.
    EXPECT_EQ(read->Width, graphics ? 320 : 640) << name;
    EXPECT_EQ(read->Height, 200) << name;
  }
}

}  // namespace
}  // namespace beeldorama
