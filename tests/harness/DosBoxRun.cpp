/*
 * Runs DOS programs in DOSBox or DOSBox-X and collects their results through files on the mounted
 * drive. RunDosSession builds the drive, a batch file and a configuration whose autoexec calls
 * that batch once for each run; after the emulator ends it reads the numbered OUT and RC files
 * back. The emulator's own exit status is not used: a missing RC file is what tells that a run did
 * not end. RunFromFloppyImage is built on the same session, with a floppy image mounted as A:.
 */
#include "tests/harness/DosBoxRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace beeldorama::testing {
namespace {

// DOSBox has no %ERRORLEVEL%: a chain of "if errorlevel" from the highest status down finds it.
constexpr int kKnownStatuses[] = {131, 130, 129, 5, 4, 3, 2, 1, 0};

// The file DOSBox-X's autoexec writes last, and the time its runner may take to start and to bring
// the drive back.
constexpr const char* kEndMarker = "END.TXT";
constexpr int kRunnerGraceSeconds = 30;

std::filesystem::path RunnerPath() { return std::filesystem::path(BEELDORAMA_SOURCE_DIR) / "tests/dosboxx/run.mjs"; }

// A file that cannot be opened reads as an empty string, so a run that never started simply has no
// output.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace

std::string DosBoxXMissing() {
  const std::filesystem::path package = RunnerPath().parent_path() / "node_modules/emulators/package.json";
  if (std::filesystem::exists(package)) return {};
  return "DOSBox-X's npm package is not installed: tools/install-deps --tests installs it (" + package.string() + ")";
}

DosSession RunDosSession(const std::filesystem::path& folder, const std::vector<DosRun>& runs,
                         const DosSessionOptions& options) {
  DosSession session;
  const std::filesystem::path drive = folder / "drive";
  // Emptied first, so that OUT and RC files of an earlier session cannot pass for this one's.
  std::filesystem::remove_all(drive);
  std::filesystem::create_directories(drive);
  std::filesystem::copy_file(BEELDORAMA_DOS_PROGRAM, drive / "BEELD.COM");
  session.Drive = drive;
  if (options.PrepareDrive) options.PrepareDrive(drive);

  // The autoexec has little room: each run's status is found by a batch file of its own.
  std::ofstream batch(drive / "RUN.BAT");
  // %1 takes the output and %2 the status; %3 to %6 are the command with at most three arguments.
  // "LOADFIX -500 BEELD.COM" fills %3 to %5.
  batch << "@echo off\r\n%3 %4 %5 %6 > %1\r\n";
  // "if errorlevel" holds for its number and anything higher, so the order must go down: a status
  // of 7 passes over 131, 130 and 129 and stops at 5.
  for (int status : kKnownStatuses) batch << "if errorlevel " << status << " goto s" << status << "\r\n";
  for (int status : kKnownStatuses) batch << ":s" << status << "\r\necho " << status << " > %2\r\ngoto end\r\n";
  batch << ":end\r\n";
  batch.close();

  const bool dosBoxX = options.Peer == DosPeer::DosBoxX;
  std::ofstream conf(folder / "dosbox.conf");
  if (!dosBoxX) conf << "[sdl]\nusescancodes=false\n";
  conf << "[dosbox]\nmachine=" << options.Machine << "\nmemsize=4\n";
  conf << "[cpu]\ncore=normal\ncycles=" << options.Cycles << "\n[mixer]\nnosound=true\n[speaker]\npcspeaker=true\n";
  for (const std::string& line : options.Configuration) conf << line << "\n";
  // DOSBox-X's drive is a copy of the folder, made by the runner, in its own working folder.
  conf << "[autoexec]\nmount c \"" << (dosBoxX ? std::string(".") : drive.string()) << "\"\nc:\n";
  for (size_t i = 0; i < runs.size(); ++i) {
    for (const auto& [name, value] : runs[i].Environment) conf << "set " << name << "=" << value << "\n";
    for (const std::string& line : runs[i].Before) conf << line << "\n";
    conf << "call RUN.BAT OUT" << i << ".TXT RC" << i << ".TXT " << runs[i].Command << "\n";
    // Cleared again, so one run's variables do not reach the next. What the Before lines do, such
    // as a mount, does last for the rest of the session.
    for (const auto& [name, value] : runs[i].Environment) conf << "set " << name << "=\n";
  }
  // AFTERRC.TXT is written once the program has returned to the shell, so its presence shows that
  // the program did not hang.
  if (!options.Afterwards.empty()) conf << options.Afterwards << " > AFTER.TXT\necho done > AFTERRC.TXT\n";
  // DOSBox ends with its shell; DOSBox-X's runner ends when the last file is there and takes the
  // drive back first.
  conf << (dosBoxX ? std::string("echo done > ") + kEndMarker : std::string("exit")) << "\n";
  conf.close();

  session.Log = folder / "dosbox.log";
  // DOSBox-X's runner has its own limit, passed below. The outer one is 30 seconds longer, 150
  // against 120 by default, which leaves time to bring the drive back.
  const std::string timeout = "timeout " + std::to_string(options.TimeoutSeconds + (dosBoxX ? kRunnerGraceSeconds : 0));
  const std::string peer =
      dosBoxX ? timeout + " node \"" + RunnerPath().string() + "\" dosbox.conf drive " + kEndMarker + " " +
                    std::to_string(options.TimeoutSeconds)
              : "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + timeout + " dosbox -conf dosbox.conf -noconsole";
  const std::string command = "cd \"" + folder.string() + "\" && " + peer + " >dosbox.log 2>&1 </dev/null";
  (void)std::system(command.c_str());

  for (size_t i = 0; i < runs.size(); ++i) {
    DosRunResult result;
    const std::filesystem::path status = drive / ("RC" + std::to_string(i) + ".TXT");
    // Without the file Status stays -1, though Output may still hold what was written before the
    // run broke off.
    if (std::filesystem::exists(status)) result.Status = std::atoi(ReadWhole(status).c_str());
    result.Output = ReadWhole(drive / ("OUT" + std::to_string(i) + ".TXT"));
    session.Runs.push_back(result);
  }
  session.AfterwardsRan = std::filesystem::exists(drive / "AFTERRC.TXT");
  session.Afterwards = ReadWhole(drive / "AFTER.TXT");
  return session;
}

DosRun Scripted(const std::string& keys, const std::string& snapshots) {
  DosRun run;
  run.Environment.push_back({"BEELDORAMA_KEYS", keys});
  // Without a snapshot folder the variable is left unset, not set to an empty value.
  if (!snapshots.empty()) run.Environment.push_back({"BEELDORAMA_SNAPSHOTS", snapshots});
  return run;
}

// Without a line end find_first_of gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

FloppyUnderDos RunFromFloppyImage(const std::filesystem::path& folder, const std::filesystem::path& source,
                                  const std::string& keys) {
  FloppyUnderDos result;
  const std::string name = source.filename().string();
  DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS",     keys},
      {"BEELDORAMA_SNAPSHOTS", "A:\\SNAP"}
  };
  run.Before = {"imgmount a \"" + (folder / "drive" / name).string() + "\" -t floppy", "mkdir A:\\SNAP"};
  run.Command = "A:\\BEELD.COM";
  DosSessionOptions options;
  // The image is copied in this hook because RunDosSession empties the drive folder first; a copy
  // made earlier would be lost. The hook runs before RunDosSession returns, so its references to
  // result and name stay valid.
  options.PrepareDrive = [&](const std::filesystem::path& drive) {
    result.Image = drive / name;
    std::filesystem::copy_file(source, result.Image);
  };
  result.Session = RunDosSession(folder, {run}, options);
  return result;
}

}  // namespace beeldorama::testing
