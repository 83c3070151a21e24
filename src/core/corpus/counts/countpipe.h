#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/count.h"
#include "core/corpus/counts/batchrelay.h"
#include "core/corpus/counts/wordtable.h"
#include "core/corpus/parallel/onthreads.h"

namespace termsift {

// Words with their counts on their way to a table, which a thread of its own adds while the
// caller reads on, so that reading a long frequency list and counting its words overlap. The
// words reach the table in the order given. When one is refused, as its count would pass
// kMaxCount, those before it stay counted and none after it, and the error comes back from the
// next AddUtf8 or from Finish. Where no thread can be had, the words are counted on the caller's.
//   CountPipe pipe(table, file);
//   for (...) pipe.AddUtf8(word, count);
//   pipe.Finish();
class CountPipe {
 public:
  CountPipe(WordTable& table, const std::string& file);
  CountPipe(const CountPipe&) = delete;
  CountPipe& operator=(const CountPipe&) = delete;
  // Stops the thread; words not yet counted are dropped.
  ~CountPipe();

  // Whether a thread of its own pays for counting about `words` words.
  static bool Pays(std::size_t words);

  // A word given as strict UTF-8. Throws the error of a word refused before.
  void AddUtf8(std::string_view word, Count count);
  // Counts every word given and waits until they are; throws the error of a refused one. After
  // an error of the caller's, the words given before it are counted by this, and an earlier
  // error of a refused word, if there was one, replaces the caller's. It ends the pipe.
  void Finish();

 private:
  // Words handed over at once: their text, where each lies in it, and their counts.
  struct Chunk {
    std::u16string text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length of each word
    std::vector<Count> counts;

    // Empties the chunk, keeping its memory.
    void clear() {
      text.clear();
      spans.clear();
      counts.clear();
    }
  };

  // Hands the words gathered to the counting thread, waiting while enough are waiting.
  void Hand();
  // Adds the words of `chunk` to the table; the error of the one refused, if one is.
  std::exception_ptr CountChunk(const Chunk& chunk);
  // What the counting thread runs.
  void CountHanded();
  // Throws the error of a refused word, if there was one.
  void ThrowIfRefused();

  WordTable& table_;
  const std::string& file_;
  Chunk gathering_;
  std::vector<std::u16string_view> words_;  // the words of the chunk being counted
  BatchRelay<Chunk> relay_;
  // Set by the counting thread before it gives up the relay, so seen by the reader once Pass
  // throws or the thread has ended.
  std::exception_ptr refused_;
  bool threaded_ = false;
  ThreadGroup thread_;
};

namespace detail {
// Words handed to the counting thread at once (4096 unless changed); tests make it small.
void SetCountPipeChunkWords(std::size_t words);
}  // namespace detail

}  // namespace termsift
