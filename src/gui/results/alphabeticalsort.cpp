#include "gui/results/alphabeticalsort.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/results/resultsort.h"
#include "gui/results/collationkey.h"
#include "gui/results/keyorder.h"
#include "gui/results/letterkeys.h"

namespace termsift::gui {

namespace {

// Appends UTF-16 code units as bytes that order as the units do: a unit below 0x80 is its own
// byte, any other three bytes from 0x80 up (its top 4 bits, then 6 and 6), so at the first
// unit that differs the first byte that differs decides the same way.
void AppendUnits(std::vector<std::uint8_t>& bytes, std::u16string_view units) {
  for (const char16_t unit : units) {
    if (unit < 0x80) {
      bytes.push_back(static_cast<std::uint8_t>(unit));
    } else {
      bytes.push_back(static_cast<std::uint8_t>(0x80 | (unit >> 12)));
      bytes.push_back(static_cast<std::uint8_t>((unit >> 6) & 0x3F));
      bytes.push_back(static_cast<std::uint8_t>(unit & 0x3F));
    }
  }
}

// The C locale's key: the case-folded text, as bytes that order as its code units.
void FoldedKey(std::u16string_view text, std::vector<std::uint8_t>& key) {
  key.clear();
  // Case folding maps ASCII letters to small ones and nothing else of ASCII; other texts go
  // through Qt's full folding. Each step over an ASCII text is a plain loop the compiler can
  // run on many units at once.
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) {
    key.resize(text.size());
    std::transform(text.begin(), text.end(), key.begin(), [](char16_t unit) {
      const auto byte = static_cast<std::uint8_t>(unit);
      return static_cast<std::uint8_t>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    });
  } else {
    const QString folded =
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
    AppendUnits(key, std::u16string_view(reinterpret_cast<const char16_t*>(folded.utf16()),
                                         static_cast<std::size_t>(folded.size())));
  }
}

// Keys are made in the entries' order, but after any earlier sort their texts lie scattered on
// the heap: the text of an entry a few places on is fetched while this one's key is made, so
// the waits for memory overlap.
void FetchAhead(const ResultData& data, std::size_t i) {
  constexpr std::size_t kAhead = 16;
  if (i + kAhead < data.size()) __builtin_prefetch(data[i + kAhead].text.data());
}

// Checking a collator for keys made from letters takes some milliseconds, so it is done once
// for each locale.
const LetterKeys& LetterKeysOf(const UCollator* collator, const QLocale& locale) {
  static std::mutex mutex;
  static std::map<QString, std::unique_ptr<const LetterKeys>> checked;
  const std::lock_guard lock(mutex);
  std::unique_ptr<const LetterKeys>& keys = checked[locale.bcp47Name()];
  if (!keys) keys = std::make_unique<const LetterKeys>(collator);
  return *keys;
}

KeyMaker CollationKeyMaker(const UCollator* collator, const LetterKeys& letters,
                           const ResultData& data) {
  return [collator, &letters, &data](std::size_t i, std::vector<std::uint8_t>& key) {
    FetchAhead(data, i);
    key.clear();
    if (!letters.Append(key, data[i].text)) AppendSortKey(collator, data[i].text, key);
  };
}

// Lists shorter than this make their keys on one thread: a second would cost more to start
// than it saves.
constexpr std::size_t kRowsForTwoThreads = 2048;

}  // namespace

void SortAlphabetically(ResultData& data, const QLocale& locale, bool descending) {
  // The C locale has no linguistic order, and its collation keys would keep letter case:
  // there the order is that of the case-folded code units. So it is, too, for a locale whose
  // collation data cannot be loaded.
  const Collator collator = locale.language() == QLocale::C ? nullptr : OpenCollator(locale);
  if (!collator) {
    const KeyMaker folded = [&data](std::size_t i, std::vector<std::uint8_t>& key) {
      FetchAhead(data, i);
      FoldedKey(data[i].text, key);
    };
    ApplyOrder(data, KeyOrder(data.size(), std::span(&folded, 1), descending));
    return;
  }
  // Making collation keys is most of the work, so with two processors each makes half, the
  // second with a collator of its own (a collator is not to be shared between threads); the
  // keys are the same either way.
  const LetterKeys& letters = LetterKeysOf(collator.get(), locale);
  std::vector<KeyMaker> makers{CollationKeyMaker(collator.get(), letters, data)};
  Collator clone;
  if (data.size() >= kRowsForTwoThreads && std::thread::hardware_concurrency() >= 2) {
    UErrorCode status = U_ZERO_ERROR;
    clone.reset(ucol_clone(collator.get(), &status));
    if (U_SUCCESS(status) && clone) {
      makers.push_back(CollationKeyMaker(clone.get(), letters, data));
    }
  }
  ApplyOrder(data, KeyOrder(data.size(), makers, descending));
}

}  // namespace termsift::gui
