#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/corpus/counts/sharehandoff.h"
#include "core/corpus/counts/shortwordcounter.h"
#include "core/corpus/counts/wordtable.h"

namespace termsift {

// Takes the words of one file, in order, and counts them in the table as one AddWord each would,
// only faster: a word type whose UTF-8 fits in 16 bytes is counted by a ShortWordCounter keyed by
// that UTF-8, zero-padded, and only longer ones are looked up by their text. The counter belongs
// to the caller, so that the files of a list share it and only the first file that holds a word
// type pays for taking it in. The words are held back in small batches so that the memory loads
// of their lookups overlap. The order of entry, the counts and the word at which a count past
// kMaxCount is refused are exactly those of adding the words one by one.
// A sink that counts in shares (`kInShares`, ShareSink) numbers every word and hands those of
// other shares on; the plain WordSink does neither, as most texts are counted whole.
//   WordSink sink(table, shortWords, file, lowerCase);
//   char16_t* word = sink.Space(length);  // write the word's units, then
//   sink.Commit(word, units);
//   sink.Finish();
template <bool kInShares>
class BasicWordSink {
 public:
  // `shortWords` counts in front of `table`.
  BasicWordSink(WordTable& table, ShortWordCounter& shortWords, const std::string& file,
                bool lowerCase) requires(!kInShares);
  // Only the word types of `share` count; the words of other shares are handed on.
  BasicWordSink(WordTable& table, ShortWordCounter& shortWords, const std::string& file,
                bool lowerCase, const WordShare& share) requires(kInShares);

  // Counts the words of a batch that the reader of the text handed on, all of this share, with
  // their ordinals.
  void Take(const WordBatch& batch) requires(kInShares);

  // A word of `length` ASCII bytes, lower-cased here when asked. The 16 bytes from `word` are
  // read when `textEnd - word` allows.
  void AddAscii(const unsigned char* word, std::size_t length, const unsigned char* textEnd) {
    if (length > 16) {
      AddLongAscii(word, length);
      return;
    }
    const std::array<std::uint64_t, 2> halves = KeyBytes(word, length, textEnd);
    AddAsciiKey(halves[0], halves[1]);
  }

  // A word of at most 16 ASCII bytes, given as those bytes zero-padded to 128 bits (the first
  // in the lowest byte of `low`); lower-cased here when asked. The halves come as two numbers:
  // an array of them was kept in memory, and read back whole in a 16-byte load that could not
  // take its bytes from the two smaller stores just made, which stalled every word.
  void AddAsciiKey(std::uint64_t low, std::uint64_t high) {
    if (lowerCase_) {
      low = LowerAscii(low);
      high = LowerAscii(high);
    }
    Hold(Key{low, high});
  }

  // A word given as the UTF-8 of its word type exactly (never lower-cased here), read as
  // AddAscii reads.
  void AddUtf8(const unsigned char* word, std::size_t length, const unsigned char* textEnd) {
    if (length > 16) {
      AddLongUtf8(word, length);
      return;
    }
    const std::array<std::uint64_t, 2> halves = KeyBytes(word, length, textEnd);
    Hold(Key{halves[0], halves[1]});
  }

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

  static constexpr std::size_t kBatchSize = 64;

  // Counting in shares, the number of words given before a word; else nothing.
  struct NoOrdinal {
    explicit NoOrdinal(std::uint32_t) {}
  };
  using Ordinal = std::conditional_t<kInShares, std::uint32_t, NoOrdinal>;

  // A word held back: by its key, or, with a zero key, by its text in the arena; with its
  // ordinal.
  struct Token {
    Key key;
    std::u16string_view word;
    [[no_unique_address]] Ordinal ordinal{0};
  };

  // Adds 0x20 to the bytes from 'A' to 'Z', eight at once; the bytes must be ASCII.
  static std::uint64_t LowerAscii(std::uint64_t bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const std::uint64_t atLeastA = bytes + 0x3F3F3F3F3F3F3F3FULL;
    const std::uint64_t pastZ = bytes + 0x2525252525252525ULL;
    return bytes | (((atLeastA & ~pastZ) & kHighBits) >> 2);
  }

  // The first `length` (at most 16) bytes at `word`, zero-padded to 128 bits.
  static std::array<std::uint64_t, 2> KeyBytes(const unsigned char* word, std::size_t length,
                                               const unsigned char* textEnd) {
    std::array<std::uint64_t, 2> halves{};
    if (textEnd - word >= 16) {
      std::memcpy(halves.data(), word, 16);
      if (length < 16) {
        const std::size_t bits = 8 * length;
        halves[1] &= bits <= 64 ? 0 : (std::uint64_t{1} << (bits - 64)) - 1;
        if (bits < 64) {
          halves[0] &= (std::uint64_t{1} << bits) - 1;
        }
      }
    } else {
      for (std::size_t i = 0; i < length; ++i) {
        halves[i / 8] |= std::uint64_t{word[i]} << (8 * (i % 8));
      }
    }
    return halves;
  }

  void Hold(const Key& key) {
    Ordinal ordinal{0};
    if constexpr (kInShares) {
      ordinal = sharing_.handOff.NextOrdinal();
      if (sharing_.handOff.HandedOnByKey(key, ordinal)) {
        return;
      }
    }
    Keep(Token{key, {}, ordinal});
  }

  // Holds the word back, its text (if any) being the last in the arena. The token is written
  // field by field: copied whole, it was built on the stack and read back in 16-byte loads that
  // could not take their bytes from the smaller stores just made, which stalled every word.
  void Keep(const Token& token) {
    Token& kept = tokens_[held_++];
    kept.key.low = token.key.low;
    kept.key.high = token.key.high;
    kept.word = token.word;
    kept.ordinal = token.ordinal;
    arenaUsed_ += token.word.size();
    if (held_ == kBatchSize) {
      Flush();
    }
  }

  void AddLongAscii(const unsigned char* word, std::size_t length);
  void AddLongUtf8(const unsigned char* word, std::size_t length);
  // Counts the word in the short-word counter, taking it in there if there is room; false when
  // the counter is full and lacks it, so that it goes to the table.
  bool CountKeyed(const Key& key, Ordinal ordinal);
  // Counts the words of run_ in the table and clears it.
  void CountRun();
  // A text of very many word types misses the full short-word counter for most short words,
  // paying for a lookup there and in the table: once that is so, all words go to the table.
  void GiveUpKeysIfMostlyMissed();
  // The word type of a key, written to `units` (room for 16).
  static std::u16string_view WidenInto(const Key& key, char16_t* units);
  void Flush();

  WordTable& table_;
  ShortWordCounter& shortWords_;
  const std::string& file_;
  bool lowerCase_;
  std::array<Token, kBatchSize> tokens_{};
  std::size_t held_ = 0;
  std::vector<std::u16string_view> run_;  // consecutive words looked up by their text
  std::unique_ptr<char16_t[]> arena_;     // the text of the words held back
  std::size_t arenaSize_ = 0;
  std::size_t arenaUsed_ = 0;
  std::array<char16_t, 16> widened_{};
  std::array<char16_t, kBatchSize * 16> runText_{};  // keyed words of run_, widened
  bool useKeys_ = true;
  std::size_t keyedHits_ = 0;  // keyed words the counter held, since the misses were last weighed
  std::size_t missesSinceCheck_ = 0;
  // Counting in shares: where the words of other shares go, and the ordinals and table positions
  // of the words of run_.
  struct Sharing {
    ShareHandOff handOff;
    std::vector<std::uint32_t> runOrdinals{};
    std::array<std::size_t, kBatchSize> runPositions{};
  };
  struct NotSharing {};
  [[no_unique_address]] std::conditional_t<kInShares, Sharing, NotSharing> sharing_;
};

using WordSink = BasicWordSink<false>;
using ShareSink = BasicWordSink<true>;

}  // namespace termsift
