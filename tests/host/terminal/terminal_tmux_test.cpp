// The whole program in a terminal: runs in a detached tmux session of its own, typed at with
// send-keys and read with capture-pane. Checks the screens, the terminal given back after Esc,
// Ctrl+C and SIGTERM, a resize, the key script, and that a waiting program sleeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// Quoted for sh.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Standard output of a command that is given ten seconds at most.
std::string Run(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

// Every run of blanks as one, each line trimmed: the screen's texts without their layout.
std::string Collapsed(const std::string& screen) {
  std::string out, line;
  std::istringstream lines(screen);
  while (std::getline(lines, line)) {
    std::string collapsed;
    for (char c : line) {
      if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
      collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (!collapsed.empty()) out += collapsed + "\n";
  }
  return out;
}

// A tmux server of its own with one pane: a shell that notes the terminal's modes, runs the
// program, and notes its exit status and the modes again. Killed with its server at the end.
class TmuxRun {
public:
  // extra: more NAME=value settings for the program.
  explicit TmuxRun(const std::string& extra = "", const std::string& adapter = "vga", int columns = 100, int rows = 30)
      : folder_(testing::TemporaryFolder("tmux")) {
    if (Run("tmux -V").empty()) ADD_FAILURE() << "tmux is missing; tools/install-deps installs it";
    static int sessions = 0;
    tmux_ = "env -i PATH=/usr/bin:/bin HOME=" + Quoted(folder_.string()) + " SHELL=/bin/sh LANG=C.UTF-8 tmux -u -L " +
            "beeldorama-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions) + " -f /dev/null";
    const std::string program =
        "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=tmux-256color BEELDORAMA_FRONTEND=terminal "
        "BEELDORAMA_ADAPTER=" +
        adapter + " " + extra + " " + Quoted(BEELDORAMA_EXECUTABLE);
    // The program in a process group of its own in the foreground, as a shell with job control
    // starts it: only then does the terminal's Ctrl+Z (or SIGTSTP) stop it.
    const std::string foreground = "perl -MPOSIX -e 'setpgid(0, 0); tcsetpgrp(0, getpgrp()); exec @ARGV or die'";
    std::ofstream(folder_ / "program.sh")
        << "ulimit -c 0\necho $$ > pid\nexec " << foreground << " " << program << "\n";
    std::ofstream script(folder_ / "run.sh");
    script << "cd " << Quoted(folder_.string()) << "\n"
           << "stty -g > modes-before\n"
           << "echo VOOR\n"
           << "sh program.sh\n"
           << "echo $? > status.tmp && mv status.tmp status\n"
           << "perl -MPOSIX -e 'tcsetpgrp(0, getpgrp())'\n"
           << "stty -g > modes-after\n"
           << "echo NA\n"
           << "sleep 60\n";
    script.close();
    Run(tmux_ + " new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
        Quoted("sh " + Quoted((folder_ / "run.sh").string())));
    socket_ = Format("#{socket_path}");
    panePid_ = std::atoi(Format("#{pane_pid}").c_str());
  }
  // A process id may have been handed on since the program ended.
  static bool IsTheProgram(int pid) {
    std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
    std::string command;
    std::getline(commandLine, command, '\0');
    return command == BEELDORAMA_EXECUTABLE;
  }
  // The pane's shell waits on in a sleep and the program may still run; neither outlives the
  // test. tmux leaves its socket behind.
  ~TmuxRun() {
    if (panePid_ > 0) kill(-panePid_, SIGKILL);
    std::ifstream pidFile(folder_ / "pid");
    if (int programPid = 0; pidFile >> programPid && programPid > 0 && IsTheProgram(programPid))
      kill(programPid, SIGKILL);
    Run(tmux_ + " kill-server");
    std::error_code ignored;
    if (!socket_.empty()) fs::remove(socket_, ignored);
  }

  void Keys(const std::string& keys) { Run(tmux_ + " send-keys " + keys); }
  std::string Screen() { return Run(tmux_ + " capture-pane -p"); }
  std::string Format(const std::string& format) {
    std::string value = Run(tmux_ + " display-message -p " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void Resize(int columns, int rows) {
    Run(tmux_ + " resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // True once the screen, blanks collapsed, holds the text; false after ten seconds.
  bool WaitForText(const std::string& text) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (Collapsed(Screen()).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "not shown: " << text << "\nscreen:\n" << Screen();
    return false;
  }

  // The program's exit status, once it has ended; -1 after ten seconds.
  int ExitStatus() {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (fs::exists(folder_ / "status")) return std::stoi(ReadFile(folder_ / "status"));
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  int ProgramPid() {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      const std::string pid = ReadFile(folder_ / "pid");
      if (!pid.empty() && pid.back() == '\n') return std::stoi(pid);
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // After the program has ended: the shell's own screen back with nothing of the program's on
  // it (only what the shell says of its end), the cursor shown, the line wrapping on, the modes
  // as before.
  void ExpectTerminalGivenBack(const std::string& shellSays = "") {
    ASSERT_TRUE(WaitForText("NA\n"));
    EXPECT_EQ(Collapsed(Screen()), "VOOR\n" + shellSays + "NA\n");
    EXPECT_EQ(Format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
    EXPECT_EQ(ReadFile(folder_ / "modes-after"), ReadFile(folder_ / "modes-before"));
    EXPECT_FALSE(ReadFile(folder_ / "modes-after").empty());
  }

private:
  fs::path folder_;
  std::string tmux_;
  std::string socket_;
  pid_t panePid_ = -1;
};

const char kVgaList[] =
    "Nr Omschrijving J/N\n"
    "0. Tekst mode JA\n"
    "1. CGA grafisch kleur resolutie 320 x 200 punten JA\n"
    "2. CGA grafisch kleur resolutie 640 x 200 punten JA\n"
    "3. Hercules grafisch z/w resolutie 720 x 348 punten nee\n"
    "4. EGA grafisch kleur resolutie 320 x 200 punten JA\n"
    "5. EGA grafisch kleur resolutie 640 x 200 punten JA\n"
    "6. EGA grafisch kleur resolutie 640 x 350 punten JA\n"
    "7. EGA grafisch z/w resolutie 640 x 350 punten nee\n"
    "8. VGA/MCGA grafisch z/w resolutie 640 x 480 punten JA\n"
    "9. VGA grafisch kleur resolutie 640 x 480 punten JA\n";

bool ShowsAPicture(const std::string& screen) {
  // The block and sextant symbols live in U+2580-259F and U+1FB00-1FB3B.
  return screen.find("\xe2\x96") != std::string::npos || screen.find("\xf0\x9f\xac") != std::string::npos;
}

TEST(TerminalTmux, EveryScreenWithTheKeyboardAndTheTerminalBackAfterEsc) {
  TmuxRun run;
  ASSERT_TRUE(run.WaitForText("║ BEELDORAMA ║"));
  ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
  run.Keys("x");
  ASSERT_TRUE(run.WaitForText(kVgaList));
  run.Keys("F1");
  ASSERT_TRUE(run.WaitForText("INSTRUKTIES"));
  run.Keys("Escape");
  ASSERT_TRUE(run.WaitForText("Nr Omschrijving"));
  run.Keys("0");
  ASSERT_TRUE(run.WaitForText("Tekst mode voorgrondkleur 15 Tekst mode achtergrondkleur 15"));
  run.Keys("Enter");
  ASSERT_TRUE(run.WaitForText("Nr Omschrijving"));
  run.Keys("9");
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    if (ShowsAPicture(run.Screen()) && run.Screen().find("Omschrijving") == std::string::npos) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(ShowsAPicture(run.Screen())) << run.Screen();
  EXPECT_EQ(run.Screen().find("Omschrijving"), std::string::npos);
  run.Keys("Space");
  ASSERT_TRUE(run.WaitForText("[Esc] Einde programma"));
  run.Keys("Escape");
  EXPECT_EQ(run.ExitStatus(), 0);
  run.ExpectTerminalGivenBack();
}

TEST(TerminalTmux, AMonoAdapterShowsItsOwnList) {
  TmuxRun run("BEELDORAMA_KEYS=x", "hercules");
  ASSERT_TRUE(run.WaitForText("3. Hercules grafisch z/w resolutie 720 x 348 punten JA\n"));
  ASSERT_TRUE(run.WaitForText("0. Tekst mode JA\n1. CGA grafisch kleur resolutie 320 x 200 punten nee\n"));
  run.Keys("3");
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    if (ShowsAPicture(run.Screen())) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(ShowsAPicture(run.Screen())) << run.Screen();
}

// Each way out: a signal that ends the program through its normal end, Ctrl+C, and a crash,
// whose handler gives the terminal back and dies of the signal all the same.
TEST(TerminalTmux, SignalsEndTheProgramWithTheTerminalBack) {
  struct Case {
    int Signal;  // 0: Ctrl+C typed
    int Status;  // as the shell reports it: 128 and the signal for a death by signal
    const char* ShellSays;
  };
  for (const Case& test : {
           Case{SIGTERM,           143,                     ""},
           Case{ SIGHUP,           129,                     ""},
           Case{SIGQUIT,           131,                     ""},
           Case{      0,           130,                     ""},
           Case{SIGSEGV, 128 + SIGSEGV, "Segmentation fault\n"},
           Case{SIGABRT, 128 + SIGABRT,            "Aborted\n"}
  }) {
    SCOPED_TRACE(test.Signal == 0 ? std::string("Ctrl+C") : strsignal(test.Signal));
    TmuxRun run;
    ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
    const int pid = run.ProgramPid();
    ASSERT_GT(pid, 0);
    if (test.Signal == 0)
      run.Keys("C-c");
    else
      kill(pid, test.Signal);
    EXPECT_EQ(run.ExitStatus(), test.Status);
    run.ExpectTerminalGivenBack(test.ShellSays);
  }
}

char ProcessState(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  return name == std::string::npos ? '?' : stat[name + 2];
}

TEST(TerminalTmux, ASuspendedProgramGivesTheTerminalBackUntilItGoesOn) {
  TmuxRun run;
  ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
  const int pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  run.Keys("C-z");
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    if (ProcessState(pid) == 'T') break;
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(ProcessState(pid), 'T');
  EXPECT_EQ(run.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(Collapsed(run.Screen()), "VOOR\n");
  kill(pid, SIGCONT);
  ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
  EXPECT_EQ(run.Format("#{alternate_on} #{cursor_flag}"), "1 0");
  run.Keys("x");
  EXPECT_TRUE(run.WaitForText("Nr Omschrijving"));
}

TEST(TerminalTmux, ATooSmallTerminalGetsANoticeUntilItGrows) {
  TmuxRun run("", "vga", 60, 20);
  ASSERT_TRUE(run.WaitForText("De terminal is te klein: 80 x 25 tekens nodig, nu 60 x 20."));
  run.Resize(100, 30);
  ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
  EXPECT_EQ(run.Screen().find("klein"), std::string::npos);
}

TEST(TerminalTmux, TheKeyScriptComesFirstAndSnapshotsAreWritten) {
  const fs::path snapshots = testing::TemporaryFolder("snapshots");
  TmuxRun run("BEELDORAMA_KEYS='x F1' BEELDORAMA_SNAPSHOTS=" + Quoted(snapshots.string()));
  ASSERT_TRUE(run.WaitForText("INSTRUKTIES"));
  // Then the terminal's own keys.
  run.Keys("Escape");
  ASSERT_TRUE(run.WaitForText("Nr Omschrijving"));
  run.Keys("Escape");
  EXPECT_EQ(run.ExitStatus(), 0);
  EXPECT_NE(ReadFile(snapshots / "001.txt").find("BEELDORAMA"), std::string::npos);
  bool instructions = false;
  for (int number = 2; number < 10; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", number);
    instructions = instructions || ReadFile(snapshots / name).find("INSTRUKTIES") != std::string::npos;
  }
  EXPECT_TRUE(instructions);
}

// A program waiting for a key sleeps: over a second it uses next to no processor time.
TEST(TerminalTmux, AWaitingProgramSleeps) {
  TmuxRun run;
  ASSERT_TRUE(run.WaitForText("Druk op een willekeurige toets"));
  const int pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  auto cpuTicks = [pid] {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // After the name: state is field 3; user and system time are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index)
      if (index >= 14) ticks += std::stol(field);
    return ticks;
  };
  std::this_thread::sleep_for(200ms);
  const long before = cpuTicks();
  std::this_thread::sleep_for(1s);
  const long used = cpuTicks() - before;
  const double seconds = static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_LT(seconds, 0.03) << "processor time in one idle second";
  // Still alive and answering.
  run.Keys("x");
  EXPECT_TRUE(run.WaitForText("Nr Omschrijving"));
}

}  // namespace
}  // namespace beeldorama
