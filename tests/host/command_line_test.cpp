// The command line of the real program: the help and the version, each option standing for its
// variable and winning over it, and the one Dutch line with status 2 for whatever it cannot use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

// Status stays -1 when the program could not be started or waited for, or was ended by a signal. A
// real exit status is 0 to 255, so the two cannot be confused.
struct ProgramRun {
  int Status = -1;
  std::string Output;
  std::string Errors;
};

// The program with these arguments and only these variables (and PATH), its output kept.
ProgramRun RunProgram(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
  const fs::path folder = testing::TemporaryFolder("program");
  // Files instead of pipes: the child can write any amount without blocking while this process
  // does nothing but wait for it.
  const std::string output = (folder / "stdout").string();
  const std::string errors = (folder / "stderr").string();
  // The argument and environment arrays only borrow the strings, which live in the parameters
  // until the call returns. Both must end in a null pointer. The casts are there because
  // posix_spawn takes pointers to non-const char.
  std::vector<char*> argv{const_cast<char*>(BEELDORAMA_EXECUTABLE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Added before any pointer is taken: growing the vector may move its strings, and pointers into
  // them would then dangle.
  environment.push_back("PATH=/usr/bin:/bin");
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With nothing on standard input, a read ends at once and cannot wait for the terminal the tests
  // run in.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  // The error comes back as the return value. Unlike posix_spawnp, this call does not search PATH
  // for the program.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  int status = 0;
  // After a failed start there is no child to wait for, and the short circuit skips waitpid: with
  // a pid of 0 it would wait for some other child of this process group. The output files are read
  // only after the child has ended, when they are complete.
  if (spawned != 0 || waitpid(child, &status, 0) != child) return run;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Output = testing::ReadFile(output);
  run.Errors = testing::ReadFile(errors);
  return run;
}

// Keyed by name, because a directory is listed in no particular order; two folders can then be
// compared with a plain ==.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = testing::ReadFile(entry.path());
  return files;
}

// The clock ticks a screen or a beep came at follow how quickly this computer ran the program (a
// busy or sanitized build is slower), not the settings: two runs are compared without them.
std::map<std::string, std::string> WithoutTicks(std::map<std::string, std::string> files) {
  for (auto& [name, text] : files) {
    std::string kept;
    for (const std::string& line : testing::Lines(text)) {
      // Lines starting with "ticks=" go from every file. In speaker.log the first word of each
      // remaining line goes too, so "12 x" becomes "x"; a line without a space stays whole, since
      // npos + 1 wraps round to 0.
      if (line.rfind("ticks=", 0) == 0) continue;
      kept += (name == "speaker.log" ? line.substr(line.find(' ') + 1) : line) + "\n";
    }
    text = kept;
  }
  return files;
}

// Takes the list of settings from the user's guide at run time, so a variable added to the guide's
// table without an option in the help fails here. Both spellings of the option go through all the
// checks.
TEST(CommandLineTest, HelpNamesEveryOptionAndVariableAndTheStatusesInShortLines) {
  for (const char* asked : {"--help", "-h"}) {
    const ProgramRun run = RunProgram({asked});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Errors, "");
    // rfind from position 0 can match only at 0, so this asks whether the output starts with the
    // text.
    EXPECT_EQ(run.Output.rfind("Gebruik: beeldorama [OPTIE...]\n", 0), 0u) << run.Output;
    // size() counts bytes, so a letter outside ASCII takes up more than one of the 79.
    for (const std::string& line : testing::Lines(run.Output)) EXPECT_LE(line.size(), 79u) << line;
    // Every setting of the user's guide has its option here, and no status goes unexplained.
    const std::string guide = testing::ReadFile(BEELDORAMA_SOURCE_DIR "/docs/using.md");
    // Its table rows that start with a variable's name: "| `NAME` |". Found without <regex>, whose
    // library code the sanitizer build's -O1 warns about.
    const std::string rowStart = "\n| `";
    int settings = 0;
    // The search text begins with a line break, so a backquoted name in running text or in a later
    // column does not count as a row.
    for (size_t at = guide.find(rowStart); at != std::string::npos; at = guide.find(rowStart, at + 1)) {
      const size_t nameAt = at + rowStart.size();
      const size_t nameEnd = guide.find("` |", nameAt);
      if (nameEnd == std::string::npos) continue;
      const std::string variable = guide.substr(nameAt, nameEnd - nameAt);
      // Rows whose first cell is something other than a variable, with lower-case letters, digits
      // or dashes in it, are passed over.
      if (variable.empty() || variable.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) continue;
      ++settings;
      // The brackets make it a match of the whole name: a longer variable that merely contains
      // this one does not do.
      EXPECT_NE(run.Output.find("(" + variable + ")"), std::string::npos) << variable;
      // 11 is the length of "BEELDORAMA_", which the options leave out: BEELDORAMA_ADAPTER gives
      // "--adapter=", while HERC has no prefix to lose and gives "--herc=".
      std::string option = "--" + variable.substr(variable.rfind("BEELDORAMA_", 0) == 0 ? 11 : 0) + "=";
      // BEELDORAMA_VIDEO_FAULTS is --video-faults.
      std::transform(option.begin(), option.end(), option.begin(),
                     [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
      EXPECT_NE(run.Output.find("  " + option), std::string::npos) << option;
    }
    // Without this floor, a guide whose table rows no longer match the search would leave the loop
    // with nothing to check, and the test would pass.
    EXPECT_GE(settings, 11);
    // The line break before and the space after keep 2 and 3 from being found inside another
    // number.
    for (const char* status : {"\n  0 ", "\n  2 ", "\n  3 ", "\n  129 ", "\n  130 "})
      EXPECT_NE(run.Output.find(status), std::string::npos) << status;
  }
}

TEST(CommandLineTest, VersionIsTheProjectsOne) {
  for (const char* asked : {"--version", "-V"}) {
    const ProgramRun run = RunProgram({asked});
    EXPECT_EQ(run.Status, 0);
    // Compared whole, so anything printed besides this one line fails.
    EXPECT_EQ(run.Output, "beeldorama " BEELDORAMA_PROJECT_VERSION "\n");
  }
}

// Each option does what its variable does, and wins when the variable says otherwise.
TEST(CommandLineTest, AnOptionStandsForItsVariableAndWinsOverIt) {
  // Each case is run twice, once with Options against the contrary variables in Overridden, once
  // with the variables in Same and no arguments; both runs must write the same files. An empty
  // Same compares the options with the default variables alone.
  struct Case {
    std::vector<std::string> Options;
    std::vector<std::string> Same;        // the variables that give the same run
    std::vector<std::string> Overridden;  // set beside the options, and beaten by them
  };
  // clang-format off
  const Case cases[] = {
      {{"--adapter=mda"},                    {"BEELDORAMA_ADAPTER=mda"},                         {"BEELDORAMA_ADAPTER=cga"}},
      {{"--adapter", "hercules", "--herc=N"}, {"BEELDORAMA_ADAPTER=hercules", "HERC=N"},         {"HERC=Y"}},
      {{"--vga=n"},                          {"VGA=n"},                                          {"VGA=Y"}},
      {{"--adapter=ega-mono", "--monitor=amber"}, {"BEELDORAMA_ADAPTER=ega-mono", "BEELDORAMA_MONITOR=amber"},
                                                                                                 {"BEELDORAMA_MONITOR=green"}},
      {{"--keys=a 3 a Esc"},                 {"BEELDORAMA_KEYS=a 3 a Esc"},                      {"BEELDORAMA_KEYS=Esc"}},
      {{"--frontend=headless"},              {},                                                 {"BEELDORAMA_FRONTEND=window"}},
      {{"--fonts=/usr/share/fonts/pc"},      {},                                                 {"BEELDORAMA_FONTS=/nowhere"}},
  };
  // clang-format on
  for (const Case& test : cases) {
    const std::string name = test.Options.front();
    // Fresh folders for each case, so both runs are numbered run001. The program makes "snap"
    // itself.
    const fs::path byOption = testing::TemporaryFolder("by-option") / "snap";
    const fs::path byVariable = testing::TemporaryFolder("by-variable") / "snap";
    std::vector<std::string> arguments = {"--frontend=headless", "--snapshots=" + byOption.string()};
    // These keys must equal the default BEELDORAMA_KEYS below, or the two runs would differ for a
    // reason that is not the option's. A case about keys brings its own.
    if (std::none_of(test.Options.begin(), test.Options.end(),
                     [](const std::string& o) { return o.find("--keys") == 0; }))
      arguments.push_back("--keys=a Esc");
    arguments.insert(arguments.end(), test.Options.begin(), test.Options.end());
    const ProgramRun option = RunProgram(arguments, test.Overridden);
    std::vector<std::string> variables = {"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_KEYS=a Esc",
                                          "BEELDORAMA_SNAPSHOTS=" + byVariable.string()};
    variables.insert(variables.end(), test.Same.begin(), test.Same.end());
    // The last of a name counts, as the program reads its environment: the case's own after the defaults.
    std::map<std::string, std::string> unique;
    // In the --keys case "a Esc" is stored first and "a 3 a Esc" replaces it, so the program gets
    // the name once.
    for (const std::string& variable : variables) unique[variable.substr(0, variable.find('='))] = variable;
    variables.clear();
    for (const auto& [variable, line] : unique) variables.push_back(line);
    const ProgramRun variable = RunProgram({}, variables);
    // Stops here on a failed run, because the folders read next may then not exist.
    ASSERT_EQ(option.Status, 0) << name << option.Errors;
    ASSERT_EQ(variable.Status, 0) << name << variable.Errors;
    // Each run in a folder of its own there.
    EXPECT_TRUE(FolderFiles(byOption / "run001").contains("002.txt")) << name;
    // The folders hold run.ini as well, so the settings recorded there must also come out alike,
    // whichever way they were given.
    EXPECT_EQ(WithoutTicks(FolderFiles(byOption / "run001")), WithoutTicks(FolderFiles(byVariable / "run001"))) << name;
  }
}

TEST(CommandLineTest, WhatItCannotUseIsOneDutchLineNamingItAndTheChoices) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Expected;
  };
  // Expected is how the line begins; more choices may follow it. The -x row shows that a bad
  // option is reported even with -h after it, and "--herc=" that an empty value differs from a
  // missing one. No folder can be made in /proc, not even by root.
  const Case cases[] = {
      {                                               {"--zz"},
       "beeldorama: onbekende optie --zz; kies uit: --adapter, --frontend, --keys, --snapshots, --monitor, "
       "--aspect, --sound, --volume, --flash, --symbols, --fonts, --memtest, --video-faults, --herc, --vga, --cgasnowchk, --help, --version"                                      },
      {                                           {"-x", "-h"},                                   "beeldorama: onbekende optie -x; kies uit: --adapter"},
      {                                                 {"/?"},                         "beeldorama: onverwacht argument /?; de opties beginnen met --"},
      {                                   {"--adapter=ega128"},
       "beeldorama: --adapter=ega128: onbekende beeldkaart; kies uit: mda, hercules, cga, ega, ega64, ega-mono, mcga, "
       "vga, "
       "vga-mono"                                                                                                                                      },
      {                                          {"--adapter"},                 "beeldorama: --adapter: geen waarde opgegeven; kies uit: mda, hercules"},
      {                                   {"--frontend=paper"},
       "beeldorama: --frontend=paper: onbekende weergave; kies uit: headless, zonder-scherm, terminal, window, "
       "venster"                                                                                                                                       },
      {                                     {"--monitor=blue"},
       "beeldorama: --monitor=blue: onbekende schermkleur; kies uit: white, wit, green, groen, amber"                                                  },
      {                                      {"--aspect=16:9"}, "beeldorama: --aspect=16:9: onbekende beeldverhouding; kies uit: 4:3, square, vierkant"},
      {                                       {"--sound=loud"},               "beeldorama: --sound=loud: onbekende waarde; kies uit: on, aan, off, uit"},
      {                                      {"--volume=luid"},                            "beeldorama: --volume=luid: geen getal van 0 tot en met 100"},
      {                                     {"--cgasnowchk=x"},                          "beeldorama: --cgasnowchk=x: onbekende waarde; kies uit: Y, N"},
      {                                            {"--herc="},                                 "beeldorama: --herc=: onbekende waarde; kies uit: Y, N"},
      {              {"--frontend=headless", "--keys=x Hyper"},                    "beeldorama: --keys: onbekende toets \"Hyper\"; kies uit: een teken"},
      {                {"--frontend=headless", "--snapshots="},                                          "beeldorama: --snapshots=: geen map opgegeven"},
      {{"--frontend=headless", "--snapshots=/proc/beeldorama"},
       "beeldorama: --snapshots=/proc/beeldorama: in de map kan niet worden geschreven"                                                                },
      {                                         {"--help=yes"},                                                  "beeldorama: --help neemt geen waarde"},
  };
  for (const Case& test : cases) {
    // These variables are usable and would end the program normally, so the status 2 comes from
    // the arguments.
    const ProgramRun run = RunProgram(test.Arguments, {"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_KEYS=Esc"});
    EXPECT_EQ(run.Status, 2) << test.Arguments.front();
    EXPECT_EQ(run.Output, "");
    // One line break in all, and the text at the very start: nothing is said before the message or
    // on a second line.
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_EQ(run.Errors.rfind(test.Expected, 0), 0u) << run.Errors;
  }
}

}  // namespace
}  // namespace beeldorama
