/*
 * Starts the program on the slave side of a new pseudo-terminal and keeps the master side, where
 * the test types, resizes and reads. ReadSome gathers the output in one growing string. WaitFor
 * moves a mark through it, so successive waits match texts in order, while WritesWithin searches
 * from the mark and leaves it in place. ExitStatus reaps the program and drains its last output,
 * so it belongs before ExpectTerminalGivenBack.
 */
#include "tests/harness/PtyRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <thread>

namespace beeldorama::testing {

using namespace std::chrono_literals;

PtyRun::PtyRun(std::vector<std::string> settings, bool controllingTerminal) {
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 30;
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  // Taken before the fork, so the program cannot have changed the modes yet.
  tcgetattr(master_, &modesBefore_);
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "BEELDORAMA_FRONTEND=terminal"};
  for (const std::string& setting : settings) {
    // "TERM=vt100" first removes the default TERM entry and is then added; a plain "TERM" equals
    // its own name, so it only removes.
    const std::string name = setting.substr(0, setting.find('='));
    std::erase_if(environment, [&](const std::string& entry) { return entry.substr(0, entry.find('=')) == name; });
    if (setting != name) environment.push_back(setting);
  }
  std::vector<char*> envp;
  // These pointers reach into the strings of environment, which must not change from here on.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // A session of its own; signals at their defaults.
    setsid();
    // Only a session leader without a terminal can take one, hence the setsid before it.
    if (controllingTerminal) ioctl(slave, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave, fd);
    close(slave);
    // If the program kept a copy of the master, closing the test's end would not hang the terminal
    // up.
    close(master_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    // A signal mask survives execve, so signals blocked in the test would stay blocked in the
    // program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const arguments[] = {const_cast<char*>(BEELDORAMA_EXECUTABLE), nullptr};
    execve(BEELDORAMA_EXECUTABLE, arguments, envp.data());
    // Leaves without running the test process's exit handlers or flushing its buffers a second
    // time.
    _exit(127);
  }
  // With this copy closed, reads on the master fail once the program has gone, which is how
  // ReadSome notices.
  close(slave);
}

PtyRun::~PtyRun() {
  // Once reaped, the process number may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRun::WaitFor(std::initializer_list<std::string_view> texts) {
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
  // Drops a leading escape so that the message does not act on the terminal showing it.
  ADD_FAILURE() << "not written: " << std::string(*texts.begin()).substr((*texts.begin())[0] == '\x1b' ? 1 : 0);
  return false;
}

bool PtyRun::WritesWithin(std::string_view text, std::chrono::milliseconds within) {
  for (auto end = std::chrono::steady_clock::now() + within; std::chrono::steady_clock::now() < end;)
    if (!ReadSome(10ms)) break;
  return output_.find(text, searched_) != std::string::npos;
}

void PtyRun::Type(std::string_view bytes) {
  ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

void PtyRun::Signal(int signal) { kill(pid_, signal); }

void PtyRun::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRun::Close() {
  close(master_);
  master_ = -1;
}

int PtyRun::ExitStatus() {
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      while (master_ >= 0 && ReadSome(0ms)) {
      }
      // Death by SIGKILL, 9, gives 1009, clear of the exit statuses 0 to 255.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    // A failed read returns at once; the sleep keeps this loop from spinning.
    if (master_ < 0 || !ReadSome(10ms)) std::this_thread::sleep_for(10ms);
  }
  return -1;
}

void PtyRun::ExpectTerminalGivenBack() {
  const size_t back = output_.rfind(kMainScreenAgain);
  ASSERT_NE(back, std::string::npos) << "the alternate screen was never left";
  EXPECT_EQ(output_.find("\x1b[?1049h", back), std::string::npos) << "taken again after it was given back";
  termios modes{};
  ASSERT_EQ(tcgetattr(master_, &modes), 0);
  EXPECT_EQ(modes.c_lflag, modesBefore_.c_lflag);
  EXPECT_EQ(modes.c_iflag, modesBefore_.c_iflag);
  EXPECT_EQ(modes.c_oflag, modesBefore_.c_oflag);
}

bool PtyRun::ReadSome(std::chrono::milliseconds wait) {
  pollfd watched{master_, POLLIN, 0};
  // A quiet spell counts as success when there was a wait, so callers keep trying; at 0ms it gives
  // false, which ends the drain in ExitStatus.
  if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return wait.count() > 0;
  char buffer[65536];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  output_.append(buffer, static_cast<size_t>(count));
  return true;
}

}  // namespace beeldorama::testing
