// Beeldorama: a display tester on an emulated PC.
#include "host/Application.h"

int main() { return beeldorama::host::RunApplication(beeldorama::host::ProcessEnvironment()); }
