#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace termsift::testing {

// Runs the program in `dir` as RunCliIn does, but with standard error on a pseudo-terminal, as
// from an interactive shell; `err` is what the terminal received (its line discipline turns
// "\n" into "\r\n").
inline Outcome RunCliOnTerminal(const TempDir& dir, const std::vector<std::string>& arguments) {
  int terminal = -1;
  int side = -1;
  Outcome outcome;
  if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
    return outcome;
  }
  const std::string out = dir.Path("stdout.bin");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(terminal);
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::chdir(dir.path().c_str()) != 0 || file < 0 || ::dup2(file, 1) < 0 ||
        ::dup2(side, 2) < 0) {
      ::_exit(127);
    }
    ::setenv("LC_ALL", "C", 1);
    std::vector<char*> argv{const_cast<char*>(TERMSIFT_CLI_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(TERMSIFT_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(side);
  // The terminal reads until the program, its last writer, has gone (EIO).
  char buffer[4096];
  while (true) {
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count > 0) {
      outcome.err.append(buffer, static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(terminal);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = dir.Read("stdout.bin");
  return outcome;
}

}  // namespace termsift::testing
