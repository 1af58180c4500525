// BEELD.COM in a DOSBox window under Xvfb, its keys typed by xdotool: the keyboard BIOS path with
// no script, and DOSBox's own screenshot of the 640 x 480 pattern against the program's snapshot.
#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A process of our own, ended by its id when the test is done.
class Child {
public:
  Child(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outputFd = -1) {
    pid_ = fork();
    if (pid_ == 0) {
      if (outputFd >= 0) dup2(outputFd, 1);
      // putenv keeps the pointer instead of copying; the strings live on in the forked copy of
      // memory until execvp passes them to the new program.
      for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> arguments;
      for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
      arguments.push_back(nullptr);
      execvp(arguments[0], arguments.data());
      // Reached only when execvp fails. _exit skips the exit handlers and stdio flush that the
      // forked copy of the test would otherwise run a second time.
      _exit(127);
    }
  }
  ~Child() {
    // A failed fork leaves -1 here, and kill(-1) would signal every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // A copy would signal and wait for the same process id twice.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

private:
  pid_t pid_ = -1;
};

// The exit status is dropped and a pipe that does not open gives an empty string, so callers judge
// by the output or by a file that appears.
std::string Shell(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  if (pipe != nullptr) pclose(pipe);
  return output;
}

bool WaitForFile(const fs::path& path, std::chrono::seconds limit = 20s) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Three bytes a pixel, rows without padding: in an image 640 wide, pixel (1, 1) starts at (640 +
// 1) * 3 = 1923.
struct RgbImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
};

bool ReadRgb(const fs::path& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set between begin and finish, this makes libpng convert whatever the file holds to RGB;
  // PNG_IMAGE_SIZE below counts on it.
  png.format = PNG_FORMAT_RGB;
  image.Width = static_cast<int>(png.width);
  image.Height = static_cast<int>(png.height);
  image.Pixels.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr) != 0;
}

// The sixteen colours of the default palette; DOSBox's DAC gives 173 and 82 where these have 170
// and 85, so a screenshot's colour is taken as the nearest of them.
int NearestColour(const uint8_t* rgb) {
  // The order matters: the index found is compared with the snapshot's palette index.
  static constexpr uint8_t kColours[16][3] = {
      {  0,   0,   0},
      {  0,   0, 170},
      {  0, 170,   0},
      {  0, 170, 170},
      {170,   0,   0},
      {170,   0, 170},
      {170,  85,   0},
      {170, 170, 170},
      { 85,  85,  85},
      { 85,  85, 255},
      { 85, 255,  85},
      { 85, 255, 255},
      {255,  85,  85},
      {255,  85, 255},
      {255, 255,  85},
      {255, 255, 255}
  };
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) distance += (rgb[c] - kColours[i][c]) * (rgb[c] - kColours[i][c]);
    // DOSBox's 173, 82, 0 lies 9 + 9 + 0 = 18 from entry 6 and 9 + 6724 + 0 = 6733 from entry 4,
    // so it becomes 6. On a tie the lower index stays.
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  return best;
}

TEST(DosWindowTest, KeysFromTheKeyboardAndDosBoxsOwnScreenshot) {
  const fs::path folder = testing::TemporaryFolder("xvfb");
  const fs::path drive = folder / "drive";
  const fs::path captures = folder / "captures";
  fs::create_directories(drive / "SNAP");
  fs::create_directories(captures);
  fs::copy_file(BEELDORAMA_DOS_PROGRAM, drive / "BEELD.COM");
  // The batch lines jump past the echo on any status of 1 or more, so RC.TXT appears only after an
  // end with status 0.
  std::ofstream(folder / "dosbox.conf")
      << "[sdl]\nusescancodes=false\noutput=surface\n[render]\nframeskip=0\naspect=false\nscaler=none\n"
      << "[dosbox]\nmachine=vgaonly\nmemsize=4\ncaptures=" << captures.string() << "\n[cpu]\ncycles=max\n"
      << "[mixer]\nnosound=true\n[autoexec]\nmount c \"" << drive.string() << "\"\nc:\n"
      << "set BEELDORAMA_SNAPSHOTS=SNAP\nBEELD.COM\nif errorlevel 1 goto end\necho 0 > RC.TXT\n:end\nexit\n";

  // Xvfb picks a free display and tells it on the pipe.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  Child xvfb({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
  // With the parent's write end closed, an Xvfb that dies early ends the read loop below instead
  // of leaving it blocked.
  close(pipeFds[1]);
  std::string display;
  char character;
  while (read(pipeFds[0], &character, 1) == 1 && character != '\n') display += character;
  close(pipeFds[0]);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  const std::string displaySetting = "DISPLAY=:" + display;
  // Declared after xvfb and so destroyed before it, also when an ASSERT returns early: DOSBox
  // stops while its display still exists.
  Child dosbox({"dosbox", "-conf", (folder / "dosbox.conf").string(), "-noconsole"},
               {displaySetting, "SDL_AUDIODRIVER=dummy"});

  const std::string x = "DISPLAY=:" + display + " timeout 20 xdotool ";
  const std::string window = Shell(x + "search --sync --name DOSBox | head -1");
  ASSERT_FALSE(window.empty()) << "no DOSBox window";
  // The id's trailing newline is cut off, as it would end the shell command there. A key is sent
  // only if the focus succeeded.
  const std::string focus = x + "windowfocus --sync " + window.substr(0, window.find('\n')) + " && " + x;
  ASSERT_TRUE(WaitForFile(drive / "SNAP" / "001.INF")) << "no title screen";
  // Each key waits for the snapshot of the screen before it, so none is typed ahead of the
  // program.
  Shell(focus + "key a");
  ASSERT_TRUE(WaitForFile(drive / "SNAP" / "002.INF")) << "the title took no key";
  Shell(focus + "key 9");
  ASSERT_TRUE(WaitForFile(drive / "SNAP" / "003.INF")) << "no test screen";
  // DOSBox takes this key itself. It has to come while the screen of snapshot 003 still stands, or
  // the two pictures would differ.
  Shell(focus + "key ctrl+F5");
  ASSERT_TRUE(WaitForFile(captures / "beeld_000.png")) << "no screenshot";
  std::this_thread::sleep_for(500ms);
  Shell(focus + "key a");
  ASSERT_TRUE(WaitForFile(drive / "SNAP" / "004.INF"));
  Shell(focus + "key Escape");
  ASSERT_TRUE(WaitForFile(drive / "RC.TXT")) << "the program did not end with status 0";

  std::string error;
  const auto snapshot = testing::ReadPalettePng(drive / "SNAP" / "003.PNG", error);
  ASSERT_TRUE(snapshot) << error;
  RgbImage screenshot;
  ASSERT_TRUE(ReadRgb(captures / "beeld_000.png", screenshot));
  // The loop below indexes a fixed 640 x 480, so a smaller image must stop here.
  ASSERT_EQ(screenshot.Width, 640);
  ASSERT_EQ(screenshot.Height, 480);
  int different = 0;
  for (int y = 0; y < 480; ++y) {
    // Text row 2 holds the title in DOSBox's own VGA font (see the known differences of dos_test).
    if (y >= 16 && y < 32) continue;
    for (int px = 0; px < 640; ++px)
      if (NearestColour(&screenshot.Pixels[(y * 640 + px) * 3]) != snapshot->At(px, y)) ++different;
  }
  // NearestColour has already absorbed the DAC's rounding, so a single pixel among the 464 * 640 =
  // 296960 compared is enough to fail.
  EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace beeldorama
