#pragma once

#include <ostream>

#include "cli/cliarguments.h"

namespace termsift::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs the keyword run the arguments describe and writes its output; returns the exit status.
// `out` receives the result file when no --output is given; `messages` everything else, with a
// progress line when `messagesToTerminal` or --progress, unless --quiet.
int RunCli(CliArguments arguments, std::ostream& out, std::ostream& messages,
           bool messagesToTerminal);

}  // namespace termsift::cli
