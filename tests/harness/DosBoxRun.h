// BEELD.COM in a DOSBox, headless: one session that runs the program once or more, each time with
// its own DOS environment, and reports each run's exit status and output. Two peers go through it:
// Debian's DOSBox 0.74 and DOSBox-X (the WebAssembly build from npm, under Node.js), which has the
// MDA, MCGA and SVGA machines that DOSBox lacks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace beeldorama::testing {

struct DosRun {
  std::vector<std::pair<std::string, std::string>> Environment;
  // Lines run before the program (after the environment is set), in DOS's shell.
  std::vector<std::string> Before;
  // How the program is started: BEELD.COM, or through another program (LOADFIX -500 BEELD.COM).
  std::string Command = "BEELD.COM";
};

struct DosRunResult {
  int Status = -1;     // -1: the run never ended (DOSBox timed out or the session broke)
  std::string Output;  // what the program wrote to standard output
};

struct DosSession {
  std::vector<DosRunResult> Runs;
  bool AfterwardsRan = false;   // the program run after the last one ended normally
  std::string Afterwards;       // its output
  std::filesystem::path Drive;  // the folder mounted as C:
  std::filesystem::path Log;    // the peer's own messages
};

// Qemu: the boot floppy's runs only, for the known differences; RunDosSession takes the other two.
enum class DosPeer { DosBox, DosBoxX, Qemu };

struct DosSessionOptions {
  DosPeer Peer = DosPeer::DosBox;
  std::string Machine = "vgaonly";  // the peer's own machine name
  std::string Cycles = "max";
  int TimeoutSeconds = 120;
  // A DOS program run after the last run (an ordinary one, which needs a working timer).
  std::string Afterwards;
  // Extra lines for the configuration file.
  std::vector<std::string> Configuration;
  // Called with the folder that becomes C: once BEELD.COM is there, before DOSBox starts.
  std::function<void(const std::filesystem::path&)> PrepareDrive;
};

// Runs the session in a fresh folder below the given one; BEELD.COM is copied there. DOSBox-X's
// drive comes back into the same folder once the session has ended.
DosSession RunDosSession(const std::filesystem::path& folder, const std::vector<DosRun>& runs,
                         const DosSessionOptions& options = {});

// Why DOSBox-X cannot run here (its npm package is not installed), or empty.
std::string DosBoxXMissing();

// The statuses the session tells apart: 0 to 5, 129 to 131; 5 stands for any other.
inline constexpr int kOtherStatus = 5;

// A run with a key script, and a snapshot folder where one is named.
DosRun Scripted(const std::string& keys, const std::string& snapshots = "");
// The first line of a run's output.
std::string FirstLine(const std::string& text);

// BEELD.COM run by DOS from a copy of a floppy image mounted as A:, with the key script given and
// its snapshots going into A:\SNAP on the floppy; Image is that copy, to be read back.
struct FloppyUnderDos {
  DosSession Session;
  std::filesystem::path Image;
};
FloppyUnderDos RunFromFloppyImage(const std::filesystem::path& folder, const std::filesystem::path& source,
                                  const std::string& keys);

}  // namespace beeldorama::testing
