#include "run/batchoutput.h"

#include "common/textfile.h"

namespace termsift {

void WriteBatchOutput(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  TextFileWriter out(path);
  for (const std::string& line : lines) {
    out.AddLine(line);
  }
  out.Commit();
}

}  // namespace termsift
