/*
 * Checks whether the texts to explore and the reference corpus fit together, and words the
 * messages for when they do not. FileInBothLists compares files by identity before their contents
 * matter, while FirstWordNotContained compares the finished word tables. EndsRunEarly later tells
 * from a message's text alone whether it closed the run, so the wording made here and the test
 * there must agree.
 */
#include "core/run/runchecks.h"

#include <set>

#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"
#include "core/corpus/input/bytesource.h"
#include "core/run/runmessages.h"

namespace termsift {

namespace {

// Standard input, and a name that named no file, are no file's.
std::optional<FileIdentity> IdentityOf(const std::string& file, const FileFacts& facts) {
  if (IsStandardInput(file) || !facts.found) {
    return std::nullopt;
  }
  return facts.Identity();
}

}  // namespace

// Each line is tidied by itself so that entry i of files and facts belongs to line i; a line that
// yields no file still takes its place.
TidiedList TidiedLines(const FileList& lines) {
  TidiedList tidied;
  for (const std::string& line : lines) {
    const TidiedList file = Tidied({line});
    tidied.files.push_back(file.files.empty() ? std::string() : file.files.front());
    tidied.facts.push_back(file.facts.empty() ? FileFacts{} : file.facts.front());
  }
  return tidied;
}

// Needs files and facts of equal length in each list, as both are read with one index. Entries
// without an identity are left out, so two missing files never count as the same one.
std::optional<std::string> FileInBothLists(const TidiedList& explored,
                                           const TidiedList& reference) {
  std::set<FileIdentity> referenceFiles;
  for (std::size_t i = 0; i < reference.files.size(); ++i) {
    if (const std::optional<FileIdentity> identity =
            IdentityOf(reference.files[i], reference.facts[i])) {
      referenceFiles.insert(*identity);
    }
  }
  for (std::size_t i = 0; i < explored.files.size(); ++i) {
    const std::optional<FileIdentity> identity = IdentityOf(explored.files[i], explored.facts[i]);
    if (identity && referenceFiles.contains(*identity)) {
      return explored.files[i];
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
    // Equal counts pass: 3 in both tables is fine, while 5 against 3 stops the search and returns
    // both numbers.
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

// The first three messages are compared whole; the last carries a word and its counts, so only its
// fixed lead can be recognised. Changing how NotContainedMessage begins would break this test.
bool EndsRunEarly(std::string_view message) {
  return message == kNoInputMessage || message == kNoDataMessage ||
         message == kExploredLargerMessage || message.starts_with(kNotContainedLead);
}

}  // namespace termsift
