#include "core/run/runchecks.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"
#include "core/corpus/input/bytesource.h"
#include "core/run/runmessages.h"

namespace termsift {

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

std::optional<FileIdentity> IdentityOf(const std::string& file) {
  if (IsStandardInput(file)) {
    return std::nullopt;
  }
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

FileList Tidied(FileList list) {
  TidyFileList(list);
  return list;
}

FileList TidiedLines(const FileList& lines) {
  FileList files;
  for (const std::string& line : lines) {
    const FileList file = Tidied({line});
    files.push_back(file.empty() ? std::string() : file.front());
  }
  return files;
}

std::optional<std::string> FileInBothLists(const FileList& explored, const FileList& reference) {
  std::set<FileIdentity> referenceFiles;
  for (const std::string& file : reference) {
    if (const std::optional<FileIdentity> identity = IdentityOf(file)) {
      referenceFiles.insert(*identity);
    }
  }
  for (const std::string& file : explored) {
    const std::optional<FileIdentity> identity = IdentityOf(file);
    if (identity && referenceFiles.contains(*identity)) {
      return file;
    }
  }
  return std::nullopt;
}

std::string CountedTwiceMessage(std::string_view file) {
  return "\"" + VisibleName(file) +
         "\" is both a text to explore and part of the reference corpus, so its words are "
         "counted twice. If the reference corpus contains the text to explore, check \"The "
         "reference corpus contains the text to explore\".";
}

std::optional<WordNotContained> FirstWordNotContained(const WordTable& explored,
                                                      const WordTable& reference) {
  for (const WordTable::Entry& entry : explored) {
    const Count inReference = reference.CountOf(entry.word);
    if (entry.cell.H > inReference) {
      return WordNotContained{entry.word, entry.cell.H, inReference};
    }
  }
  return std::nullopt;
}

std::string NotContainedMessage(const WordNotContained& word) {
  return std::string(kNotContainedLead) + "\"" + ToUtf8(WordTypeAsField(word.word)) + "\" occurs " +
         std::to_string(word.explored) + " times in the text to explore but " +
         std::to_string(word.reference) +
         " times in the reference corpus. Uncheck \"The reference corpus contains the text to "
         "explore\".";
}

bool EndsRunEarly(std::string_view message) {
  return message == kNoInputMessage || message == kNoDataMessage ||
         message == kExploredLargerMessage || message.starts_with(kNotContainedLead);
}

}  // namespace termsift
