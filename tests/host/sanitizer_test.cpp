// The sanitizer build leaves the system libraries' own leaks out of its report, never the
// program's: a block that code of ours loses is still reported, and fails the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/TestMachine.h"

#ifdef BEELDORAMA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace beeldorama {
namespace {

#ifdef BEELDORAMA_SANITIZE
void* volatile held = nullptr;

// Allocates a block and forgets it, as a bug of ours would.
[[gnu::noinline]] void LoseABlock() {
  held = std::malloc(4096);
  held = nullptr;
}
#endif

TEST(SanitizerTest, ALeakOfOursIsStillReported) {
#ifndef BEELDORAMA_SANITIZE
  GTEST_SKIP() << "only the sanitizer build looks for leaks";
#else
  const std::string report = (testing::TemporaryFolder("leak") / "report").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int file = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDERR_FILENO);
    LoseABlock();
    __lsan_do_leak_check();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::ifstream stream(report);
  std::ostringstream text;
  text << stream.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << text.str();
  EXPECT_NE(text.str().find("LeakSanitizer: detected memory leaks"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("LoseABlock"), std::string::npos) << text.str();
#endif
}

}  // namespace
}  // namespace beeldorama
