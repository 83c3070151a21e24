// The statistics pass of a large run: one pair of limits per distinct reference frequency, for a
// corpus of about 100 million tokens with word counts falling off as 1/rank, and an explored text
// of 10 million tokens. The step-by-step form runs on a few of the groups only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/stats/confidencelimits.h"
#include "core/stats/confidencelimits_exact.h"

namespace {

struct SyntheticRun {
  termsift::Count N = 0;
  termsift::Count n = 10'000'000;
  std::vector<termsift::Count> groups;  // distinct reference frequencies, ascending
  std::vector<termsift::Count> subset;  // a few of them, from rare to the most frequent
};

const SyntheticRun& Synthetic() {
  static const SyntheticRun run = [] {
    constexpr std::uint64_t kTypes = 3'000'000;
    constexpr double kTopCount = 6.46e6;  // makes the counts add up to about 100 million
    SyntheticRun r;
    std::set<termsift::Count> distinct;
    std::uint64_t total = 0;
    for (std::uint64_t rank = 1; rank <= kTypes; ++rank) {
      const auto count = static_cast<termsift::Count>(kTopCount / static_cast<double>(rank));
      distinct.insert(count);
      total += count;
    }
    r.N = static_cast<termsift::Count>(total);
    r.groups.assign(distinct.begin(), distinct.end());
    for (const double share : {0.0, 0.5, 0.8, 0.95, 1.0}) {
      const auto at = static_cast<std::size_t>(share * static_cast<double>(r.groups.size() - 1));
      r.subset.push_back(r.groups[at]);
    }
    return r;
  }();
  return run;
}

constexpr long double kTail = 0.025L;  // level 95

void RunGroups(benchmark::State& state, const std::vector<termsift::Count>& groups,
               termsift::ConfidenceInterval (*limits)(termsift::Count, termsift::Count,
                                                      termsift::Count, long double)) {
  const SyntheticRun& run = Synthetic();
  for (auto _ : state) {
    for (const termsift::Count K : groups) benchmark::DoNotOptimize(limits(run.N, run.n, K, kTail));
  }
  state.counters["groups"] = static_cast<double>(groups.size());
  state.counters["per_group"] = benchmark::Counter(
      static_cast<double>(groups.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FastWholePass(benchmark::State& state) {
  RunGroups(state, Synthetic().groups, termsift::ConfidenceLimits);
}
void BM_FastSubset(benchmark::State& state) {
  RunGroups(state, Synthetic().subset, termsift::ConfidenceLimits);
}
void BM_StepByStepSubset(benchmark::State& state) {
  RunGroups(state, Synthetic().subset, termsift::ConfidenceLimitsReference);
}
// What a near-tie costs: the same groups summed again in quadruple precision.
termsift::ConfidenceInterval QuadrupleLimits(termsift::Count N, termsift::Count n,
                                             termsift::Count K, long double q) {
  return termsift::detail::ComputeExactQuantilesWide(N, n, K, q).limits;
}
void BM_QuadrupleSubset(benchmark::State& state) {
  RunGroups(state, Synthetic().subset, QuadrupleLimits);
}

BENCHMARK(BM_FastWholePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastSubset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepByStepSubset)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QuadrupleSubset)->Unit(benchmark::kMillisecond);

// Keeps the seconds per group of every benchmark so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto found = run.counters.find("per_group");
      if (found != run.counters.end()) perGroup_[run.run_name.function_name] = found->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() const {
    const auto fast = perGroup_.find("BM_FastSubset");
    const auto stepwise = perGroup_.find("BM_StepByStepSubset");
    const auto whole = perGroup_.find("BM_FastWholePass");
    const auto quadruple = perGroup_.find("BM_QuadrupleSubset");
    if (fast == perGroup_.end() || stepwise == perGroup_.end()) return;
    const SyntheticRun& run = Synthetic();
    std::printf("\nN = %llu, n = %llu, %zu groups\n", static_cast<unsigned long long>(run.N),
                static_cast<unsigned long long>(run.n), run.groups.size());
    if (whole != perGroup_.end()) {
      std::printf("fast form, whole pass: %.3f ms (%.2f us per group)\n",
                  whole->second * 1e3 * static_cast<double>(run.groups.size()),
                  whole->second * 1e6);
    }
    std::printf("same %zu groups: fast %.2f us, step by step %.1f ms per group; ratio %.0f\n",
                run.subset.size(), fast->second * 1e6, stepwise->second * 1e3,
                stepwise->second / fast->second);
    if (quadruple != perGroup_.end()) {
      std::printf(
          "a near-tie settled in quadruple precision: %.2f ms per group; %.0f times "
          "faster than the step-by-step walk\n",
          quadruple->second * 1e3, stepwise->second / quadruple->second);
    }
  }

 private:
  std::map<std::string, double> perGroup_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
