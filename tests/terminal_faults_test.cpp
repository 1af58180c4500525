// The terminal front-end when the terminal or the process is treated roughly: a signal at every
// stage of a cycle, the terminal shrunk to nothing or closed while a screen waits, no audio
// device. The program runs on a pseudo-terminal that is its controlling terminal, as in a shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace beeldorama {
namespace {

using namespace std::chrono_literals;

// What the terminal front-end writes to give the terminal back: the main screen again.
constexpr std::string_view kMainScreenAgain = "\x1b[?1049l";

class TerminalRun {
public:
  explicit TerminalRun(std::vector<std::string> settings = {}) {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
      return;
    }
    tcgetattr(master_, &modesBefore_);
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "BEELDORAMA_FRONTEND=terminal"};
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // A session of its own with the terminal as its controlling terminal; signals at their defaults.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave, fd);
      close(slave);
      close(master_);
      for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) std::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      char* const arguments[] = {const_cast<char*>(BEELDORAMA_EXECUTABLE), nullptr};
      execve(BEELDORAMA_EXECUTABLE, arguments, envp.data());
      _exit(127);
    }
    close(slave);
  }
  ~TerminalRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Reads what the program writes until one of the texts comes after the last one found.
  bool WaitFor(std::initializer_list<std::string_view> texts) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      for (std::string_view text : texts) {
        const size_t found = output_.find(text, searched_);
        if (found != std::string::npos) {
          searched_ = found + text.size();
          return true;
        }
      }
      if (!ReadSome(50ms)) break;
    }
    ADD_FAILURE() << "not written: " << std::string(*texts.begin()).substr((*texts.begin())[0] == '\x1b' ? 1 : 0);
    return false;
  }
  bool WaitFor(std::string_view text) { return WaitFor({text}); }
  // A picture of a graphics screen, in block or sextant symbols.
  bool WaitForPicture() { return WaitFor({"\xe2\x96", "\xf0\x9f\xac"}); }

  void Type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void Signal(int signal) { kill(pid_, signal); }
  // The kernel tells the program with SIGWINCH, as a terminal window does when it is resized.
  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // As when the terminal window is closed: the program's side hangs up.
  void Close() {
    close(master_);
    master_ = -1;
  }

  // The exit status; 1000 and the signal for a death by signal, -1 while still running after ten
  // seconds. Reads on meanwhile so that the program never blocks on a full terminal.
  int ExitStatus() {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (master_ >= 0 && ReadSome(0ms)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
      if (master_ < 0 || !ReadSome(10ms)) std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

  // After the end: the main screen back after the program's last drawing, and the modes as before.
  void ExpectTerminalGivenBack() {
    const size_t back = output_.rfind(kMainScreenAgain);
    ASSERT_NE(back, std::string::npos) << "the alternate screen was never left";
    EXPECT_EQ(output_.find("\x1b[?1049h", back), std::string::npos) << "taken again after it was given back";
    termios modes{};
    ASSERT_EQ(tcgetattr(master_, &modes), 0);
    EXPECT_EQ(modes.c_lflag, modesBefore_.c_lflag);
    EXPECT_EQ(modes.c_iflag, modesBefore_.c_iflag);
    EXPECT_EQ(modes.c_oflag, modesBefore_.c_oflag);
  }

private:
  // False when the terminal has nothing more to give (the program has gone).
  bool ReadSome(std::chrono::milliseconds wait) {
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return wait.count() > 0;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios modesBefore_{};
  std::string output_;
  size_t searched_ = 0;
};

const std::vector<std::string> kQuiet = {"BEELDORAMA_SOUND=off"};

// Brings the run to a stage of the cycle and leaves it waiting there.
using Stage = void (*)(TerminalRun&);

void ToTitle(TerminalRun& run) { ASSERT_TRUE(run.WaitFor("willekeurige toets")); }
void ToList(TerminalRun& run) {
  ToTitle(run);
  run.Type("x");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
}
void ToInstructions(TerminalRun& run) {
  ToList(run);
  run.Type("\x1bOP");
  ASSERT_TRUE(run.WaitFor("INSTRUKTIES"));
}
void ToColourTest(TerminalRun& run) {
  ToList(run);
  run.Type("0");
  ASSERT_TRUE(run.WaitFor("voorgrondkleur"));
}
void ToGraphicsTest(TerminalRun& run) {
  ToList(run);
  run.Type("9");
  ASSERT_TRUE(run.WaitForPicture());
}
// On the VGA, 3 is refused with a beep of one tick: 28 of them queue some 1.5 s for the end to
// wait for. Fourteen at a time, as the keyboard buffer keeps fifteen keys.
void ToTheEndsWaitForBeeps(TerminalRun& run) {
  ToList(run);
  run.Type(std::string(14, '3'));
  std::this_thread::sleep_for(50ms);
  run.Type(std::string(14, '3') + "\x1b");
  std::this_thread::sleep_for(200ms);
}

struct StageCase {
  const char* Name;
  Stage Reach;
};

class SignalAtStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(SignalAtStageTest, EndsTheProgramWithTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    TerminalRun run(kQuiet);
    GetParam().Reach(run);
    // SIGINT as the terminal raises it for Ctrl+C.
    if (signal == SIGINT) run.Type("\x03");
    else run.Signal(signal);
    EXPECT_EQ(run.ExitStatus(), 128 + signal);
    run.ExpectTerminalGivenBack();
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, SignalAtStageTest,
                         ::testing::Values(StageCase{"Title", ToTitle}, StageCase{"List", ToList},
                                           StageCase{"Instructions", ToInstructions},
                                           StageCase{"ColourTest", ToColourTest},
                                           StageCase{"GraphicsTest", ToGraphicsTest},
                                           StageCase{"TheEndsWaitForBeeps", ToTheEndsWaitForBeeps}),
                         [](const ::testing::TestParamInfo<StageCase>& stage) { return std::string(stage.param.Name); });

TEST(TerminalFaults, AScreenWaitsThroughATerminalShrunkToNothingAndComesBack) {
  const struct {
    const char* Name;
    Stage Reach;
  } stages[] = {{"list", ToList}, {"graphics test", ToGraphicsTest}};
  for (const auto& stage : stages) {
    for (const auto& [columns, rows] : {std::pair{1, 1}, std::pair{0, 0}}) {
      SCOPED_TRACE(std::string(stage.Name) + " at " + std::to_string(columns) + " x " + std::to_string(rows));
      TerminalRun run(kQuiet);
      stage.Reach(run);
      run.Resize(columns, rows);
      std::this_thread::sleep_for(100ms);
      run.Resize(100, 30);
      if (stage.Reach == ToList) {
        ASSERT_TRUE(run.WaitFor("Omschrijving"));
      } else {
        ASSERT_TRUE(run.WaitForPicture());
        run.Type(" ");
        ASSERT_TRUE(run.WaitFor("Omschrijving"));
      }
      run.Type("\x1b");
      EXPECT_EQ(run.ExitStatus(), 0);
      run.ExpectTerminalGivenBack();
    }
  }
}

TEST(TerminalFaults, ATerminalClosedWhileAScreenWaitsEndsTheProgramAsAHangUp) {
  const struct {
    const char* Name;
    Stage Reach;
  } stages[] = {{"list", ToList}, {"instructions", ToInstructions}, {"graphics test", ToGraphicsTest}};
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.Name);
    TerminalRun run(kQuiet);
    stage.Reach(run);
    run.Close();
    EXPECT_EQ(run.ExitStatus(), 129);
  }
}

TEST(TerminalFaults, WithoutAnAudioDeviceTheRefusalBeepRingsTheBell) {
  TerminalRun run({"SDL_AUDIODRIVER=beeldorama-none"});
  ToList(run);
  run.Type("3");
  ASSERT_TRUE(run.WaitFor("\a"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
  run.ExpectTerminalGivenBack();
}

}  // namespace
}  // namespace beeldorama
