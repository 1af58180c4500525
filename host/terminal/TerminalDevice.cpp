#include "host/terminal/TerminalDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/files/ErrorReason.h"

namespace beeldorama::host {
namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

// The alternate screen (which also saves the cursor), no cursor, no wrap at the right edge.
constexpr std::string_view kTakeScreen = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr std::string_view kGiveBackScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// The progressive keyboard protocol: ask for its flags; push "disambiguate" on the stack of the
// screen in use, and pop it before that screen is left.
constexpr std::string_view kAskKeyboardFlags = "\x1b[?u";
constexpr std::string_view kPushDisambiguate = "\x1b[>1u";
constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";

// What the signal handlers see. Only one terminal is taken at a time.
struct HandlerState {
  termios Saved{};
  volatile sig_atomic_t Entered = 0;
  char Restore[256] = {};
  volatile sig_atomic_t RestoreLength = 0;
  int WakeRead = -1;
  int WakeWrite = -1;
  volatile sig_atomic_t Stop = 0;
  volatile sig_atomic_t Suspend = 0;
  volatile sig_atomic_t Resume = 0;
  volatile sig_atomic_t Resize = 0;
};
HandlerState handlerState;

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreTerminal() {
  if (!handlerState.Entered) return;
  WriteAll(kOutput, handlerState.Restore, static_cast<size_t>(handlerState.RestoreLength));
  tcsetattr(kInput, TCSANOW, &handlerState.Saved);
  handlerState.Entered = 0;
}

void Wake() {
  if (handlerState.WakeWrite < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(handlerState.WakeWrite, &byte, 1);
}

void OnStopSignal(int signal) {
  const int savedErrno = errno;
  // A second one while the first is still waiting to be seen: the program is not polling, so
  // it is ended here.
  if (handlerState.Stop != 0) {
    RestoreTerminal();
    _exit(128 + signal);
  }
  handlerState.Stop = signal;
  Wake();
  errno = savedErrno;
}

void OnNoticeSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGTSTP) handlerState.Suspend = 1;
  if (signal == SIGCONT) handlerState.Resume = 1;
  if (signal == SIGWINCH) handlerState.Resize = 1;
  Wake();
  errno = savedErrno;
}

// Installed with SA_RESETHAND and SA_NODEFER: raising the signal again ends the process the
// default way, core dump included.
void OnCrashSignal(int signal) {
  RestoreTerminal();
  raise(signal);
}

constexpr unsigned kCrashFlags = SA_RESETHAND | SA_NODEFER;
constexpr HandledSignal kHandledSignals[] = {
    {  SIGINT,   OnStopSignal,  SA_RESTART,  true},
    { SIGTERM,   OnStopSignal,  SA_RESTART, false},
    {  SIGHUP,   OnStopSignal,  SA_RESTART,  true},
    { SIGQUIT,   OnStopSignal,  SA_RESTART,  true},
    { SIGTSTP, OnNoticeSignal,  SA_RESTART,  true},
    { SIGCONT, OnNoticeSignal,  SA_RESTART, false},
    {SIGWINCH, OnNoticeSignal,  SA_RESTART, false},
    { SIGSEGV,  OnCrashSignal, kCrashFlags, false},
    {  SIGBUS,  OnCrashSignal, kCrashFlags, false},
    {  SIGFPE,  OnCrashSignal, kCrashFlags, false},
    {  SIGILL,  OnCrashSignal, kCrashFlags, false},
    { SIGABRT,  OnCrashSignal, kCrashFlags, false},
    { SIGTRAP,  OnCrashSignal, kCrashFlags, false},
    {  SIGSYS,  OnCrashSignal, kCrashFlags, false},
};

void SetRestoreBytes(std::string_view extra, bool progressiveKeys) {
  std::string bytes(extra);
  if (progressiveKeys) bytes += kPopKeyboardFlags;
  bytes += kGiveBackScreen;
  const size_t length = std::min(bytes.size(), sizeof handlerState.Restore);
  handlerState.RestoreLength = 0;
  std::memcpy(handlerState.Restore, bytes.data(), length);
  handlerState.RestoreLength = static_cast<sig_atomic_t>(length);
}

termios RawMode(termios mode) {
  // Keys arrive byte by byte, unechoed; Ctrl+C and Ctrl+Z still raise their signals.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  mode.c_cflag = (mode.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Takes the first answer ESC [ ? parameters `final` out of the bytes and returns its parameters.
std::optional<std::string> TakeAnswer(std::string& bytes, char final) {
  for (size_t start = bytes.find("\x1b[?"); start != std::string::npos; start = bytes.find("\x1b[?", start + 1)) {
    const size_t end = bytes.find_first_not_of("0123456789;", start + 3);
    if (end == std::string::npos || bytes[end] != final) continue;
    std::string parameters = bytes.substr(start + 3, end - start - 3);
    bytes.erase(start, end + 1 - start);
    return parameters;
  }
  return std::nullopt;
}

// Takes the answer to the cell size query, ESC [ 6 ; height ; width t, out of the bytes.
std::optional<std::pair<int, int>> TakeCellSize(std::string& bytes) {
  constexpr std::string_view kStart = "\x1b[6;";
  for (size_t start = bytes.find(kStart); start != std::string::npos; start = bytes.find(kStart, start + 1)) {
    int height = 0, width = 0;
    const char* const end = bytes.data() + bytes.size();
    const auto [afterHeight, heightFault] = std::from_chars(bytes.data() + start + kStart.size(), end, height);
    if (heightFault != std::errc() || afterHeight == end || *afterHeight != ';') continue;
    const auto [afterWidth, widthFault] = std::from_chars(afterHeight + 1, end, width);
    if (widthFault != std::errc() || afterWidth == end || *afterWidth != 't') continue;
    bytes.erase(start, static_cast<size_t>(afterWidth + 1 - (bytes.data() + start)));
    if (height > 0 && width > 0) return std::pair(width, height);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::Open(std::string& error) {
  if (!isatty(kInput) || !isatty(kOutput)) {
    error = "standaardinvoer en -uitvoer zijn geen terminal";
    return nullptr;
  }
  if (tcgetattr(kInput, &handlerState.Saved) != 0) {
    error = std::string("de terminal geeft zijn instellingen niet (") + ErrorReason(errno) + ")";
    return nullptr;
  }
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("geen pijp voor signalen (") + ErrorReason(errno) + ")";
    return nullptr;
  }
  handlerState.WakeRead = wake[0];
  handlerState.WakeWrite = wake[1];
  SetRestoreBytes({}, false);
  return std::unique_ptr<TerminalDevice>(new TerminalDevice());
}

TerminalDevice::~TerminalDevice() {
  Leave();
  RemoveHandlers();
  close(handlerState.WakeRead);
  close(handlerState.WakeWrite);
  handlerState.WakeRead = handlerState.WakeWrite = -1;
}

void TerminalDevice::InstallHandlers() {
  if (!handlers_) handlers_.emplace(kHandledSignals);
}

void TerminalDevice::RemoveHandlers() { handlers_.reset(); }

void TerminalDevice::Enter() {
  InstallHandlers();
  const termios raw = RawMode(handlerState.Saved);
  tcsetattr(kInput, TCSANOW, &raw);
  handlerState.Entered = 1;
  entered_ = true;
  Write(kTakeScreen);
  if (progressiveKeys_) Write(kPushDisambiguate);
}

void TerminalDevice::Leave() {
  if (!entered_) return;
  RestoreTerminal();
  entered_ = false;
}

void TerminalDevice::SetExtraRestore(std::string_view bytes) {
  extraRestore_ = bytes;
  UpdateRestore();
}

void TerminalDevice::UpdateRestore() { SetRestoreBytes(extraRestore_, progressiveKeys_); }

void TerminalDevice::UseProgressiveKeys() {
  if (progressiveKeys_) return;
  progressiveKeys_ = true;
  // The restore knows of the push before it is made: a signal in between pops an empty stack,
  // which the terminal ignores.
  UpdateRestore();
  Write(kPushDisambiguate);
}

TerminalSize TerminalDevice::Size() const {
  winsize size{};
  if (ioctl(kOutput, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  // Where the kernel has no pixel size (over many a link), the cells' size as the terminal said it.
  if ((size.ws_xpixel == 0 || size.ws_ypixel == 0) && cellPixels_)
    return {size.ws_col, size.ws_row, size.ws_col * cellPixels_->first, size.ws_row * cellPixels_->second};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

std::optional<std::string> TerminalDevice::PrimaryAttributes(pc::Nanoseconds timeout, std::string& typed) {
  // The cell size in pixels too (CSI 16 t), which terminals that draw pictures answer, so that a
  // picture fills the cells it is placed in.
  if (!Write(std::string(kAskKeyboardFlags) + "\x1b[16t\x1b[c")) return std::nullopt;
  pc::SteadyClock timer;
  std::string bytes;
  while (true) {
    // The keyboard's answer, if any, comes before the attributes'.
    if (TakeAnswer(bytes, 'u')) progressiveKeysAnswered_ = true;
    if (const auto cell = TakeCellSize(bytes)) cellPixels_ = cell;
    if (std::optional<std::string> parameters = TakeAnswer(bytes, 'c')) {
      typed += bytes;
      return parameters;
    }
    const pc::Nanoseconds left = timeout - timer.Now();
    if (left <= pc::Nanoseconds(0)) break;
    Wait(left);
    if (!ReadAvailable(bytes)) break;
  }
  typed += bytes;
  return std::nullopt;
}

void TerminalDevice::Wait(std::optional<pc::Nanoseconds> timeout) {
  pollfd watched[2] = {
      {               kInput, POLLIN, 0},
      {handlerState.WakeRead, POLLIN, 0}
  };
  timespec limit{};
  if (timeout) {
    const long long nanoseconds = std::max<long long>(timeout->count(), 0);
    limit.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    limit.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  }
  ppoll(watched, 2, timeout ? &limit : nullptr, nullptr);
  if (watched[1].revents & POLLIN) {
    char drained[64];
    while (read(handlerState.WakeRead, drained, sizeof drained) > 0) {
    }
  }
}

bool TerminalDevice::ReadAvailable(std::string& bytes) {
  while (true) {
    pollfd watched{kInput, POLLIN, 0};
    const int ready = poll(&watched, 1, 0);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) return true;
    if ((watched.revents & POLLIN) == 0) return false;  // hung up, or an error
    char buffer[4096];
    const ssize_t count = read(kInput, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) return false;
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

bool TerminalDevice::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(kOutput, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd watched{kOutput, POLLOUT, 0};
        poll(&watched, 1, 100);
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

TerminalSignals TerminalDevice::TakeSignals() {
  TerminalSignals signals;
  signals.Stop = handlerState.Stop;
  signals.Suspend = handlerState.Suspend != 0;
  signals.Resume = handlerState.Resume != 0;
  signals.Resize = handlerState.Resize != 0;
  handlerState.Suspend = 0;
  handlerState.Resume = 0;
  handlerState.Resize = 0;
  // Stop stays set: a second stop signal then ends the process at once.
  return signals;
}

void TerminalDevice::Suspend() {
  Leave();
  struct sigaction stopAction {};
  stopAction.sa_handler = SIG_DFL;
  sigemptyset(&stopAction.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopAction, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  Enter();
}

}  // namespace beeldorama::host
