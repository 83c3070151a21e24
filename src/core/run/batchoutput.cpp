#include "run/batchoutput.h"

namespace termsift {

BatchOutputFile::BatchOutputFile(std::filesystem::path path) : path_(std::move(path)) {
  writer_.emplace(path_);
}

void BatchOutputFile::Write(const std::vector<std::string>& lines) {
  if (!writer_) writer_.emplace(path_);
  if (writer_->WritesInPlace()) {
    for (; linesPassedOn_ < lines.size(); ++linesPassedOn_) writer_->AddLine(lines[linesPassedOn_]);
    writer_->Flush();
    return;
  }
  for (const std::string& line : lines) writer_->AddLine(line);
  writer_->Commit();
  writer_.reset();
}

}  // namespace termsift
