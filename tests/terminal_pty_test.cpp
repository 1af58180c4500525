// The terminal front-end against a terminal this test plays itself, on a pseudo-terminal: the
// answer to the device attributes choosing sixels, and the terminal going away. And the choice of
// front-end where there is no terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace beeldorama {
namespace {

using namespace std::chrono_literals;

// The program on the far side of a pseudo-terminal that is not its controlling terminal, so that
// closing it is the end of input and not a hang-up signal.
class PtyRun {
public:
  PtyRun() {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      dup2(slave, STDERR_FILENO);
      close(slave);
      close(master_);
      char* const arguments[] = {const_cast<char*>(BEELDORAMA_EXECUTABLE), nullptr};
      char* const environment[] = {const_cast<char*>("TERM=xterm-256color"), const_cast<char*>("LANG=C.UTF-8"),
                                   const_cast<char*>("BEELDORAMA_FRONTEND=terminal"), nullptr};
      execve(BEELDORAMA_EXECUTABLE, arguments, environment);
      _exit(127);
    }
    close(slave);
  }
  ~PtyRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads what the program writes until it holds the text; false after ten seconds.
  bool WaitForOutput(const std::string& text) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (output_.find(text, searchedUpTo_) != std::string::npos) {
        searchedUpTo_ = output_.find(text, searchedUpTo_) + text.size();
        return true;
      }
      pollfd watched{master_, POLLIN, 0};
      if (poll(&watched, 1, 50) > 0) {
        char buffer[65536];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0) break;
        output_.append(buffer, static_cast<size_t>(count));
      }
    }
    ADD_FAILURE() << "not written: " << text.substr(text[0] == '\x1b' ? 1 : 0);
    return false;
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void CloseTerminal() {
    close(master_);
    master_ = -1;
  }
  // The exit status, or -1 when the program is still running after ten seconds.
  int ExitStatus() {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
  size_t searchedUpTo_ = 0;
};

TEST(TerminalPty, AFourInTheDeviceAttributesGivesSixels) {
  PtyRun run;
  ASSERT_TRUE(run.WaitForOutput("\x1b[c"));
  run.Type("\x1b[?62;4;22c");
  ASSERT_TRUE(run.WaitForOutput("willekeurige toets"));
  run.Type("x");
  ASSERT_TRUE(run.WaitForOutput("Omschrijving"));
  run.Type("1");
  // A sixel picture: DCS, parameters, q.
  ASSERT_TRUE(run.WaitForOutput("\x1bP"));
  ASSERT_TRUE(run.WaitForOutput("q"));
  run.Type(" ");
  ASSERT_TRUE(run.WaitForOutput("Omschrijving"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
}

// A digit of a mode that does not work: the refusal beep, as the bell; the program goes on and
// ends once the tone has played.
TEST(TerminalPty, TheRefusalBeepRingsTheBell) {
  PtyRun run;
  ASSERT_TRUE(run.WaitForOutput("willekeurige toets"));
  run.Type("x");
  ASSERT_TRUE(run.WaitForOutput("Omschrijving"));
  run.Type("3");
  ASSERT_TRUE(run.WaitForOutput("\a"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
}

TEST(TerminalPty, TheEndOfInputEndsTheProgram) {
  PtyRun run;
  ASSERT_TRUE(run.WaitForOutput("willekeurige toets"));
  run.CloseTerminal();
  EXPECT_EQ(run.ExitStatus(), 129);
}

// The executable with its standard streams not on a terminal.
int RunWithoutTerminal(const std::string& settings, std::string& output) {
  const std::string command = "env -i " + settings + " " + BEELDORAMA_EXECUTABLE + " </dev/null 2>&1";
  std::FILE* pipe = popen(("timeout 10 " + command).c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalPty, WithoutATerminalThereIsNoDefaultFrontEnd) {
  std::string output;
  EXPECT_EQ(RunWithoutTerminal("", output), 2);
  EXPECT_NE(output.find("geen terminal"), std::string::npos) << output;
  EXPECT_NE(output.find("BEELDORAMA_FRONTEND=headless"), std::string::npos) << output;

  output.clear();
  EXPECT_EQ(RunWithoutTerminal("BEELDORAMA_FRONTEND=terminal", output), 2);
  EXPECT_NE(output.find("BEELDORAMA_FRONTEND=terminal: standaardinvoer en -uitvoer zijn geen terminal"),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace beeldorama
