#pragma once

#include <exception>
#include <ostream>

#include "cli/clirun.h"
#include "core/common/error.h"

namespace termsift::cli {

// Runs a command's `body` and returns its exit status; an error that ends it is printed on
// `messages` (the program's own message as it stands, anything else marked as the program's)
// and gives kExitFailure.
template <typename Body>
int ExitStatusOf(std::ostream& messages, Body body) {
  try {
    return body();
  } catch (const Error& error) {
    messages << error.what() << '\n';
  } catch (const std::exception& error) {
    messages << "termsift-cli: " << error.what() << '\n';
  }
  return kExitFailure;
}

}  // namespace termsift::cli
