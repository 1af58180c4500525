/*
 * Builds emulated PCs for tests and runs the program on them in three ways. RunProgramWithKeys
 * drives a PC the caller made and writes no snapshots. RunIntoFolder makes its own PC, writes
 * snapshots and can act in the middle of the run. RunHeadless goes through the whole application,
 * steered only by environment settings, and leaves its files in a fresh TemporaryFolder for
 * HeadlessRun to read. The PCs built here share the one font set from TestFonts.
 */
#include "tests/harness/TestMachine.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "host/Application.h"
#include "host/Session.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/screen/FontLoader.h"
#include "host/script/Snapshots.h"

namespace beeldorama::testing {

// Loads the fonts on the first call and returns the same set for the rest of the process, so a PC
// can hold a pointer to it. If loading fails, the failure lands on the test that asked first, and
// later callers get the same empty set.
const pc::FontSet& TestFonts() {
  static const pc::FontSet fonts = [] {
    std::string error;
    auto loaded = host::LoadAdapterFonts(error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded.value_or(pc::FontSet{});
  }();
  return fonts;
}

// The name must be one that FindAdapter knows, since the result is dereferenced at once.
TestPc::TestPc(std::string_view adapter, pc::EnvironmentMap environment)
    : TestPc(*pc::FindAdapter(adapter), std::move(environment)) {}

TestPc::TestPc(const pc::AdapterModel& adapter, pc::EnvironmentMap environment)
    : Pc(adapter, std::move(environment), Clock, &TestFonts()) {}

// Pc belongs to the base class, so it is complete before Platform is built on it.
TestPlatform::TestPlatform(std::string_view adapter, pc::EnvironmentMap environment)
    : TestPc(adapter, std::move(environment)), Services(std::make_unique<Platform>(Pc)) {}

TestPlatform::TestPlatform(const pc::AdapterModel& adapter, pc::EnvironmentMap environment)
    : TestPc(adapter, std::move(environment)), Services(std::make_unique<Platform>(Pc)) {}

std::vector<std::string> ScreenText(const pc::EmulatedPc& pc) {
  std::istringstream lines(host::SnapshotText(pc));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

std::vector<std::string> ScreenAttributes(const pc::EmulatedPc& pc) {
  std::istringstream lines(host::SnapshotAttributes(pc));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// Needs a running test, whose suite and name go into the path. A second call with the same name in
// one test empties the folder the first call gave.
std::filesystem::path TemporaryFolder(std::string_view name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // One tree for each build, so that checkouts testing on one machine at once keep apart.
  char build[16];
  // The low 32 bits of the hash make eight hex digits, which fit the buffer with their end mark.
  std::snprintf(build, sizeof build, "%08zx", std::hash<std::string_view>{}(BEELDORAMA_EXECUTABLE)&0xFFFFFFFFu);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("beeldorama-tests-" + std::string(build)) /
                                 (std::string(test->test_suite_name()) + "." + test->name() + "." + std::string(name));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A missing file reads as an empty string, the same as an empty one; Has tells them apart.
std::string HeadlessRun::Read(std::string_view file) const {
  std::ifstream stream(Folder / file, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

bool HeadlessRun::Has(std::string_view file) const { return std::filesystem::exists(Folder / file); }

int HeadlessRun::SnapshotCount() const {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    if (entry.path().extension() == ".info") ++count;
  return count;
}

ProgramRun RunProgramWithKeys(pc::EmulatedPc& pc, std::string_view keys) {
  host::KeyScriptError error;
  auto script = host::ParseKeyScript(keys, error);
  EXPECT_TRUE(script.has_value()) << error.Token;
  host::HeadlessFrontEnd frontEnd(script, nullptr);
  pc.SetHost(&frontEnd);
  const host::RunResult result = host::RunProgramOn(pc);
  // The front-end is local to this function, so the PC must let go of it before the return.
  pc.SetHost(nullptr);
  return {result.Status, result.Message};
}

namespace {

// The front-end of a headless run, with an action while the program waits for key group `at`.
class ActionAtWait final : public pc::PcHost {
public:
  ActionAtWait(host::HeadlessFrontEnd& inner, int at, const std::function<void()>& action)
      : inner_(inner), at_(at), action_(action) {}
  void KeyboardEmpty(pc::EmulatedPc& pc) override {
    // Waits count from 1, so at = 1 acts during the first wait, before the inner front-end answers
    // it. A value of 0 never matches here; RunIntoFolder handles it.
    if (++waits_ == at_) action_();
    inner_.KeyboardEmpty(pc);
  }
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override { inner_.SpeakerChanged(pc, event); }

private:
  host::HeadlessFrontEnd& inner_;
  int at_;
  const std::function<void()>& action_;
  int waits_ = 0;
};

}  // namespace

FolderRun RunIntoFolder(const std::filesystem::path& folder, std::string_view keys, int at,
                        const std::function<void()>& action) {
  // Acts before the writer opens the folder, so the action can change what Open will find.
  if (at == 0) action();
  std::string error;
  auto snapshots = host::SnapshotWriter::Open(folder.string(), error);
  // Without a writer the program is not started, and both results carry status 2 with the reason.
  if (!snapshots)
    return {
        {2, error},
        {2, error}
    };
  host::KeyScriptError scriptError;
  host::HeadlessFrontEnd frontEnd(host::ParseKeyScript(keys, scriptError), snapshots.get());
  ActionAtWait host(frontEnd, at, action);
  SteppingClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("cga"), {}, clock, &TestFonts());
  pc.SetHost(&host);
  const host::RunResult first = host::RunProgramOn(pc);
  // Finish gets a copy, so first keeps the result as the program gave it, and a test can compare
  // the two.
  host::RunResult result = first;
  frontEnd.Finish(pc, result);
  return {first, result};
}

HeadlessRun RunHeadless(std::string_view adapter, std::string_view keys, host::EnvironmentLookup extra) {
  // Named after the adapter, as in "cga-run", so a second run of the same adapter in one test
  // replaces the files of the first.
  const std::filesystem::path folder = TemporaryFolder(std::string(adapter) + "-run");
  host::EnvironmentLookup environment = std::move(extra);
  // Set after the caller's extras are taken over, so these four settings win over extras of the
  // same name.
  environment["BEELDORAMA_FRONTEND"] = "headless";
  environment["BEELDORAMA_ADAPTER"] = std::string(adapter);
  environment["BEELDORAMA_KEYS"] = std::string(keys);
  environment["BEELDORAMA_SNAPSHOTS"] = folder.string();
  return {host::RunApplication(environment), folder};
}

}  // namespace beeldorama::testing
