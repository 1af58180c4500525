// The floor of a terminal frame: a trivial raw-mode program that redraws a full screen of
// coloured sextant symbols, in one write, for each key it reads. Ends on 'q'.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

int main() {
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  winsize size{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
  std::string frame;
  for (char key = 0; read(STDIN_FILENO, &key, 1) == 1 && key != 'q';) {
    frame = "\x1b[H";
    for (int row = 0; row < size.ws_row; ++row)
      for (int column = 0; column < size.ws_col; ++column) {
        const int shade = (row * 7 + column * 3 + key) % 256;
        frame += "\x1b[38;2;" + std::to_string(shade) + ";0;0;48;2;0;" + std::to_string(255 - shade) + ";0m";
        frame += "\xf0\x9f\xac\x80";  // U+1FB00, the first sextant
      }
    frame += "\x1b[0m";
    for (size_t written = 0; written < frame.size();) {
      const ssize_t count = write(STDOUT_FILENO, frame.data() + written, frame.size() - written);
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
