#include "host/VerdictCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/Application.h"
#include "host/verdict/RecordedRun.h"
#include "host/verdict/RunComparison.h"
#include "host/verdict/VerdictReport.h"
#include "pc/Adapters.h"

namespace beeldorama::host {
namespace {

namespace fs = std::filesystem;

constexpr int kAllGoodStatus = 0;
constexpr int kDifferencesStatus = 1;
constexpr int kNotARunStatus = 2;
constexpr const char* kUsage =
    "gebruik: beeldorama vergelijk MAP... [--adapter ADAPTER] [--toetsen SCRIPT] [--rapport BESTAND.html]";
constexpr const char* kExplained =
    "Vergelijkt elke run in de mappen (of de runs RUN001, RUN002, ... erin) met dezelfde toetsen op de\n"
    "nagebootste pc met de adapter die de run noemt, en zegt per scherm wat gelijk is en wat anders.\n"
    "Het rapport komt in vergelijking.html. Status 0: alles gelijk of onschuldig; 1: echte verschillen;\n"
    "2: een map is geen run.";
constexpr const char* kDefaultReport = "vergelijking.html";

// The settings a run was given that the reference run takes too.
constexpr const char* kReplayedSettings[] = {"HERC", "VGA", "CGASNOWCHK"};

// Standard error shut while the reference runs: its own end ("the script is used up") is no
// news to the user.
class QuietErrors {
public:
  QuietErrors() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
      dup2(nothing, STDERR_FILENO);
      close(nothing);
    }
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

private:
  int saved_;
};

// The emulated PC's run of the same keys and settings on the adapter, into a fresh folder.
std::optional<RecordedRun> Replay(const RecordedRun& real, const std::string& adapter, const std::string& keys,
                                  const fs::path& scratch, std::string& problem) {
  EnvironmentLookup environment = {
      { "BEELDORAMA_FRONTEND",       "headless"},
      {  "BEELDORAMA_ADAPTER",          adapter},
      {     "BEELDORAMA_KEYS",             keys},
      {"BEELDORAMA_SNAPSHOTS", scratch.string()},
  };
  for (const char* name : kReplayedSettings)
    if (real.Description.contains(name)) environment[name] = real.Described(name);
  int status = 0;
  {
    const QuietErrors quiet;
    status = RunApplication(environment);
  }
  // 3: the script used up, as a recorded run's often is.
  if (status != 0 && status != 3) {
    problem = real.Folder.string() + ": de referentie liep niet (status " + std::to_string(status) + ")";
    return std::nullopt;
  }
  const std::vector<fs::path> runs = RunFoldersIn(scratch);
  return ReadRecordedRun(runs.back(), problem);
}

// The card and the keys the user named, where the run's description does not say them (a run by a
// person, or one from before runs were described).
struct Named {
  std::string Adapter;
  std::string Keys;
};

// A run off the boot floppy has no description (its program has no room for one): the settings and
// keys it ran with are the floppy's BEELD.CFG, at its top or above a folder it names.
void TakeFloppySettings(RecordedRun& run) {
  const fs::path top = run.Folder.parent_path();
  std::ifstream file(top / "BEELD.CFG", std::ios::binary);
  if (!file) file.open(top.parent_path() / "BEELD.CFG", std::ios::binary);
  const auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
  };
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || equals == std::string::npos) continue;
    const std::string name = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
    if (name == "BEELDORAMA_KEYS")
      run.Description.emplace("keys", value);
    else if (name == "HERC" || name == "VGA" || name == "CGASNOWCHK")
      run.Description.emplace(name, value);
  }
}

JudgedRun JudgeFolder(const fs::path& folder, const Named& named, const fs::path& scratch) {
  JudgedRun judged;
  judged.Folder = folder;
  judged.Real = ReadRecordedRun(folder, judged.Problem);
  if (!judged.Real) return judged;
  if (judged.Real->Description.empty()) TakeFloppySettings(*judged.Real);
  std::string adapter = named.Adapter;
  if (adapter.empty()) adapter = judged.Real->Described("display");
  if (adapter.empty()) {
    judged.Problem =
        folder.string() + ": de run zegt niet welke beeldkaart er was (geen RUN.INI); noem de adapter met --adapter";
    return judged;
  }
  if (!pc::FindAdapter(adapter)) {
    judged.Problem = folder.string() + ": geen adapter die de nagebootste pc kent: " + adapter;
    return judged;
  }
  const std::string keys = named.Keys.empty() ? judged.Real->Described("keys") : named.Keys;
  if (keys.empty()) {
    judged.Problem =
        folder.string() + ": de run heeft geen toetsenscript (BEELDORAMA_KEYS); noem de getypte toetsen met --toetsen";
    return judged;
  }
  judged.Adapter = adapter;
  judged.Reference = Replay(*judged.Real, adapter, keys, scratch, judged.Problem);
  if (!judged.Reference) return judged;
  judged.Judgement = CompareRuns(*judged.Real, *judged.Reference);
  return judged;
}

}  // namespace

int RunVerdictCommand(int argc, char* argv[]) {
  std::vector<fs::path> folders;
  Named named;
  fs::path report = kDefaultReport;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--adapter" && i + 1 < argc) {
      named.Adapter = argv[++i];
    } else if (argument == "--toetsen" && i + 1 < argc) {
      named.Keys = argv[++i];
    } else if (argument == "--rapport" && i + 1 < argc) {
      report = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::printf("%s\n%s\n", kUsage, kExplained);
      return kAllGoodStatus;
    } else if (argument.starts_with("--")) {
      std::fprintf(stderr, "beeldorama vergelijk: onbekende optie %s\n%s\n", argv[i], kUsage);
      return kNotARunStatus;
    } else {
      folders.emplace_back(argv[i]);
    }
  }
  if (folders.empty()) {
    std::fprintf(stderr, "%s\n", kUsage);
    return kNotARunStatus;
  }

  char scratchName[] = "/tmp/beeldorama-vergelijk-XXXXXX";
  if (mkdtemp(scratchName) == nullptr) {
    std::fprintf(stderr, "beeldorama vergelijk: geen tijdelijke map te maken\n");
    return kNotARunStatus;
  }
  const fs::path scratch = scratchName;
  std::vector<JudgedRun> judged;
  int status = kAllGoodStatus;
  for (const fs::path& folder : folders)
    for (const fs::path& run : RunFoldersIn(folder)) {
      judged.push_back(JudgeFolder(run, named, scratch / std::to_string(judged.size())));
      const JudgedRun& last = judged.back();
      if (!last.Problem.empty()) {
        status = kNotARunStatus;
        std::printf("%s\n", last.Problem.c_str());
        continue;
      }
      if (!last.Judgement.AllGood() && status == kAllGoodStatus) status = kDifferencesStatus;
      std::printf("%s (referentie: %s)\n", run.string().c_str(), last.Adapter.c_str());
      for (const std::string& line : SummaryLines(last)) std::printf("  %s\n", line.c_str());
    }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);

  std::ofstream file(report, std::ios::binary | std::ios::trunc);
  file << HtmlReport(judged);
  file.close();
  if (file)
    std::printf("Rapport: %s\n", report.string().c_str());
  else
    std::fprintf(stderr, "beeldorama vergelijk: kan %s niet schrijven\n", report.string().c_str());
  return status;
}

}  // namespace beeldorama::host
