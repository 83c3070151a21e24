/*
 * Orders the hits of a concordance by a word near the node. SortHits reads each hit's context,
 * lets ContextWord pick the word and gives each distinct word a number; it then sorts the distinct
 * words, turns their order into ranks and stably sorts the hit indices by rank. Memory for text
 * thus grows with the number of distinct words, not of hits. The hits themselves are not moved:
 * callers get indices into the list.
 */
#include "core/concordance/concordancesort.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "core/corpus/formats/readers.h"
#include "core/corpus/letters/casefold.h"
#include "core/corpus/letters/isletter.h"

namespace termsift {

namespace {

// Wide enough for three words on each side of most nodes.
constexpr std::size_t kSortWidth = 160;

// The words of `text` in order, as `format` cuts them.
std::vector<std::u16string> WordsOf(std::u16string_view text, int format, bool caseSensitive) {
  std::vector<std::u16string> words;
  std::u16string word;
  // Closes the current word, if there is one; runs of separators therefore yield no empty words.
  const auto end = [&] {
    if (!word.empty()) {
      words.push_back(format == 1 ? ArabicWordType(word) : word);
      word.clear();
    }
  };
  for (const char16_t unit : text) {
    bool inWord = false;
    if (format <= 1) {
      // Lower-casing serves only the letter test; the word keeps the unit as it was written.
      inWord = IsLetter(caseSensitive ? unit : LowerCase(unit));
    } else {
      const bool separator = (format == 3 && unit == u' ') || (format == 4 && unit == u'\t');
      inWord = !separator && unit != u'\r' && unit != u'\n';
    }
    if (inWord) {
      word += unit;
    } else {
      end();
    }
  }
  // The last word has no separator after it when the text ends inside it.
  end();
  return words;
}

}  // namespace

std::optional<ConcordanceOrder> ConcordanceOrderNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, ConcordanceOrder>, 7> kNames{{
      {"position", ConcordanceOrder::kPosition},
      {"1L", ConcordanceOrder::k1L},
      {"2L", ConcordanceOrder::k2L},
      {"3L", ConcordanceOrder::k3L},
      {"1R", ConcordanceOrder::k1R},
      {"2R", ConcordanceOrder::k2R},
      {"3R", ConcordanceOrder::k3R},
  }};
  for (const auto& [text, order] : kNames) {
    if (text == name) {
      return order;
    }
  }
  return std::nullopt;
}

std::u16string ContextWord(const ConcordanceLine& line, int format, bool caseSensitive, int n,
                           bool left) {
  const std::vector<std::u16string> words =
      WordsOf(left ? line.left : line.right, format, caseSensitive);
  const auto count = static_cast<std::size_t>(n);
  if (count == 0 || count > words.size()) {
    return {};
  }
  // Counting starts at the node: with "one two three" on the left, n = 1 gives "three", while on
  // the right it gives "one".
  return left ? words[words.size() - count] : words[count - 1];
}

bool PlainWordLess(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t x, char16_t y) { return LowerCase(x) < LowerCase(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lower)) {
    return false;
  }
  // Reached only when the words are equal but for case; the tie-break puts "The" before "the", as
  // T (0x54) is below t (0x74).
  return a < b;
}

std::vector<std::uint32_t> SortHits(const HitList& hits, int format, bool caseSensitive,
                                    ConcordanceOrder order, const WordLess& less,
                                    const std::string& encoding, const SortProgress& keepGoing) {
  std::vector<std::uint32_t> indices(hits.size());
  std::iota(indices.begin(), indices.end(), 0U);
  if (order == ConcordanceOrder::kPosition) {
    return indices;
  }
  // The arithmetic relies on the enumerators' order, the position first, then three left, then
  // three right: k2R is 5, so n = 5 - 3 = 2.
  const int step = static_cast<int>(order);
  const bool left = step <= static_cast<int>(ConcordanceOrder::k3L);
  const int n = left ? step : step - static_cast<int>(ConcordanceOrder::k3L);
  // Each hit gets the number of its word; the distinct words alone are kept and compared.
  std::unordered_map<std::u16string, std::uint32_t> numbers;
  std::vector<std::uint32_t> wordOf(hits.size());
  const ContextSettings settings{kSortWidth, false};
  ContextReader reader(encoding, ReadPattern::kForward);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // The first question comes before any context is read, then one every 4096 hits.
    if (i % 4096 == 0 && !keepGoing(i)) {
      return {};
    }
    const HitList::File& file = hits.files()[hits.FileOf(i)];
    const ConcordanceLine line = reader.Read(file.name, *file.layout, hits[i], settings);
    // The size is taken before the insertion, so new words are numbered 0, 1, 2 and so on without
    // gaps, and a known word keeps its number. Hits without such a word share the empty one.
    const auto [at, added] = numbers.try_emplace(ContextWord(line, format, caseSensitive, n, left),
                                                 static_cast<std::uint32_t>(numbers.size()));
    wordOf[i] = at->second;
  }
  // Pointers to the map's keys, indexed by word number; they hold because the map is not changed
  // from here on.
  std::vector<const std::u16string*> words(numbers.size());
  for (const auto& [word, number] : numbers) {
    words[number] = &word;
  }
  std::vector<std::uint32_t> byWord(words.size());
  std::iota(byWord.begin(), byWord.end(), 0U);
  std::sort(byWord.begin(), byWord.end(),
            [&](std::uint32_t a, std::uint32_t b) { return less(*words[a], *words[b]); });
  // Words that compare equal share a rank, so that their hits stay in position order.
  std::vector<std::uint32_t> rank(words.size());
  std::uint32_t current = 0;
  for (std::size_t r = 0; r < byWord.size(); ++r) {
    if (r > 0 && less(*words[byWord[r - 1]], *words[byWord[r]])) {
      ++current;
    }
    rank[byWord[r]] = current;
  }
  // The indices start in position order and the sort is stable, which is what keeps hits of equal
  // rank in that order.
  std::stable_sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
    return rank[wordOf[a]] < rank[wordOf[b]];
  });
  return indices;
}

}  // namespace termsift
