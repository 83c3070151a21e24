#pragma once

#include <stdexcept>

namespace termsift {

// An error whose message is meant for the user: the GUI shows it in its error box, the
// command line prints it. Messages are UTF-8.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace termsift
