#include "core/corpus/counts/wordsink.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/corpus/counts/countoverflow.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

constexpr std::size_t kFirstArenaSize = std::size_t{1} << 14;

}  // namespace

template <bool kInShares>
BasicWordSink<kInShares>::BasicWordSink(WordTable& table, ShortWordCounter& shortWords,
                                        const std::string& file,
                                        bool lowerCase) requires(!kInShares)
    : table_(table), shortWords_(shortWords), file_(file), lowerCase_(lowerCase) {
  run_.reserve(kBatchSize);
}

template <bool kInShares>
BasicWordSink<kInShares>::BasicWordSink(WordTable& table, ShortWordCounter& shortWords,
                                        const std::string& file, bool lowerCase,
                                        [[maybe_unused]] const WordShare& share) requires(kInShares)
    : table_(table), shortWords_(shortWords), file_(file), lowerCase_(lowerCase) {
  run_.reserve(kBatchSize);
  // Set here rather than in the initializer list, as some compilers instantiate this
  // constructor for the plain sink too, which has no such member.
  if constexpr (kInShares) {
    sharing_.handOff = ShareHandOff(share, table.size());
    sharing_.runOrdinals.reserve(kBatchSize);
  }
}

template <bool kInShares>
void BasicWordSink<kInShares>::Take(const WordBatch& batch) requires(kInShares) {
  const char16_t* text = batch.text.data();
  for (const WordBatch::Word& word : batch.words) {
    if (word.key.low != 0) {
      Keep(Token{word.key, {}, Ordinal{word.ordinal}});
      continue;
    }
    char16_t* const units = Space(word.length);
    std::copy_n(text, word.length, units);
    text += word.length;
    Keep(Token{Key{}, std::u16string_view(units, word.length), Ordinal{word.ordinal}});
  }
}

template <bool kInShares>
void BasicWordSink<kInShares>::AddLongAscii(const unsigned char* word, std::size_t length) {
  char16_t* const units = Space(length);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char byte = word[i];
    units[i] = lowerCase_ && byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte;
  }
  Commit(units, length);
}

template <bool kInShares>
void BasicWordSink<kInShares>::AddLongUtf8(const unsigned char* word, std::size_t length) {
  char16_t* const units = Space(length);
  Commit(units, DecodeUtf8(std::string_view(reinterpret_cast<const char*>(word), length), units));
}

template <bool kInShares>
char16_t* BasicWordSink<kInShares>::Space(std::size_t length) {
  if (arenaUsed_ + length > arenaSize_) {
    Flush();
    if (length > arenaSize_) {
      arenaSize_ = std::max(length, kFirstArenaSize);
      arena_ = std::make_unique_for_overwrite<char16_t[]>(arenaSize_);
    }
  }
  return arena_.get() + arenaUsed_;
}

template <bool kInShares>
void BasicWordSink<kInShares>::Commit(const char16_t* word, std::size_t length) {
  if (length > kMaxWordLength) {
    ThrowWordTooLong(file_);
  }
  const Key key = KeyOfUnits(word, length);
  if (key.low != 0) {
    Hold(key);
    return;
  }
  Ordinal ordinal{0};
  if constexpr (kInShares) {
    ordinal = sharing_.handOff.NextOrdinal();
    if (sharing_.handOff.HandedOnByUnits({word, length}, ordinal)) {
      return;
    }
  }
  Keep(Token{Key{}, std::u16string_view(word, length), ordinal});
}

template <bool kInShares>
bool BasicWordSink<kInShares>::CountKeyed(const Key& key, Ordinal ordinal) {
  switch (shortWords_.Count(key)) {
    case ShortWordCounter::Result::kCounted:
      ++keyedHits_;
      return true;
    case ShortWordCounter::Result::kOverflow:
      ThrowCountOverflow(WidenInto(key, widened_.data()), file_);
    case ShortWordCounter::Result::kUnknown:
      break;
  }
  if (shortWords_.Full()) {
    GiveUpKeysIfMostlyMissed();
    return false;
  }
  const std::u16string_view word = WidenInto(key, widened_.data());
  const std::size_t position = table_.AddCountFindingPosition(word, 1);
  if (position == WordTable::npos) {
    ThrowCountOverflow(word, file_);
  }
  if constexpr (kInShares) {
    sharing_.handOff.NoteIfNew(position, ordinal);
  }
  shortWords_.Remember(key, position);
  return true;
}

template <bool kInShares>
void BasicWordSink<kInShares>::GiveUpKeysIfMostlyMissed() {
  constexpr std::size_t kWindow = 1 << 16;
  if (!useKeys_ || ++missesSinceCheck_ < kWindow) {
    return;
  }
  if (keyedHits_ < kWindow) {
    // The counts held so far go to the table now: from here on, to the end of the file, it alone
    // counts, and the counter looks at the table's counts afresh for the next file.
    shortWords_.Flush();
    shortWords_.TableChangedElsewhere();
    useKeys_ = false;
  }
  missesSinceCheck_ = 0;
  keyedHits_ = 0;
}

template <bool kInShares>
std::u16string_view BasicWordSink<kInShares>::WidenInto(const Key& key, char16_t* units) {
  if (((key.low | key.high) & 0x8080808080808080ULL) == 0) {
    // A key has no zero byte before its end, so its length is where its last nonzero byte is.
    // All sixteen bytes are widened, the padding to zeros beyond the word.
    const std::size_t size =
        key.high != 0 ? 16 - std::countl_zero(key.high) / 8 : 8 - std::countl_zero(key.low) / 8;
#if defined(__SSE2__)
    const __m128i bytes =
        _mm_set_epi64x(static_cast<long long>(key.high), static_cast<long long>(key.low));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 8), _mm_unpackhi_epi8(bytes, zero));
#else
    for (std::size_t i = 0; i < 8; ++i) {
      units[i] = static_cast<char16_t>((key.low >> (8 * i)) & 0xFF);
      units[8 + i] = static_cast<char16_t>((key.high >> (8 * i)) & 0xFF);
    }
#endif
    return {units, size};
  }
  std::array<unsigned char, 16> bytes{};
  std::memcpy(bytes.data(), &key.low, 8);
  std::memcpy(bytes.data() + 8, &key.high, 8);
  const std::size_t size = std::find(bytes.begin(), bytes.end(), 0) - bytes.begin();
  return {units,
          DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), units)};
}

template <bool kInShares>
void BasicWordSink<kInShares>::Flush() {
  if (useKeys_) {
    for (std::size_t i = 0; i < held_; ++i) {
      shortWords_.Prefetch(tokens_[i].key);
    }
  }
  // In the order of the text. A keyed word the counter holds, or takes in, is counted there by
  // itself; the others gather in a run that the table looks up at once, so that the memory
  // loads of its lookups overlap. The run is counted before any word the counter takes in, so
  // the order of entry stays that of the text.
  try {
    run_.clear();
    if constexpr (kInShares) {
      sharing_.runOrdinals.clear();
    }
    char16_t* widened = runText_.data();
    for (std::size_t i = 0; i < held_; ++i) {
      const Token& token = tokens_[i];
      if (token.key.low == 0) {
        run_.push_back(token.word);
        if constexpr (kInShares) {
          sharing_.runOrdinals.push_back(token.ordinal);
        }
        continue;
      }
      if (useKeys_) {
        if (!run_.empty()) {
          CountRun();
          widened = runText_.data();
        }
        if (CountKeyed(token.key, token.ordinal)) {
          continue;
        }
      }
      if constexpr (kInShares) {
        sharing_.runOrdinals.push_back(token.ordinal);
      }
      // Built in place from its parts: copied whole, the view returned in two registers went
      // through memory and back in one 16-byte load that stalled on the two stores before it.
      const std::u16string_view word = WidenInto(token.key, widened);
      run_.emplace_back(word.data(), word.size());
      widened += word.size();
    }
    CountRun();
  } catch (...) {
    held_ = 0;
    arenaUsed_ = 0;
    throw;
  }
  held_ = 0;
  arenaUsed_ = 0;
}

template <bool kInShares>
void BasicWordSink<kInShares>::CountRun() {
  std::size_t added = 0;
  if constexpr (!kInShares) {
    added = table_.AddWords(run_);
  } else {
    static constexpr std::array<Count, kBatchSize> kOnes = [] {
      std::array<Count, kBatchSize> ones{};
      ones.fill(1);
      return ones;
    }();
    added = table_.AddCountsFindingPositions(run_, std::span(kOnes).first(run_.size()),
                                             sharing_.runPositions);
    for (std::size_t i = 0; i < added; ++i) {
      sharing_.handOff.NoteIfNew(sharing_.runPositions[i], sharing_.runOrdinals[i]);
    }
  }
  if (added < run_.size()) {
    ThrowCountOverflow(run_[added], file_);
  }
  run_.clear();
  if constexpr (kInShares) {
    sharing_.runOrdinals.clear();
  }
}

template <bool kInShares>
void BasicWordSink<kInShares>::Finish() {
  try {
    Flush();
    if constexpr (kInShares) {
      sharing_.handOff.HandOnTheRest();
    }
  } catch (...) {
    shortWords_.Flush();
    throw;
  }
  shortWords_.Flush();
}

template class BasicWordSink<false>;
template class BasicWordSink<true>;

}  // namespace termsift
