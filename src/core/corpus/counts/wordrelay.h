#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/corpus/counts/shortwordcounter.h"

namespace termsift {

// Words of a text in their order, each with its ordinal (the number of words of the text before
// it): by its short-word key, or, with a zero key, as the next `length` units of `text`.
struct WordBatch {
  struct Word {
    ShortWordCounter::Key key;
    std::uint32_t ordinal = 0;
    std::uint32_t length = 0;
  };
  std::vector<Word> words;
  std::u16string text;
};

// Hands batches of words from the thread that reads a text to one that counts some of its word
// types, in order, holding at most a few at a time so that the reader waits rather than the
// memory growing. Either side may give up, which the other then sees.
//   reader: relay.Pass(batch) for each full batch, then relay.Close() (or relay.GiveUp());
//   counter: while (relay.Take(batch)) count the words of batch;
class WordRelay {
 public:
  // Thrown by Pass once the counting side gave up.
  struct GivenUp {};

  // At most `capacity` batches (at least 1) wait at a time.
  explicit WordRelay(std::size_t capacity) : capacity_(capacity) {}

  // Hands `batch` over, waiting while the relay is full, and leaves an empty batch in its place
  // (one handed back, to save allocating anew). Throws GivenUp once either side gave up.
  void Pass(WordBatch& batch);
  // No more batches come: Take hands out those waiting, then says there are none.
  void Close();
  // Either side stops: the reader's next Pass throws, the counter's next Take says there are no
  // more.
  void GiveUp();
  // Puts the next batch into `batch`, whose words have been counted, waiting for one; false when
  // the relay was closed and is empty, or either side gave up.
  bool Take(WordBatch& batch);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WordBatch> waiting_;
  std::vector<WordBatch> spare_;
  std::size_t capacity_;
  bool closed_ = false;
  bool givenUp_ = false;
};

}  // namespace termsift
