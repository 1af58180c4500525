#include "host/gallery/AdapterWalk.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace beeldorama::gallery {
namespace {

std::string KeysThroughEveryDigit() {
  std::string keys = "Space";
  for (char digit = '0'; digit <= '9'; ++digit) keys += std::string(" ") + digit + " Space";
  return keys + " Esc";
}

// The program with nothing of the caller's environment but the font folder, so the gallery
// never depends on who makes it.
bool RunProgram(const std::string& program, const std::string& adapter, const std::string& folder,
                const std::string& keys, int status, std::vector<std::string> environment = {}) {
  environment.insert(environment.end(), {"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_ADAPTER=" + adapter,
                                         "BEELDORAMA_KEYS=" + keys, "BEELDORAMA_SNAPSHOTS=" + folder});
  if (const char* fonts = std::getenv("BEELDORAMA_FONTS"))
    environment.push_back(std::string("BEELDORAMA_FONTS=") + fonts);
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  std::string path = program;
  char* arguments[] = {path.data(), nullptr};
  // The memory test's result goes to standard output as well: the snapshots hold it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, variables.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int ended = 0;
  if (waitpid(pid, &ended, 0) != pid) return false;
  return WIFEXITED(ended) && WEXITSTATUS(ended) == status;
}

std::string Snapshot(const std::string& folder, int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "/%03d.%s", number, extension);
  return folder + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The digits the main list marks " JA", in order.
std::string WorkingDigits(const std::string& listText) {
  std::string digits;
  std::istringstream lines(listText);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || first + 1 >= line.size()) continue;
    if (line[first] >= '0' && line[first] <= '9' && line[first + 1] == '.' && line.find(" JA") != std::string::npos)
      digits += line[first];
  }
  return digits;
}

}  // namespace

std::optional<std::vector<Screen>> WalkAdapter(const std::string& program, const std::string& adapter,
                                               const std::string& folder, std::string& error) {
  if (!RunProgram(program, adapter, folder, KeysThroughEveryDigit(), 0)) {
    error = adapter + ": the program did not run to its end";
    return std::nullopt;
  }
  // The title, the list, then each working test screen followed by the list again.
  const std::string digits = WorkingDigits(ReadFile(Snapshot(folder, 2, "txt")));
  std::vector<Screen> screens = {
      {"title", Snapshot(folder, 1, "png"), false},
      { "list", Snapshot(folder, 2, "png"), false}
  };
  for (size_t test = 0; test < digits.size(); ++test) {
    const int number = 3 + 2 * static_cast<int>(test);
    const std::string info = ReadFile(Snapshot(folder, number, "info"));
    if (info.empty()) {
      error = adapter + ": no snapshot of test screen " + digits[test];
      return std::nullopt;
    }
    screens.push_back(
        {std::string(1, digits[test]), Snapshot(folder, number, "png"), info.find("pixels=") != std::string::npos});
  }
  if (digits.empty()) {
    error = adapter + ": the list shows no working mode";
    return std::nullopt;
  }
  return screens;
}

std::optional<std::vector<Screen>> WalkDeadChip(const std::string& program, const std::string& folder,
                                                std::string& error) {
  const std::string fault = "BEELDORAMA_VIDEO_FAULTS=chip:1.3";
  const std::string screens = folder + "/screens";
  const std::string test = folder + "/memtest";
  mkdir(folder.c_str(), 0700);
  mkdir(screens.c_str(), 0700);
  mkdir(test.c_str(), 0700);
  // The title, the list, mode 9's screen; the memory test's result is its only snapshot.
  constexpr int kFaultFound = 4;
  if (!RunProgram(program, "vga", screens, "Space 9 Space Esc", 0, {fault}) ||
      !RunProgram(program, "vga", test, "", kFaultFound, {fault, "BEELDORAMA_MEMTEST=on"}) ||
      ReadFile(Snapshot(screens, 3, "info")).empty() || ReadFile(Snapshot(test, 1, "info")).empty()) {
    error = "vga with a dead chip: the runs did not give their snapshots";
    return std::nullopt;
  }
  return std::vector<Screen>{
      {            "chip-9", Snapshot(screens, 3, "png"),  true},
      {"chip-geheugentest",    Snapshot(test, 1, "png"), false}
  };
}

}  // namespace beeldorama::gallery
