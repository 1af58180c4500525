// The boot floppy, BEELD.IMG in the build folder, with no DOS: a writable copy of the image with the test's
// BEELD.CFG, booted headless in QEMU until the PC restarts (QEMU's -no-reboot ends it there) or
// shows a line that waits for a person's key, the text screen read and keys typed through QEMU's
// monitor; or booted by DOSBox or DOSBox-X with
// their own BIOS, where the PC's restart ends the run. The floppy is read back with mtools and
// checked with fsck.fat afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"

namespace beeldorama::testing {

struct BootStep {
  std::string ScreenShows;        // waited for on the text screen
  std::vector<std::string> Keys;  // then typed, in QEMU's names (esc, ret, ctrl-pause)
};

struct BootRunOptions {
  // The floppy booted: BEELD.IMG unless told, in a QEMU drive of the type given (144 or 120, for
  // 1.44 MB and 1.2 MB drives; a 720 KB disk goes in a 1.44 MB drive as on a real PC).
  std::filesystem::path Floppy;
  std::string DriveType = "144";
  // Booted from this CD image instead (QEMU only), with no floppy drive; nothing is checked with fsck.
  std::filesystem::path Cd;
  // BEELD.CFG's lines (CR LF added); nullopt: the image's own file; "" removes it.
  std::optional<std::vector<std::string>> Settings;
  bool ReadOnly = false;
  // Changes the image copy (with mtools) before it boots.
  std::function<void(const std::filesystem::path& image)> PrepareImage;
  std::vector<BootStep> Steps;
  int TimeoutSeconds = 120;
  // Booted by DOSBox's or DOSBox-X's own BIOS on the machine named instead of QEMU: imgmount,
  // then boot -l a; the floppy is written back into the image. No steps there.
  DosPeer Peer = DosPeer::Qemu;
  std::string Machine;
};

struct BootRunResult {
  bool Restarted = false;  // QEMU ended by itself: the PC restarted
  // The text screen at each step: its 25 rows of 80 characters one after the other, so that a
  // line the BIOS wrapped reads on.
  std::vector<std::string> Screens;
  bool StepsSeen = false;  // every step's text appeared
  // The PC stopped at a line that waits for a person's key (the boot sector's error lines, the
  // ending's restart line) where no step waited for it; the run ended there rather than at the
  // time-out, with that screen last.
  bool StoppedAtKeyWait = false;
  std::filesystem::path Image;
  int FsckStatus = -1;
  std::string Fsck;
  // A folder of the floppy copied out (mcopy -s) into a fresh host folder; empty when absent.
  std::filesystem::path ReadBack(const std::string& folder) const;
  // A file of the floppy, or nullopt.
  std::optional<std::string> ReadFloppyFile(const std::string& path) const;
};

std::string Shell(const std::string& command, int* status = nullptr);
// A screen's rows, their trailing blanks cut.
std::vector<std::string> ScreenRows(const std::string& screen);
BootRunResult RunBoot(const std::filesystem::path& folder, const BootRunOptions& options);

// A FAT12 image file damaged by hand: the first cluster of a root folder entry (NAME.EXT as DOS
// spells it), and a cluster's entry in every FAT set to a value.
unsigned FirstCluster(const std::filesystem::path& image, const std::string& name);
void SetFatEntry(const std::filesystem::path& image, unsigned cluster, unsigned value);

}  // namespace beeldorama::testing
