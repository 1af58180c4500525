// What the boot floppy is made of: a boot sector whose code before and after its processor check
// runs on an 8086, in front of mformat's parameter block; a program that never calls DOS, since
// there is none, and that lies whole in the floppy's reserved sectors.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/BootRun.h"
#include "tests/harness/SnapshotComparison.h"

namespace beeldorama {
namespace {

struct Instruction {
  std::string Bytes;
  std::string Mnemonic;
  std::string Operands;
};

unsigned long Address(const char* elf, const std::string& symbol) {
  const std::string line = testing::Shell(std::string("nm ") + elf + " | grep ' " + symbol + "$'");
  return std::stoul(line.substr(0, line.find(' ')), nullptr, 16);
}

std::vector<Instruction> Disassemble(const char* elf, unsigned long from, unsigned long to) {
  std::ostringstream command;
  command << "objdump -d -M i8086 --start-address=" << from << " --stop-address=" << to << " " << elf;
  std::istringstream lines(testing::Shell(command.str()));
  std::vector<Instruction> instructions;
  for (std::string line; std::getline(lines, line);) {
    const size_t firstTab = line.find('\t');
    const size_t secondTab = line.find('\t', firstTab + 1);
    if (firstTab == std::string::npos || secondTab == std::string::npos || line.find(':') > firstTab) continue;
    std::istringstream text(line.substr(secondTab + 1));
    Instruction instruction{line.substr(firstTab + 1, secondTab - firstTab - 1), "", ""};
    text >> instruction.Mnemonic >> instruction.Operands;
    instructions.push_back(instruction);
  }
  return instructions;
}

TEST(BootBuild, TheBootSectorChecksTheProcessorAndFailsWithEightySixInstructionsOnly) {
  const std::set<std::string> eightySix = {"cli",  "xor",   "mov", "movw", "sti", "cld", "ljmp", "push",
                                           "popf", "pushf", "pop", "and",  "cmp", "je",  "jz",   "test",
                                           "lods", "int",   "jmp", "in",   "jne", "jnz", "out"};
  const char* elf = BEELDORAMA_BOOT_SECTOR_ELF;
  for (const auto& [from, to] : {
           std::pair{ "main", "processorChecked"},
           std::pair{"no386",         "messages"}
  }) {
    SCOPED_TRACE(from);
    const auto instructions = Disassemble(elf, Address(elf, from), Address(elf, to));
    ASSERT_GE(instructions.size(), 10u);
    for (const Instruction& instruction : instructions) {
      EXPECT_TRUE(eightySix.count(instruction.Mnemonic)) << instruction.Mnemonic;
      EXPECT_NE(instruction.Bytes.substr(0, 2), "66");
      EXPECT_NE(instruction.Bytes.substr(0, 2), "67");
    }
  }
}

TEST(BootBuild, TheImageHoldsTheBootSectorAndTheWholeProgram) {
  const std::string image = testing::ReadFile(BEELDORAMA_BOOT_IMAGE);
  const std::string sector = testing::ReadFile(BEELDORAMA_BOOT_SECTOR);
  const std::string program = testing::ReadFile(BEELDORAMA_BOOT_PROGRAM);
  ASSERT_EQ(image.size(), 1474560u);
  ASSERT_EQ(sector.size(), 512u);
  // The jump and the code after the parameter block are ours; mformat wrote the block between.
  EXPECT_EQ(image.substr(0, 3), sector.substr(0, 3));
  EXPECT_EQ(image.substr(62, 450), sector.substr(62, 450));
  const unsigned reserved = static_cast<unsigned char>(image[14]) | static_cast<unsigned char>(image[15]) << 8;
  EXPECT_EQ(reserved, 1 + (program.size() + 511) / 512);
  EXPECT_EQ(image.substr(512, program.size()), program);
  int status = -1;
  const std::string listing = testing::Shell(std::string("mdir -b -i ") + BEELDORAMA_BOOT_IMAGE + " ::", &status);
  EXPECT_EQ(status, 0);
  for (const char* name : {"BEELD.COM", "GEHEUGEN.COM", "GEHEUGEN.BIN", "BEELD.CFG", "LEESMIJ.TXT"})
    EXPECT_NE(listing.find(name), std::string::npos) << name;
  EXPECT_EQ(testing::Shell(std::string("mtype -i ") + BEELDORAMA_BOOT_IMAGE + " ::BEELD.COM"),
            testing::ReadFile(BEELDORAMA_DOS_PROGRAM));
  EXPECT_EQ(testing::Shell(std::string("mtype -i ") + BEELDORAMA_BOOT_IMAGE + " ::GEHEUGEN.COM"),
            testing::ReadFile(BEELDORAMA_MEMTEST_PROGRAM));
  // DOS's text files, CR LF and nothing after the last line: no 1Ah for the settings' reading to stop at.
  const std::string settings = testing::Shell(std::string("mtype -i ") + BEELDORAMA_BOOT_IMAGE + " ::BEELD.CFG");
  EXPECT_EQ(settings.find('\x1A'), std::string::npos);
  const std::string last = ";BEELDORAMA_MEMTEST=on\r\n";
  ASSERT_GE(settings.size(), last.size());
  EXPECT_EQ(settings.substr(settings.size() - last.size()), last);
}

// No DOS is there to call: every file goes through the floppy's own file system, in the booted
// program and in the memory test it starts.
TEST(BootBuild, TheProgramNeverCallsDos) {
  for (const char* elf : {BEELDORAMA_BOOT_ELF, BEELDORAMA_BOOT_MEMTEST_ELF}) {
    const auto instructions = Disassemble(elf, 0, Address(elf, "_text_end"));
    ASSERT_GT(instructions.size(), 1000u) << elf;
    int biosDiskCalls = 0;
    for (const Instruction& instruction : instructions) {
      if (instruction.Mnemonic != "int") continue;
      EXPECT_NE(instruction.Operands, "$0x21") << elf;
      if (instruction.Operands == "$0x13") ++biosDiskCalls;
    }
    EXPECT_GT(biosDiskCalls, 0) << elf;
  }
}

}  // namespace
}  // namespace beeldorama
