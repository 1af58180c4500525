// Shared test fixtures: emulated PCs with a hand-wound clock, the fonts, and headless runs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Session.h"
#include "host/Settings.h"
#include "pc/EmulatedPc.h"
#include "platform/Platform.h"

namespace beeldorama::testing {

const pc::FontSet& TestFonts();

// Keeps the code of every failure the services report, in order.
struct FailureRecorder final : FailureHook {
  std::vector<ErrorCode> Codes;
  void OnFailure(ErrorCode code) override { Codes.push_back(code); }
};

// Moves on a little every time it is read, so waits for the speaker end quickly and alike.
class SteppingClock final : public pc::Clock {
public:
  pc::Nanoseconds Now() override { return now_ += pc::Nanoseconds(100000); }

private:
  pc::Nanoseconds now_{0};
};

struct ProgramRun {
  int Status;
  std::string Message;
};

// Runs the program on a PC until the keys run out (status 3) or it ends.
ProgramRun RunProgramWithKeys(pc::EmulatedPc& pc, std::string_view keys);

// An emulated PC and the services on it, with a clock that moves only when told.
struct TestPc {
  explicit TestPc(std::string_view adapter, pc::EnvironmentMap environment = {});
  // An adapter of the test's own, such as one whose BIOS keeps out a mode.
  explicit TestPc(const pc::AdapterModel& adapter, pc::EnvironmentMap environment = {});

  pc::ManualClock Clock;
  pc::EmulatedPc Pc;
};

struct TestPlatform : TestPc {
  explicit TestPlatform(std::string_view adapter, pc::EnvironmentMap environment = {});
  explicit TestPlatform(const pc::AdapterModel& adapter, pc::EnvironmentMap environment = {});
  std::unique_ptr<Platform> Services;
};

// The text rows of the screen, UTF-8, and the attributes as hex pairs.
std::vector<std::string> ScreenText(const pc::EmulatedPc& pc);
std::vector<std::string> ScreenAttributes(const pc::EmulatedPc& pc);

// A fresh folder under the test temporary directory.
std::filesystem::path TemporaryFolder(std::string_view name);

struct HeadlessRun {
  int Status;
  std::filesystem::path Folder;
  std::string Read(std::string_view file) const;
  bool Has(std::string_view file) const;
  int SnapshotCount() const;
};

// Runs the whole program headless with the snapshots in a fresh folder.
HeadlessRun RunHeadless(std::string_view adapter, std::string_view keys, host::EnvironmentLookup extra = {});

struct FolderRun {
  host::RunResult First;   // as the program ended: a failure names the file at fault
  host::RunResult Result;  // after the end's last snapshot
};

// A headless CGA run with its snapshots in the folder, that does something while the program
// waits for key group `at` (0: before the folder is opened).
FolderRun RunIntoFolder(const std::filesystem::path& folder, std::string_view keys, int at,
                        const std::function<void()>& action);

}  // namespace beeldorama::testing
