/*
 * Words the notices about entries, lines and files that were passed over or need a warning. The
 * free functions return a complete notice for one event, while PassedOverList stores shorter lines
 * until TakeMessage joins them under one heading and empties the list. Both take names, reasons
 * and line numbers from the same helpers, so their wording agrees.
 */
#include "core/run/passedover.h"

#include "core/common/visiblename.h"

namespace termsift {

namespace {

constexpr std::size_t kLinesShown = 10;

std::string Quoted(const std::string& name) {
  return "\"" + VisibleName(name) + "\"";
}

}  // namespace

// The switch has no default, so a compiler can warn when a new reason is left out. The results are
// string literals and stay valid.
const char* PassOverReasonText(PassOverReason reason) {
  switch (reason) {
    case PassOverReason::kNoSuchFile:
      return "no such file";
    case PassOverReason::kNameTooLong:
      return "file name too long";
    case PassOverReason::kDirectory:
      return "a directory";
    case PassOverReason::kDevice:
      return "a device, not a regular file";
    case PassOverReason::kFifo:
      return "a FIFO (named pipe), not a regular file";
    case PassOverReason::kNotRegularFile:
      break;
  }
  return "not a regular file";
}

std::string LineNumbersText(std::size_t count, std::span<const std::size_t> firstLines) {
  std::string text = firstLines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < firstLines.size(); ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(firstLines[i]);
  }
  return count > firstLines.size() ? text + ", ..." : text;
}

std::string EntryPassedOverText(const std::string& entry, PassOverReason reason) {
  return "Passed over " + Quoted(entry) + ": " + PassOverReasonText(reason);
}

std::string LinesPassedOverText(const std::string& file, std::size_t count,
                                std::span<const std::size_t> firstLines) {
  return "Passed over " + std::to_string(count) + (count == 1 ? " line" : " lines") +
         " without a valid count in " + Quoted(file) + " (" + LineNumbersText(count, firstLines) +
         ")";
}

std::string FileWarningText(const std::string& file, const std::string& text) {
  return Quoted(file) + ": " + text;
}

void PassedOverList::EntryPassedOver(const std::string& entry, PassOverReason reason) {
  // Leaves out "Passed over", which TakeMessage puts once at the top.
  lines_.push_back(Quoted(entry) + ": " + PassOverReasonText(reason));
}

void PassedOverList::LinesPassedOver(const std::string& file, std::size_t count,
                                     std::span<const std::size_t> firstLines) {
  lines_.push_back(Quoted(file) + ": " + std::to_string(count) + (count == 1 ? " line" : " lines") +
                   " without a valid count (" + LineNumbersText(count, firstLines) + ")");
}

void PassedOverList::FileWarning(const std::string& file, const std::string& text) {
  lines_.push_back(Quoted(file) + ": " + text);
}

// With nothing stored it returns the bare heading.
std::string PassedOverList::TakeMessage() {
  std::string message = "Passed over:";
  for (std::size_t i = 0; i < lines_.size() && i < kLinesShown; ++i) {
    message += "\n" + lines_[i];
  }
  // With 13 stored lines, 10 are shown, followed by "and 3 more".
  if (lines_.size() > kLinesShown) {
    message += "\nand " + std::to_string(lines_.size() - kLinesShown) + " more";
  }
  // Cleared last, since the text above still needs the lines and their number; the next message
  // starts afresh.
  lines_.clear();
  return message;
}

}  // namespace termsift
