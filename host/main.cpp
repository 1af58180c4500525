// Beeldorama: a display tester on an emulated PC.
#include <string_view>

#include "host/Application.h"
#include "host/VerdictCommand.h"

int main(int argc, char** argv) {
  using namespace beeldorama::host;
  if (argc > 1 && std::string_view(argv[1]) == kVerdictCommand) return RunVerdictCommand(argc - 2, argv + 2);
  return RunApplication(ProcessEnvironment());
}
