// Usage:
//   termsift-make-shape vocabulary OUT BYTES TYPES   running text drawn evenly from TYPES words
//   termsift-make-shape list OUT LINES               a frequency list, one new word type a line
// Writes deterministic text (the same on every run) for the counting benchmarks.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x = (x ^ (x >> 31)) * 0x7FB5D329728EA185ULL;
  x = (x ^ (x >> 27)) * 0x81DADEF4BC2DD44DULL;
  return x ^ (x >> 33);
}

// Word type number `i`: 4 to 11 lower-case letters, different for every i below 26^4.
std::string Word(std::uint64_t i) {
  std::string word;
  std::uint64_t n = i;
  for (int k = 0; k < 4; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
  std::uint64_t extra = Mix(i);
  const int more = static_cast<int>(extra % 8);
  extra /= 8;
  for (int k = 0; k < more; ++k, extra /= 26) word += static_cast<char>('a' + extra % 26);
  // Types past 26^4 differ by a distinct last letter run.
  for (n = i / 456976; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
  return word;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (argc < 4 || (kind != "vocabulary" && kind != "list") || (kind == "vocabulary" && argc < 5)) {
    std::cerr << "usage: " << argv[0] << " vocabulary OUT BYTES TYPES | list OUT LINES\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  std::string buffer;
  if (kind == "vocabulary") {
    const std::uint64_t bytes = std::strtoull(argv[3], nullptr, 10);
    const std::uint64_t types = std::strtoull(argv[4], nullptr, 10);
    std::uint64_t written = 0;
    for (std::uint64_t token = 0; written < bytes; ++token) {
      buffer += Word(Mix(token + 1) % types);
      buffer += token % 12 == 11 ? '\n' : ' ';
      if (buffer.size() > (1 << 20)) {
        written += buffer.size();
        out << buffer;
        buffer.clear();
      }
    }
  } else {
    const std::uint64_t lines = std::strtoull(argv[3], nullptr, 10);
    for (std::uint64_t line = 0; line < lines; ++line) {
      buffer += Word(line);
      buffer += '\t';
      buffer += std::to_string(1 + Mix(line) % 20000);
      buffer += '\n';
      if (buffer.size() > (1 << 20)) {
        out << buffer;
        buffer.clear();
      }
    }
  }
  out << buffer;
  return out ? 0 : 1;
}
