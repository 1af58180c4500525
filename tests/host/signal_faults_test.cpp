// A signal at any moment of a run, from inside or outside the program, headless or in a window:
// the run ends cleanly, with its status, and leaves no file cut off half-way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Application.h"
#include "host/Session.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/screen/FontLoader.h"
#include "host/screen/Picture.h"
#include "host/script/Snapshots.h"
#include "tests/harness/FaultChecks.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::CountLines;
using testing::ExpectOnlyWholeFiles;
using testing::ReadFile;
using testing::ScopedSignal;

// The front-end of a headless run, with a moment picked for a signal: while the program waits
// for key group `at`, or just after that group has been typed.
class SignalAtWait final : public pc::PcHost {
public:
  enum class When { WhileWaiting, AfterTheKeys };
  SignalAtWait(host::HeadlessFrontEnd& inner, int signal, int at, When when)
      : inner_(inner), signal_(signal), at_(at), when_(when) {}

  void KeyboardEmpty(pc::EmulatedPc& pc) override {
    const bool now = ++waits_ == at_;
    if (now && when_ == When::WhileWaiting) std::raise(signal_);
    inner_.KeyboardEmpty(pc);
    if (now && when_ == When::AfterTheKeys) std::raise(signal_);
  }
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override { inner_.SpeakerChanged(pc, event); }

private:
  host::HeadlessFrontEnd& inner_;
  int signal_;
  int at_;
  When when_;
  int waits_ = 0;
};

struct SignalledRun {
  host::RunResult Result;
  fs::path Folder;
};

SignalledRun RunWithSignal(const char* adapter, const char* keys, int signal, int at, SignalAtWait::When when) {
  ScopedSignal interrupt(SIGINT), terminate(SIGTERM);
  const fs::path folder = testing::TemporaryFolder(std::string(adapter) + "-" + std::to_string(signal));
  std::string error;
  auto snapshots = host::SnapshotWriter::Open(folder.string(), error);
  EXPECT_TRUE(snapshots) << error;
  host::KeyScriptError scriptError;
  host::HeadlessFrontEnd frontEnd(host::ParseKeyScript(keys, scriptError), snapshots.get());
  SignalAtWait host(frontEnd, signal, at, when);
  testing::SteppingClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock, &testing::TestFonts());
  pc.SetHost(&host);
  frontEnd.Start(pc);
  host::RunResult result = host::RunProgramOn(pc);
  frontEnd.Finish(pc, result);
  return {result, folder};
}

std::string LastSnapshot(const fs::path& folder, const char* extension) {
  int last = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".info") last = std::max(last, std::stoi(entry.path().stem().string()));
  char name[16];
  std::snprintf(name, sizeof name, "%03d.%s", last, extension);
  return ReadFile(folder / name);
}

TEST(FaultsTest, SignalsEndTheRunCleanlyAtEveryStage) {
  using When = SignalAtWait::When;
  struct Stage {
    const char* Name;
    const char* Adapter;
    const char* Keys;
    int At;
    When Moment;
    const char* LastScreen;  // in the last snapshot's text, or its info for a graphics screen
  };
  const std::string cleared = [] {
    std::string blank;
    for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + "\n";
    return blank;
  }();
  const Stage stages[] = {
      {                "title", "vga",        "x Esc", 1, When::WhileWaiting, "Druk op een willekeurige toets"},
      {                "probe", "vga",        "x Esc", 1, When::AfterTheKeys,                   "Omschrijving"},
      {          "main screen", "ega",        "x Esc", 2, When::WhileWaiting,                   "Omschrijving"},
      {         "instructions", "mda", "x F1 Esc Esc", 3, When::WhileWaiting,                    "INSTRUKTIES"},
      {          "colour test", "cga",    "x 0 x Esc", 3, When::WhileWaiting,                 "voorgrondkleur"},
      {        "graphics test", "vga",    "x 9 x Esc", 3, When::WhileWaiting,                 "pixels=640x480"},
 // Three refused digits queue three beeps; the signal comes while the end waits for them.
      {"exit's wait for beeps", "cga",  "x 4 4 4 Esc", 5, When::AfterTheKeys,                  cleared.c_str()},
  };
  const struct {
    int Number;
    int Status;
    const char* Message;
  } signals[] = {
      { SIGINT, 130,  "beeldorama: gestopt door SIGINT"},
      {SIGTERM, 143, "beeldorama: gestopt door SIGTERM"}
  };
  for (const auto& signal : signals) {
    for (const Stage& stage : stages) {
      SCOPED_TRACE(std::string(stage.Name) + ", " + signal.Message);
      const SignalledRun run = RunWithSignal(stage.Adapter, stage.Keys, signal.Number, stage.At, stage.Moment);
      EXPECT_EQ(run.Result.Status, signal.Status);
      EXPECT_EQ(run.Result.Message, signal.Message);
      const std::string last = LastSnapshot(run.Folder, "info") + LastSnapshot(run.Folder, "txt");
      EXPECT_NE(last.find(stage.LastScreen), std::string::npos) << last;
      // Only the beep that was playing when the signal came is logged.
      EXPECT_LE(CountLines(ReadFile(run.Folder / "speaker.log")), 1);
      ExpectOnlyWholeFiles(run.Folder);
    }
  }
}

TEST(FaultsTest, AnInterruptIgnoredFromTheStartStaysIgnored) {
  // As under nohup, or for a job a script runs in the background.
  ScopedSignal ignored(SIGINT, SIG_IGN);
  testing::SteppingClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("vga"), {}, clock);
  host::KeyScriptError error;
  host::HeadlessFrontEnd frontEnd(host::ParseKeyScript("x Esc", error), nullptr);
  SignalAtWait host(frontEnd, SIGINT, 2, SignalAtWait::When::WhileWaiting);
  pc.SetHost(&host);
  frontEnd.Start(pc);
  host::RunResult result = host::RunProgramOn(pc);
  frontEnd.Finish(pc, result);
  EXPECT_EQ(result.Status, 0);
}

// The real program with only the given environment, its standard error to a file, and the
// signals at their defaults whatever this process has.
pid_t StartProgram(const std::vector<std::string>& environment, const fs::path& errors) {
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char program[] = BEELDORAMA_EXECUTABLE;
  char* argv[] = {program, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program, &files, &attributes, argv, envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return child;
}

bool AppearsInTime(const fs::path& file) {
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(2)))
    if (fs::exists(file)) return true;
  return false;
}

// The exit status; -1 for a death by signal.
int WaitForExit(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ThirtyRefusedDigits() {
  std::string keys = "x";
  for (int beep = 0; beep < 30; ++beep) keys += " 4";
  return keys + " Esc";
}

// The real program, stopped by another process while its end waits for thirty beeps (1.6 s).
TEST(FaultsTest, ASignalFromOutsideEndsTheProgramWhileItsBeepsPlay) {
  for (const auto& [signal, status] : {
           std::pair{SIGTERM, 143},
           std::pair{ SIGINT, 130}
  }) {
    SCOPED_TRACE(signal);
    const fs::path folder = testing::TemporaryFolder("snapshots-" + std::to_string(signal));
    const fs::path errors = testing::TemporaryFolder("stderr-" + std::to_string(signal)) / "stderr";
    const pid_t child =
        StartProgram({"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_ADAPTER=cga",
                      "BEELDORAMA_KEYS=" + ThirtyRefusedDigits(), "BEELDORAMA_SNAPSHOTS=" + folder.string()},
                     errors);
    ASSERT_GT(child, 0);
    // The list is on screen, so every digit has been read and the end is waiting for the beeps.
    EXPECT_TRUE(AppearsInTime(folder / "002.info"));
    kill(child, signal);
    EXPECT_EQ(WaitForExit(child), status);
    EXPECT_EQ(ReadFile(errors),
              std::string("beeldorama: gestopt door ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    EXPECT_LT(CountLines(ReadFile(folder / "speaker.log")), 30);
    ExpectOnlyWholeFiles(folder);
  }
}

// A window (SDL's dummy video) waits for events once its key script is used up: there each
// stage of a cycle is held for a signal to come.
TEST(FaultsTest, SignalsEndAWindowRunAtEveryStage) {
  const struct {
    const char* Name;
    std::string Keys;
    const char* Shown;  // the snapshot written when the stage waits
  } stages[] = {
      {                   "title",                    "", "001.info"},
      {                    "list",                   "x", "002.info"},
      {            "instructions",                "x F1", "003.info"},
      {             "colour test",                 "x 0", "003.info"},
      {           "graphics test",                 "x 1", "003.info"},
      {"the end's wait for beeps", ThirtyRefusedDigits(), "002.info"},
  };
  for (const auto& stage : stages) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(stage.Name) + ", " + strsignal(signal));
      const fs::path folder = testing::TemporaryFolder("window-" + std::to_string(signal));
      const pid_t child = StartProgram(
          {"SDL_VIDEODRIVER=dummy", "BEELDORAMA_SOUND=off", "BEELDORAMA_FRONTEND=window", "BEELDORAMA_ADAPTER=cga",
           "BEELDORAMA_KEYS=" + stage.Keys, "BEELDORAMA_SNAPSHOTS=" + folder.string()},
          folder.parent_path() / (folder.filename().string() + ".stderr"));
      ASSERT_GT(child, 0);
      EXPECT_TRUE(AppearsInTime(folder / stage.Shown));
      // Into the wait for events.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(child, signal);
      // The window ends every way out as Ctrl+C does.
      EXPECT_EQ(WaitForExit(child), 130);
      EXPECT_LT(CountLines(ReadFile(folder / "speaker.log")), 30);
      ExpectOnlyWholeFiles(folder);
    }
  }
}

}  // namespace
}  // namespace beeldorama
