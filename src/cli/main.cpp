/*
 * Picks one of three commands from the first argument: count, concordance or, for anything else,
 * the default run. Each path parses its arguments, answers a help request on standard output and
 * otherwise returns the exit status of its run. Usage errors and errors thrown while parsing end
 * here, as a message on standard error with a status of their own.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cliarguments.h"
#include "cli/clirun.h"
#include "cli/concordancecommand.h"
#include "cli/countcommand.h"
#include "core/common/error.h"
#include "core/common/version.h"
#include "core/corpus/input/bytesource.h"

int main(int argc, char** argv) {
  using namespace termsift::cli;
  // Set outside the try block because the usage error handler needs it to choose the usage line
  // and hint.
  const bool count = argc > 1 && std::string(argv[1]) == "count";
  // "-" in a file list reads the text from standard input.
  termsift::AcceptStandardInput();
  try {
    if (count) {
      const CountArguments arguments =
          ParseCountArguments(std::vector<std::string>(argv + 2, argv + argc));
      if (arguments.help) {
        std::cout << kCountHelpText;
        return kExitSuccess;
      }
      return RunCount(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    }
    if (argc > 1 && std::string(argv[1]) == "concordance") {
      const ConcordanceArguments arguments =
          ParseConcordanceArguments(std::vector<std::string>(argv + 2, argv + argc));
      if (arguments.help) {
        std::cout << kConcordanceHelpText;
        return kExitSuccess;
      }
      return RunConcordance(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    }
    // No command word was taken, so argv[1] is already an argument and only the program name is
    // dropped.
    const CliArguments arguments = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (arguments.help) {
      std::cout << kHelpText;
      return kExitSuccess;
    }
    if (arguments.version) {
      std::cout << "termsift-cli " << termsift::ProgramVersion() << '\n';
      return kExitSuccess;
    }
    return RunCli(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  } catch (const UsageError& error) {
    std::cerr << "termsift-cli: " << error.what() << '\n'
              << (count ? kCountUsageLine : kUsageLine)
              << (count ? "\nTry 'termsift-cli count --help'.\n"
                        : "\nTry 'termsift-cli --help'.\n");
    return kExitUsage;
  } catch (const termsift::Error& error) {
    // A list of files named by an option could not be read.
    std::cerr << error.what() << '\n';
    return kExitFailure;
  }
}
