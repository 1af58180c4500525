// The program on the far side of a pseudo-terminal that a test plays itself.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace beeldorama::testing {

// What the terminal front-end writes to give the terminal back: the main screen again.
inline constexpr std::string_view kMainScreenAgain = "\x1b[?1049l";

class PtyRun {
public:
  // With a controlling terminal, as in a shell, closing it hangs the program up; without one,
  // closing it is only the end of input. The settings go over TERM=xterm-256color and
  // BEELDORAMA_FRONTEND=terminal; a name on its own takes its variable away.
  explicit PtyRun(std::vector<std::string> settings = {}, bool controllingTerminal = true);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads what the program writes until one of the texts comes after the last one found; false,
  // with a test failure, after ten seconds.
  bool WaitFor(std::initializer_list<std::string_view> texts);
  bool WaitFor(std::string_view text) { return WaitFor({text}); }
  // A picture of a graphics screen, in block or sextant symbols.
  bool WaitForPicture() { return WaitFor({"\xe2\x96", "\xf0\x9f\xac"}); }

  // Reads for the given time, without a test failure: true when the text came after the last one found.
  bool WritesWithin(std::string_view text, std::chrono::milliseconds within);

  void Type(std::string_view bytes);
  void Signal(int signal);
  // The kernel tells the program with SIGWINCH, as a terminal window does when it is resized.
  void Resize(int columns, int rows);
  // As when the terminal window is closed.
  void Close();

  // The exit status; 1000 and the signal for a death by signal, -1 while still running after ten
  // seconds. Reads on meanwhile so that the program never blocks on a full terminal.
  int ExitStatus();
  // Whether the program has written the bytes so far.
  bool Wrote(std::string_view bytes) const { return output_.find(bytes) != std::string::npos; }
  const std::string& Output() const { return output_; }
  // After the end: the main screen back after the program's last drawing, and the modes as before.
  void ExpectTerminalGivenBack();

private:
  // False when the terminal has nothing more to give (the program has gone).
  bool ReadSome(std::chrono::milliseconds wait);

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios modesBefore_{};
  std::string output_;
  size_t searched_ = 0;
};

}  // namespace beeldorama::testing
