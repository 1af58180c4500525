// Beeldorama: a display tester on an emulated PC.
#include "host/Application.h"

int main(int argc, char* argv[]) {
  return beeldorama::host::RunCommandLine(argc, argv, beeldorama::host::ProcessEnvironment());
}
