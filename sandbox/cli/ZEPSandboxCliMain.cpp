/*
 * Passes the arguments, without the program name, to RunCommandLine and returns its exit code.
 */
#include "ZEPSandboxCli.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return ZEPCli::RunCommandLine(arguments, std::cout, std::cerr);
}
