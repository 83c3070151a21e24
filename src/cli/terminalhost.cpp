#include "cli/terminalhost.h"

#include "core/common/visiblename.h"
#include "core/run/runmessages.h"

namespace termsift::cli {

TerminalHost::TerminalHost(std::ostream& messages, bool showProgress,
                           std::filesystem::path batchOutput)
    : messages_(messages), showProgress_(showProgress), batchOutput_(std::move(batchOutput)) {}

TerminalHost::~TerminalHost() {
  ClearProgress();
}

void TerminalHost::ShowMessage(std::string_view text) {
  ClearProgress();
  messages_ << text << '\n' << std::flush;
  if (text == kNoInputMessage || text == kNoDataMessage || text == kExploredLargerMessage) {
    endedEarly_ = true;
  }
}

std::filesystem::path TerminalHost::BatchOutputDirectory() const {
  return batchOutput_.parent_path();
}

void TerminalHost::Progress(std::string_view what, std::size_t done, std::size_t total) {
  if (!showProgress_) {
    return;
  }
  // Rewrites one line of the terminal: carriage return, then erase to the end of the line.
  messages_ << "\r\x1b[K" << what << " (" << done << '/' << total << ')' << std::flush;
  progressShown_ = true;
}

void TerminalHost::EntryPassedOver(const std::string& entry, PassOverReason reason) {
  ClearProgress();
  const char* why = reason == PassOverReason::kNoSuchFile  ? "no such file"
                    : reason == PassOverReason::kDirectory ? "a directory"
                                                           : "not a regular file";
  messages_ << "Passed over \"" << VisibleName(entry) << "\": " << why << '\n' << std::flush;
}

void TerminalHost::LinesPassedOver(const std::string& file, std::size_t count,
                                   std::span<const std::size_t> firstLines) {
  ClearProgress();
  messages_ << "Passed over " << count << (count == 1 ? " line" : " lines")
            << " without a valid count in \"" << VisibleName(file) << "\" ("
            << (firstLines.size() == 1 ? "line " : "lines ");
  for (std::size_t i = 0; i < firstLines.size(); ++i) {
    messages_ << (i > 0 ? ", " : "") << firstLines[i];
  }
  messages_ << (count > firstLines.size() ? ", ...)" : ")") << '\n' << std::flush;
}

void TerminalHost::FileWarning(const std::string& file, const std::string& text) {
  ClearProgress();
  messages_ << '"' << VisibleName(file) << "\": " << text << '\n' << std::flush;
}

void TerminalHost::ClearProgress() {
  if (progressShown_) {
    messages_ << "\r\x1b[K" << std::flush;
    progressShown_ = false;
  }
}

}  // namespace termsift::cli
