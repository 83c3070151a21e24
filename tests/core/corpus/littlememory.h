#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/common/error.h"

namespace termsift::testing {

// Runs read() with at most 1 GiB of address space, then exits: 0 when it throws the
// out-of-memory error that names the file `name`, 1 on any other error, 2 when it throws none.
// Meant for EXPECT_EXIT, in a child process.
template <typename Read>
[[noreturn]] void ReadWithLittleMemory(const std::string& name, Read read) {
  constexpr rlim_t kLimit = rlim_t{1} << 30;
  const rlimit limit{kLimit, kLimit};
  ::setrlimit(RLIMIT_AS, &limit);
  try {
    read();
  } catch (const Error& error) {
    const bool named =
        std::string(error.what()) == "Cannot read file \"" + name + "\". " + std::strerror(ENOMEM);
    ::_exit(named ? 0 : 1);
  }
  ::_exit(2);
}

}  // namespace termsift::testing
