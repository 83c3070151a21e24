#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/shortwordcounter.h"
#include "corpus/wordtable.h"

namespace termsift {

// Takes the words of one file, in order, and counts them in the table as one AddWord each would,
// only faster: short ASCII words go through a ShortWordCounter, the others are looked up in
// batches whose memory loads overlap. The order of entry, the counts and the word at which a count
// past kMaxCount is refused are exactly those of adding the words one by one.
//   WordSink sink(table, file, lowerCase);
//   char16_t* word = sink.Space(length);  // write the word's units, then
//   sink.Commit(word, units);
//   sink.Finish();
class WordSink {
 public:
  WordSink(WordTable& table, const std::string& file, bool lowerCase);

  // A word of `length` ASCII bytes, lower-cased here when asked; 16 bytes from `word` must be
  // readable when `textEnd - word` allows.
  void AddAscii(const unsigned char* word, std::size_t length, const unsigned char* textEnd);

  // Room for a word of up to `length` code units, valid until Commit.
  char16_t* Space(std::size_t length);
  // Counts the word of `length` units written at `word`, the pointer Space gave. Throws
  // ThrowWordTooLong past kMaxWordLength units.
  void Commit(const char16_t* word, std::size_t length);

  // Counts what is still held back: at the end of the file, or after an error, when what came
  // before the error is counted and nothing after it.
  void Finish();

 private:
  using Key = ShortWordCounter::Key;

  template <typename Widen>
  void CountShort(const Key& key, Widen widen);
  void FlushBatch();

  static constexpr std::size_t kBatchSize = 64;

  WordTable& table_;
  ShortWordCounter shortWords_;
  const std::string& file_;
  bool lowerCase_;
  std::vector<std::u16string_view> batch_;
  std::unique_ptr<char16_t[]> arena_;  // the text of the batch's words
  std::size_t arenaSize_ = 0;
  std::size_t arenaUsed_ = 0;
  std::array<char16_t, 16> shortWord_{};
};

}  // namespace termsift
