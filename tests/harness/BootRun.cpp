/*
 * Boots a copy of a floppy image, or a CD image, in an emulator and reports how far it got.
 * RunBoot prepares the copy and then branches on the peer: the DOSBox and DOSBox-X branches write
 * a configuration, run the emulator to its end and judge by its status and traces. The QEMU path
 * runs the emulator on a second thread while the calling thread polls the text screen and types
 * keys through a monitor socket, with a third thread emptying that socket. The FAT helpers at the
 * end work straight on an image file's bytes, without an emulator or mtools.
 */
#include "tests/harness/BootRun.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace beeldorama::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr auto kScreenPoll = std::chrono::milliseconds(200);
// The lines after which only a person's key goes on: the boot sector's two (dos/boot/BootSector.S)
// and the program's ending from a floppy or a CD (dos/boot/BootServices.cpp).
const char* const kKeyWaits[] = {
    "beeldorama: deze pc heeft geen 386 of nieuwer; een toets start hem opnieuw",
    "beeldorama: de diskette is niet te lezen; een toets start de pc opnieuw",
    "De diskette mag eruit. Bij de volgende toets start de pc opnieuw.",
    "Er is niets opgeslagen (een cd). Bij de volgende toets start de pc opnieuw.",
};

std::string Quoted(const fs::path& path) { return std::string("'") + path.string() + "'"; }

// Turns a dump of text memory into 25 rows. A cell is two bytes, character first, and the
// attribute is skipped: row 1, column 0 is read from byte (1 * 80 + 0) * 2 = 160.
std::vector<std::string> ReadTextScreen(const fs::path& dump) {
  std::ifstream stream(dump, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::vector<std::string> rows;
  // A dump that is missing or still being written has fewer than 4000 bytes and gives no rows;
  // Shows then finds nothing and the caller polls again.
  if (bytes.size() < kTextColumns * kTextRows * 2) return rows;
  for (int row = 0; row < kTextRows; ++row) {
    std::string text;
    for (int column = 0; column < kTextColumns; ++column) {
      const unsigned char c = static_cast<unsigned char>(bytes[(row * kTextColumns + column) * 2]);
      // A blank stands in for any byte outside printable ASCII, so a row keeps its 80 characters;
      // ScreenRows counts on that width to cut a joined screen up again.
      text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
    }
    rows.push_back(text);
  }
  return rows;
}

// The text must lie within one row: a text that wraps onto the next row is not found.
bool Shows(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// A line that waits for a person's key, unless a step waits for that line (or a part of it).
bool ShowsKeyWait(const std::vector<std::string>& rows, const std::vector<std::string>& awaited) {
  for (const std::string line : kKeyWaits) {
    bool stepWaits = false;
    // The step's text may be a part of the line, not the other way round. An empty text is found
    // in every line, so a step with one switches this check off.
    for (const std::string& text : awaited) stepWaits = stepWaits || line.find(text) != std::string::npos;
    if (!stepWaits && Shows(rows, line)) return true;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string screen;
  for (const std::string& row : rows) screen += row;
  return screen;
}

}  // namespace

// Standard error is folded into the output. When no pipe can be opened, status keeps the value the
// caller gave it.
std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int result = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1. A run cut off by timeout gives
  // 124, so neither passes for success.
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::vector<std::string> ScreenRows(const std::string& screen) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < screen.size(); at += kTextColumns) {
    std::string row = screen.substr(at, kTextColumns);
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

// "SNAP" is copied into read-SNAP beside the image, emptied first so that files of an earlier read
// cannot mix in. The quotes leave the '*' to mcopy, which looks it up on the floppy, instead of
// the host's shell.
fs::path BootRunResult::ReadBack(const std::string& folder) const {
  const fs::path out = Image.parent_path() / ("read-" + folder);
  fs::remove_all(out);
  fs::create_directories(out);
  int status = 0;
  Shell(std::string("mcopy -s -n -i ") + Quoted(Image) + " '::" + folder + "/*' " + Quoted(out), &status);
  return status == 0 ? out : fs::path();
}

// The status decides, not the text: on failure content holds mtype's message. An empty file gives
// an empty string, not nullopt.
std::optional<std::string> BootRunResult::ReadFloppyFile(const std::string& path) const {
  int status = 0;
  std::string content = Shell(std::string("mtype -i ") + Quoted(Image) + " '::" + path + "'", &status);
  if (status != 0) return std::nullopt;
  return content;
}

// The image is made ready in a fixed order: copy, settings, PrepareImage, boot. The DOSBox
// branches return early with StepsSeen true and no Screens, since they take no steps.
BootRunResult RunBoot(const fs::path& folder, const BootRunOptions& options) {
  BootRunResult result;
  // DOSBox-X's runner takes a folder for its drive and writes it back there.
  const fs::path drive = options.Peer == DosPeer::DosBoxX ? folder / "drive" : folder;
  fs::create_directories(drive);
  result.Image = drive / "BEELD.IMG";
  // copy_file refuses a target that exists, so a copy left by an earlier run in this folder goes
  // first.
  fs::remove(result.Image);
  fs::copy_file(options.Floppy.empty() ? fs::path(BEELDORAMA_BOOT_IMAGE) : options.Floppy, result.Image);
  if (options.Settings) {
    // The image's own file goes before the new one is copied in, so mcopy meets no name clash. The
    // status is not asked for, as the image may have no such file. An empty list stops after this
    // delete.
    Shell(std::string("mdel -i ") + Quoted(result.Image) + " ::BEELD.CFG");
    if (!options.Settings->empty()) {
      const fs::path settings = folder / "BEELD.CFG";
      std::ofstream file(settings, std::ios::binary);
      for (const std::string& line : *options.Settings) file << line << "\r\n";
      // Closed here so that the lines are on disk before mcopy reads them.
      file.close();
      Shell(std::string("mcopy -i ") + Quoted(result.Image) + " " + Quoted(settings) + " ::BEELD.CFG");
    }
  }
  // Runs after the settings are in place, so the hook sees the final BEELD.CFG and may still
  // change it.
  if (options.PrepareImage) options.PrepareImage(result.Image);

  if (options.Peer == DosPeer::DosBoxX) {
    // DOSBox-X starts its shell again when the PC restarts: the second time the autoexec ends the run.
    std::ofstream conf(folder / "dosbox.conf");
    conf << "[dosbox]\nmachine=" << options.Machine << "\nmemsize=4\n";
    conf << "[cpu]\ncore=normal\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=true\n";
    // On the first pass BOOTED.TXT is not there: it is written and the floppy boots. On the second
    // pass it is found, and the jump past the boot writes END.TXT, the file the runner is told to
    // wait for.
    conf << "[autoexec]\nmount c \".\"\nc:\nif exist BOOTED.TXT goto restarted\necho booted > BOOTED.TXT\n";
    conf << "imgmount a BEELD.IMG -t floppy\nboot -l a\n:restarted\necho done > END.TXT\n";
    conf.close();
    int status = -1;
    // The outer limit is 30 seconds longer than the runner's own, 150 against 120 by default, so
    // the runner can stop by itself first.
    const std::string log =
        Shell(std::string("cd ") + Quoted(folder) + " && timeout " + std::to_string(options.TimeoutSeconds + 30) +
                  " node " + Quoted(fs::path(BEELDORAMA_SOURCE_DIR) / "tests/dosboxx/run.mjs") +
                  " dosbox.conf drive END.TXT " + std::to_string(options.TimeoutSeconds),
              &status);
    std::ofstream(folder / "dosbox.log") << log;
    result.StepsSeen = true;
    result.Restarted = status == 0 && fs::exists(drive / "BOOTED.TXT");
    // With -n fsck.fat only reports, so the image stays as the run left it for reading back.
    result.Fsck = Shell(std::string("fsck.fat -n ") + Quoted(result.Image), &result.FsckStatus);
    return result;
  }
  if (options.Peer == DosPeer::DosBox) {
    std::ofstream conf(folder / "dosbox.conf");
    conf << "[sdl]\nusescancodes=false\n[dosbox]\nmachine=" << options.Machine << "\nmemsize=4\n";
    conf << "[cpu]\ncore=normal\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=true\n";
    conf << "[autoexec]\nimgmount a \"" << result.Image.string() << "\" -t floppy\nboot -l a\n";
    conf.close();
    int status = -1;
    const std::string log =
        Shell(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout ") +
                  std::to_string(options.TimeoutSeconds) + " dosbox -noconsole -conf " + Quoted(folder / "dosbox.conf"),
              &status);
    std::ofstream(folder / "dosbox.log") << log;
    result.StepsSeen = true;
    // A status of 0 alone could also mean that DOSBox closed some other way, so the log must name
    // the reboot too.
    result.Restarted = status == 0 && log.find("Reboot requested") != std::string::npos;
    result.Fsck = Shell(std::string("fsck.fat -n ") + Quoted(result.Image), &result.FsckStatus);
    return result;
  }

  // QEMU in a thread of its own; its monitor on a socket: the screen dumped, keys sent.
  const fs::path dump = folder / "screen.bin";
  // A socket's path has room for 107 bytes: it goes in the temporary folder itself.
  static int runs = 0;
  // The process id keeps test processes apart, the counter the runs within one: the second run of
  // process 4321 uses beeldorama-qemu-4321-2.
  const fs::path socketPath =
      fs::temp_directory_path() / ("beeldorama-qemu-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
  fs::remove(socketPath);
  // In the folder: the monitor reads "4000 /path" as a division, so the screen's file is named bare.
  const std::string drives = options.Cd.empty()
                                 ? "-boot a -global isa-fdc.fdtypeA=" + options.DriveType +
                                       " -drive file=" + result.Image.string() + ",if=floppy,format=raw" +
                                       (options.ReadOnly ? ",readonly=on" : "")
                                 : "-boot d -global isa-fdc.fdtypeA=none -drive file=" + options.Cd.string() +
                                       ",media=cdrom,format=raw,readonly=on";
  // With wait=off the PC starts without waiting for a monitor connection. The cd makes the bare
  // dump name land in the folder, and timeout bounds the whole run, also where the loops below
  // check no deadline.
  const std::string command =
      std::string("cd ") + Quoted(folder) + " && timeout " + std::to_string(options.TimeoutSeconds) +
      " qemu-system-i386 -vga std -display none -no-reboot -monitor unix:" + socketPath.string() +
      ",server=on,wait=off " + drives + " > " + Quoted(folder / "qemu.log") + " 2>&1";
  int status = -1;
  // Atomic because the polling loops read it while the QEMU thread sets it. The plain status is
  // read only after that thread is joined.
  std::atomic<bool> ended = false;
  std::thread qemu([&] {
    Shell(command, &status);
    ended = true;
  });
  // QEMU may be gone when a command is sent. Without this the write would kill the test process;
  // now it fails, send returns false and the loops end. The setting holds for the whole process
  // and is not put back.
  std::signal(SIGPIPE, SIG_IGN);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.TimeoutSeconds);
  // The monitor also for a run without steps: its screen tells a boot sector that stopped.
  int monitor = -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // QEMU makes the socket some time after it starts, so connecting is tried again until it works,
  // QEMU ends or the time is up. If it never works, monitor stays -1 and send fails at once.
  while (monitor < 0 && !ended && std::chrono::steady_clock::now() < deadline) {
    monitor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(monitor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(monitor);
      monitor = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // What the monitor echoes is read and dropped, so that it never waits for room to write.
  std::thread drain([&] {
    char buffer[4096];
    // Ends when QEMU closes its side; without a connection it never starts.
    while (monitor >= 0 && read(monitor, buffer, sizeof buffer) > 0) {
    }
  });
  const auto send = [&](const std::string& line) {
    const std::string text = line + "\n";
    return monitor >= 0 && write(monitor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  // The text screen after a poll's pause; false once the monitor is gone.
  const auto readScreen = [&](std::vector<std::string>& rows) {
    // The old dump goes first, so a slow poll finds no file rather than the previous screen.
    fs::remove(dump);
    // Colour text memory starts at 0xb8000, and 80 * 25 * 2 = 4000 bytes hold one screen.
    if (!send(std::string("pmemsave 0xb8000 ") + std::to_string(kTextColumns * kTextRows * 2) + " " +
              dump.filename().string()))
      return false;
    std::this_thread::sleep_for(kScreenPoll);
    rows = ReadTextScreen(dump);
    return true;
  };
  result.StepsSeen = true;
  for (const BootStep& step : options.Steps) {
    std::vector<std::string> rows;
    bool seen = false;
    while (!seen && !result.StoppedAtKeyWait && std::chrono::steady_clock::now() < deadline && readScreen(rows)) {
      seen = Shows(rows, step.ScreenShows);
      // Only the present step's text counts here: a key wait that a later step names still stops
      // the run.
      result.StoppedAtKeyWait = !seen && ShowsKeyWait(rows, {step.ScreenShows});
    }
    // Kept for a missed step as well, so the last screen shows where the PC was.
    result.Screens.push_back(Joined(rows));
    if (!seen) {
      result.StepsSeen = false;
      // Ends QEMU now; otherwise the join below would last until the time-out.
      send("quit");
      break;
    }
    for (const std::string& key : step.Keys) {
      send("sendkey " + key);
      std::this_thread::sleep_for(kScreenPoll);
    }
  }
  // Until the PC restarts, or it stops at a line that only a person's key would end.
  std::vector<std::string> awaited;
  // All steps' texts count from here on, because a line already answered with a key may stay on
  // the screen until the PC restarts.
  for (const BootStep& step : options.Steps) awaited.push_back(step.ScreenShows);
  std::vector<std::string> rows;
  while (result.StepsSeen && !ended && readScreen(rows)) {
    if (ShowsKeyWait(rows, awaited)) {
      result.StoppedAtKeyWait = true;
      result.Screens.push_back(Joined(rows));
      send("quit");
      break;
    }
  }
  // The order matters: once QEMU is gone the drain's read ends, and the socket is closed only when
  // no thread reads it any more.
  qemu.join();
  drain.join();
  if (monitor >= 0) close(monitor);
  fs::remove(socketPath);
  // QEMU also exits with 0 after "quit", so the status counts only when no step was missed and no
  // key wait stopped the run.
  result.Restarted = result.StepsSeen && !result.StoppedAtKeyWait && status == 0;
  if (options.Cd.empty()) result.Fsck = Shell(std::string("fsck.fat -n ") + Quoted(result.Image), &result.FsckStatus);
  return result;
}

namespace {

// Reserved and SectorsPerFat count sectors, while RootStart is a byte offset into the image.
struct FatLayout {
  unsigned Reserved, Fats, SectorsPerFat, RootStart, RootEntries;
};

// Little-endian: the bytes 40 0B give 0x0B40 = 2880. The casts keep bytes from 0x80 up from
// turning negative.
unsigned Word(const std::string& bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Reads the boot sector's parameter block and takes sectors as 512 bytes. With 1 reserved sector
// and 2 FATs of 9 sectors, the root folder starts at (1 + 2 * 9) * 512 = 9728.
FatLayout Layout(const std::string& bytes) {
  FatLayout layout{Word(bytes, 14), static_cast<unsigned char>(bytes[16]), Word(bytes, 22), 0, Word(bytes, 17)};
  layout.RootStart = (layout.Reserved + layout.Fats * layout.SectorsPerFat) * 512;
  return layout;
}

}  // namespace

// Builds the name as a folder entry stores it, 8 and 3 characters padded with blanks: "BEELD.CFG"
// becomes "BEELD   CFG". Case must match. 0 means not found, or a file without data, as data
// clusters count from 2.
unsigned FirstCluster(const fs::path& image, const std::string& name) {
  std::ifstream stream(image, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  const size_t dot = std::min(name.find('.'), name.size());
  std::string entryName = name.substr(0, dot);
  entryName.resize(8, ' ');
  if (dot < name.size()) entryName += name.substr(dot + 1);
  entryName.resize(11, ' ');
  const FatLayout layout = Layout(bytes);
  for (unsigned entry = 0; entry < layout.RootEntries; ++entry) {
    // Entries are 32 bytes long, with the first cluster at byte 26.
    const size_t at = layout.RootStart + entry * 32;
    if (bytes.compare(at, 11, entryName) == 0) return Word(bytes, at + 26);
  }
  return 0;
}

void SetFatEntry(const fs::path& image, unsigned cluster, unsigned value) {
  std::fstream stream(image, std::ios::in | std::ios::out | std::ios::binary);
  std::string head(512, '\0');
  stream.read(head.data(), 512);
  const FatLayout layout = Layout(head);
  for (unsigned copy = 0; copy < layout.Fats; ++copy) {
    // Two 12-bit entries share three bytes, so an entry starts at one and a half times its number:
    // cluster 4 at byte 6, cluster 5 at byte 7.
    const size_t at = (layout.Reserved + copy * layout.SectorsPerFat) * 512 + cluster * 3 / 2;
    unsigned char pair[2];
    stream.seekg(static_cast<std::streamoff>(at));
    stream.read(reinterpret_cast<char*>(pair), 2);
    // An even entry has the first byte and the second's low half; an odd one has the first's high
    // half and the second byte. The other half belongs to the neighbour and is kept. 0xFF7 in
    // cluster 4 writes F7 and a low half of F; bits above the twelfth are dropped.
    if (cluster % 2 == 0) {
      pair[0] = static_cast<unsigned char>(value);
      pair[1] = static_cast<unsigned char>((pair[1] & 0xF0) | (value >> 8 & 0x0F));
    } else {
      pair[0] = static_cast<unsigned char>((pair[0] & 0x0F) | (value << 4 & 0xF0));
      pair[1] = static_cast<unsigned char>(value >> 4);
    }
    // The read moved the position two bytes on, and a file stream needs a seek between reading and
    // writing.
    stream.seekp(static_cast<std::streamoff>(at));
    stream.write(reinterpret_cast<const char*>(pair), 2);
  }
}

}  // namespace beeldorama::testing
