#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace termsift {

// Why tidying took an entry out of a file list: nothing by that name, a name longer than the
// system takes, or something that is not a regular file.
enum class PassOverReason {
  kNoSuchFile,
  kNameTooLong,
  kDirectory,
  kDevice,
  kFifo,
  kNotRegularFile,
};

// What corpus reading tells its caller while it works. Every call comes from the thread that
// called zmer, in list order. The defaults do nothing.
class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  // Before the file `name` is opened; may throw to stop the reading (a cancelled run).
  virtual void BeforeFile(const std::string& /*name*/) {}
  // Before a file it has heard of already is counted again, which happens when the reading was
  // stopped while files counted at once were being merged; may throw as BeforeFile may.
  virtual void BeforeFileAgain(const std::string& /*name*/) {}
  // Tidying removed the non-empty `entry` (as the list held it, ".txt" added where it was).
  virtual void EntryPassedOver(const std::string& /*entry*/, PassOverReason /*reason*/) {}
  // `count` lines of the frequency list `file` had no valid count; `firstLines` holds the
  // 1-based numbers of the first few of them.
  virtual void LinesPassedOver(const std::string& /*file*/, std::size_t /*count*/,
                               std::span<const std::size_t> /*firstLines*/) {}
  // The file `file` was counted only in part, or not at all; `text` says why and from which byte
  // offset, as words that follow the file's name: "<file>": <text>.
  virtual void FileWarning(const std::string& /*file*/, const std::string& /*text*/) {}
};

// An observer that wants to hear nothing.
inline ReadObserver& SilentReadObserver() {
  static ReadObserver silent;
  return silent;
}

}  // namespace termsift
