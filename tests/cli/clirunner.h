#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace termsift::testing {

// What one run of the built termsift-cli left: its exit status and both streams.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program in `dir` with a neutral locale, as a user would from a shell. `pipe` (for
// example " | cat") takes standard output on its way to the file that `out` is read from.
// Standard input is the file `input` in `dir`, or empty.
inline Outcome RunCliIn(const TempDir& dir, const std::vector<std::string>& arguments,
                        const std::string& pipe = "", const std::string& input = "") {
  std::string command = "cd '" + dir.path().string() + "' && LC_ALL=C '" TERMSIFT_CLI_PATH "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += input.empty() ? " </dev/null" : " <'" + input + "'";
  command += " 2>stderr.txt" + pipe + " >stdout.bin";
  Outcome outcome;
  const int raw = std::system(command.c_str());
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = dir.Read("stdout.bin");
  outcome.err = dir.Read("stderr.txt");
  return outcome;
}

}  // namespace termsift::testing
