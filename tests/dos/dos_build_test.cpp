// What BEELD.COM is made of: no instruction of a maths coprocessor anywhere, and nothing but
// 8086 instructions before it knows it runs on a 386.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace beeldorama {
namespace {

std::string Run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
  return output;
}

unsigned long Address(const std::string& symbol) {
  const std::string line = Run("nm " BEELDORAMA_DOS_ELF " | grep ' " + symbol + "$'");
  return std::stoul(line.substr(0, line.find(' ')), nullptr, 16);
}

struct Instruction {
  unsigned long Address;
  std::string Bytes;
  std::string Mnemonic;
};

std::vector<Instruction> Disassemble(unsigned long from, unsigned long to) {
  std::ostringstream command;
  command << "objdump -d -M i8086 --start-address=" << from << " --stop-address=" << to << " " BEELDORAMA_DOS_ELF;
  std::istringstream lines(Run(command.str()));
  std::vector<Instruction> instructions;
  for (std::string line; std::getline(lines, line);) {
    // "     100:\t31 c0                \txor    %ax,%ax"
    const size_t firstTab = line.find('\t');
    const size_t secondTab = line.find('\t', firstTab + 1);
    if (firstTab == std::string::npos || secondTab == std::string::npos || line.find(':') > firstTab) continue;
    std::istringstream mnemonic(line.substr(secondTab + 1));
    Instruction instruction{std::stoul(line.substr(0, line.find(':')), nullptr, 16),
                            line.substr(firstTab + 1, secondTab - firstTab - 1), ""};
    mnemonic >> instruction.Mnemonic;
    instructions.push_back(instruction);
  }
  return instructions;
}

TEST(DosBuildTest, HasNoCoprocessorInstruction) {
  // The Hercules font and a table of the fill's lie among the code; their bytes are no
  // instructions.
  const unsigned long fontStart = Address("kMda9x14");
  const unsigned long fontEnd = fontStart + 256 * 14;
  const unsigned long pairsStart = Address("pairsHigh");
  const unsigned long pairsEnd = pairsStart + 256;
  // Read from after the table afresh, so that its last bytes do not swallow the code's first.
  auto instructions = Disassemble(0x100, pairsStart);
  const auto after = Disassemble(pairsEnd, Address("_text_end"));
  instructions.insert(instructions.end(), after.begin(), after.end());
  ASSERT_GT(instructions.size(), 1000u);
  for (const Instruction& instruction : instructions) {
    if (instruction.Address >= fontStart && instruction.Address < fontEnd) continue;
    const std::string& m = instruction.Mnemonic;
    EXPECT_FALSE(m.size() > 1 && m[0] == 'f' && m != "fs" && m != "fwait")
        << std::hex << instruction.Address << ": " << m;
  }
}

TEST(DosBuildTest, ChecksTheProcessorWithEightySixInstructionsOnly) {
  // BEELD /? is answered before the check, in 8086 code too: cld to int.
  const std::set<std::string> eightySix = {"xor", "push", "popf", "pushf", "pop",  "and", "cmp", "je", "jz",
                                           "mov", "test", "cld",  "jcxz",  "lods", "dec", "jne", "int"};
  const auto instructions = Disassemble(Address("_start"), Address("processorChecked"));
  ASSERT_GE(instructions.size(), 10u);
  for (const Instruction& instruction : instructions) {
    EXPECT_TRUE(eightySix.count(instruction.Mnemonic))
        << std::hex << instruction.Address << ": " << instruction.Mnemonic;
    // The operand- and address-size prefixes are the 386's.
    EXPECT_NE(instruction.Bytes.substr(0, 2), "66") << std::hex << instruction.Address;
    EXPECT_NE(instruction.Bytes.substr(0, 2), "67") << std::hex << instruction.Address;
  }
}

}  // namespace
}  // namespace beeldorama
