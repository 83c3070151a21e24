/*
 * Measures how fast zmer counts words in generated text. Each benchmark builds its bytes and
 * passes them with a format to CountFile, which writes them to a temporary file before the timed
 * loop and counts that file into a new table on every iteration. The generators start from a fixed
 * state, so repeated runs read the same input.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/corpus/zmer.h"

namespace termsift {
namespace {

// Deterministic pseudo-English: a few thousand word shapes drawn with a skewed distribution.
class TextGenerator {
 public:
  std::string Word() {
    const std::uint64_t pick = Next() % 4096;
    // Squaring pulls the draws down: a pick below 64 gives 0 and the largest, 4095, gives 4094,
    // before the factor of 1 to 8.
    std::uint64_t index = pick * pick / 4096 * (Next() % 8 + 1);  // favours the small indexes
    std::string word;
    // Writes index in base 26, lowest digit first, so 27 becomes "bb"; testing at the end gives
    // index 0 the word "a" instead of no letters.
    do {
      word += static_cast<char>('a' + index % 26);
      index /= 26;
    } while (index != 0);
    if (Next() % 20 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
  }
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat after short cycles, so only the top 31 bits are
    // handed out.
    return state_ >> 33;
  }

 private:
  std::uint64_t state_ = 42;
};

class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "termsift-bench-XXXXXX.txt");
    // The 4 is the length of ".txt", which stays; the X's are replaced in place, so pattern then
    // holds the real name.
    const int descriptor = ::mkstemps(pattern.data(), 4);
    ::close(descriptor);
    name_ = pattern;
    std::ofstream(name_, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  }
  // A copy's destructor would remove the file while the other object still names it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::filesystem::remove(name_); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

std::string RunningText(std::size_t bytes) {
  TextGenerator generator;
  std::string text;
  while (text.size() < bytes) {
    for (int i = 0; i < 12; ++i) {
      text += generator.Word();
      text += generator.Next() % 10 == 0 ? ", " : " ";
    }
    text += ".\n";
  }
  return text;
}

std::string FrequencyList(std::size_t bytes) {
  TextGenerator generator;
  std::string text;
  while (text.size() < bytes) {
    text += generator.Word() + '\t' + std::to_string(generator.Next() % 100000 + 1) + "\r\n";
  }
  return text;
}

void CountFile(benchmark::State& state, const std::string& bytes, int format, bool caseSensitive) {
  const TempFile file(bytes);
  for (auto _ : state) {
    FileList files = {file.name()};
    WordTable table;
    zmer(table, files, format, caseSensitive);
    benchmark::DoNotOptimize(table.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void BM_StandardText(benchmark::State& state) {
  CountFile(state, RunningText(16 << 20), 0, state.range(0) != 0);
}
BENCHMARK(BM_StandardText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_StandardTextUtf8(benchmark::State& state) {
  CountFile(state, "\xEF\xBB\xBF" + RunningText(16 << 20), 0, true);
}
BENCHMARK(BM_StandardTextUtf8)->Unit(benchmark::kMillisecond);

void BM_DelimitedWords(benchmark::State& state) {
  CountFile(state, RunningText(16 << 20), 3, true);
}
BENCHMARK(BM_DelimitedWords)->Unit(benchmark::kMillisecond);

void BM_Concordance(benchmark::State& state) {
  CountFile(state, FrequencyList(16 << 20), 5, true);
}
BENCHMARK(BM_Concordance)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace termsift
