#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace termsift {

// An error whose message is meant for the user: the GUI shows it in its error box, the
// command line prints it. Messages are UTF-8.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error whose cause is a file the system refused to open, read, create or write: besides
// the message it keeps the file's name and the system's error number, for callers that sort
// errors by cause (the Python module raises OSError subclasses from them).
class FileError : public Error {
 public:
  FileError(const std::string& message, std::string file, int errorNumber)
      : Error(message), file_(std::move(file)), errorNumber_(errorNumber) {}
  const std::string& file() const { return file_; }
  int errorNumber() const { return errorNumber_; }

 private:
  std::string file_;
  int errorNumber_;
};

}  // namespace termsift
