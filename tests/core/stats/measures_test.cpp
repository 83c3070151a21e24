/*
 * Checks the keyness measures against values computed elsewhere, then their registry and column
 * headers. Each row of kCases holds one set of counts with the results expected of it; the first
 * test passes the rows through the measure functions to ExpectClose, which chooses between exact
 * and relative comparison. The other tests cover counts that leave the measures undefined, the
 * chi-squared tail on its own, and the lookup of measures and columns by name.
 */
#include "core/stats/measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace termsift {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// For the counts {35, 140, 12000, 238000}, 35/12000 and 140/238000 give 2916.67 and 588.24 per
// million. The percentage difference is (2916.67 - 588.24) / 588.24 = 395.83 %, and simple maths
// with S = 1 is 2917.67 / 589.24 = 4.95.
struct Case {
  KeynessCounts counts;
  double perMillionText;
  double perMillionReference;
  // Carries no sign: {1, 99, 100, 900} gives 15.24 although the text has the lower rate. The
  // direction shows in logRatio and percentDiff.
  double logLikelihood;
  double p;
  // log2 of the quotient of the rates, with a zero count taken as 0.5. For {0, 50, 10000,
  // 1000000}, 0.5/10000 equals 50/1000000, hence 0; for {25, 0, 10000, 1000000} it is log2(0.0025
  // / 0.0000005) = 12.29.
  double logRatio;
  double percentDiff;
  // The log-likelihood less the natural logarithm of both totals together: 51.2532 - ln(12000 +
  // 238000) = 38.8240.
  double bic;
  double simpleMaths;      // S = 1
  double simpleMathsHalf;  // S = 0.5
};

// Computed independently in 80-digit decimal arithmetic from the definitions (O ln(O/E) summed
// over the four cells, exact fractions for the rates), p from SciPy's chi2.sf; G^2 of the cases
// below 10^8 tokens also agrees with SciPy's chi2_contingency(lambda_="log-likelihood",
// correction=False).
const Case kCases[] = {
    // a = 0
    {{0u, 50u, 10000u, 1000000u},
     0,
     50,
     0.99505783861308439,
     0.31850932862024744,
     0,
     -100,
     -12.830403050204358,
     0.019607843137254902,
     0.0099009900990099011},
    // b = 0
    {{25u, 0u, 10000u, 1000000u},
     2500,
     0,
     230.81795917361134,
     3.9533082386824958e-52,
     12.287712379549449,
     kInf,
     216.9924982847939,
     2501,
     5001},
    // equal rates
    {{10u, 1000u, 10000u, 1000000u}, 1000, 1000, 0, 1, 0, 0, -13.825460888817442, 1, 1},
    {{35u, 140u, 12000u, 238000u},
     2916.6666666666665,
     588.23529411764707,
     51.253242126477339,
     8.1186539436665681e-13,
     2.3098552625867872,
     395.83333333333331,
     38.824025929632953,
     4.9516155868357128,
     4.9549716074669865},
    // a negative keyword
    {{1u, 99u, 100u, 900u},
     10000,
     110000,
     15.238033458327937,
     9.4775351584287034e-05,
     -3.4594316186372973,
     -90.909090909090907,
     8.3302781793458003,
     0.09091735529677003,
     0.090913223121713085},
    // p below the smallest double
    {{5000u, 10u, 100000u, 10000000u},
     50000,
     1,
     46258.880533316515,
     0.0,
     15.609640474436812,
     4999900,
     46242.752487334699,
     25000.5,
     33333.666666666664},
    // counts near 2^53 and rates equal to 11 digits: G^2 is all cancellation in the direct form
    {{2251799813697593u, 2251799813685241u, 4503599627370496u, 4503599627370495u},
     500000.00000274112,
     499999.99999999854,
     6.7750051013781829e-08,
     0.99979231990687545,
     7.9134244923523107e-12,
     5.4851678754630639e-10,
     -36.73680050192705,
     1.0000000000054852,
     1.0000000000054852},
    // the largest total
    {{3u, 4503599627370496u, 1000u, 9007199254739991u},
     3000,
     500000.00000005559,
     1345.4485121916421,
     1.5022840798237422e-294,
     -7.3808217839410908,
     -99.400000000000063,
     1308.7117116219649,
     0.0060019879960233414,
     0.0060009939990053338},
};

void ExpectClose(double expected, double actual, const std::string& what) {
  // Dividing by an expected zero or infinity would turn even a correct result into NaN, so these
  // must match exactly. Elsewhere the tolerance is relative, which holds a p of 1.5e-294 to as
  // many digits as a G^2 of 46258.88.
  if (expected == 0.0 || std::isinf(expected)) {
    EXPECT_EQ(expected, actual) << what;
  } else {
    EXPECT_NEAR(actual / expected, 1.0, 1e-12) << what << ": " << actual << " vs " << expected;
  }
}

TEST(Measures, AgreeWithAnIndependentComputation) {
  for (const Case& c : kCases) {
    const KeynessCounts& t = c.counts;
    const std::string name = "a=" + std::to_string(t.a) + " b=" + std::to_string(t.b) +
                             " c=" + std::to_string(t.c) + " d=" + std::to_string(t.d);
    ExpectClose(c.perMillionText, PerMillionText(t), name + " pmw_text");
    ExpectClose(c.perMillionReference, PerMillionReference(t), name + " pmw_reference");
    ExpectClose(c.logLikelihood, LogLikelihood(t), name + " ll");
    ExpectClose(c.p, LogLikelihoodP(t), name + " p_ll");
    ExpectClose(c.logRatio, LogRatio(t), name + " log_ratio");
    ExpectClose(c.percentDiff, PercentDiff(t), name + " pct_diff");
    ExpectClose(c.bic, Bic(t), name + " bic");
    ExpectClose(c.simpleMaths, SimpleMaths(t, 1.0), name + " simple_maths");
    ExpectClose(c.simpleMathsHalf, SimpleMaths(t, 0.5), name + " simple_maths S=0.5");
  }
}

TEST(Measures, UndefinedWithoutAReferenceOfItsOwn) {
  // The reference holds nothing but the text to explore (d = 0), or a count exceeds its total.
  for (const KeynessCounts t : {KeynessCounts{3, 0, 10, 0}, KeynessCounts{11, 0, 10, 100},
                                KeynessCounts{1, 101, 10, 100}}) {
    // Which rate is undefined depends on the case: 11 out of 10 spoils the text side, 101 out of
    // 100 the reference side. The measures below compare both sides, so one bad side is enough to
    // make them NaN.
    EXPECT_TRUE(std::isnan(PerMillionReference(t)) || std::isnan(PerMillionText(t)));
    EXPECT_TRUE(std::isnan(LogLikelihood(t)));
    EXPECT_TRUE(std::isnan(LogLikelihoodP(t)));
    EXPECT_TRUE(std::isnan(LogRatio(t)));
    EXPECT_TRUE(std::isnan(PercentDiff(t)));
    EXPECT_TRUE(std::isnan(Bic(t)));
    EXPECT_TRUE(std::isnan(SimpleMaths(t, 1.0)));
  }
}

TEST(Measures, TheTailOfChiSquaredKeepsTinyValues) {
  // erfc(sqrt(x/2)); SciPy's chi2.sf(x, 1) for x = 3.841458820694124 and x = 1000.
  EXPECT_NEAR(ChiSquaredOneTail(3.841458820694124L) / 0.04999999999999989, 1.0, 1e-12);
  // One minus the distribution function would round to 0 here, because doubles just below 1 are
  // about 1e-16 apart. The tail has to be computed directly.
  EXPECT_NEAR(ChiSquaredOneTail(1000.0L) / 1.7958327848007363e-219, 1.0, 1e-12);
  EXPECT_EQ(ChiSquaredOneTail(0.0L), 1.0);
}

TEST(Measures, TheRegistryNamesEveryColumnInOrder) {
  std::string names;
  for (const Measure& measure : AllMeasures()) {
    names += std::string(measure.name) + ":";
    for (const MeasureColumn& column : measure.columns) names += std::string(column.name) + ",";
  }
  // This pins both names and order, so a new measure or column must be entered here at its place.
  // Only pmw has two columns.
  EXPECT_EQ(names,
            "pmw:pmw_reference,pmw_text,ll:ll,p:p_ll,log_ratio:log_ratio,pct_diff:pct_diff,"
            "bic:bic,simple_maths:simple_maths,range_text:range_text,"
            "range_reference:range_reference,dp_text:dp_text,tdk:tdk,");
  ASSERT_NE(FindMeasure("ll"), nullptr);
  EXPECT_EQ(FindMeasure("ll")->columns.front().name, "ll");
  // p_ll is a column of the measure p, so it is found among the columns but not among the
  // measures.
  EXPECT_EQ(FindMeasure("p_ll"), nullptr);
  ASSERT_NE(FindMeasureColumn("p_ll"), nullptr);
  EXPECT_EQ(FindMeasureColumn("p_ll")->value({35, 140, 12000, 238000}, {}),
            LogLikelihoodP({35, 140, 12000, 238000}));
}

TEST(Measures, OnlySimpleMathsNamesItsSmoothingInTheHeader) {
  const MeasureColumn& maths = *FindMeasureColumn("simple_maths");
  EXPECT_EQ(MeasureHeader(maths, {1.5}, u','), "Simple maths (S = 1,5)");
  // Without a given smoothing the header shows the default, 1.
  EXPECT_EQ(MeasureHeader(maths, {}, u'.'), "Simple maths (S = 1)");
  EXPECT_EQ(MeasureHeader(*FindMeasureColumn("ll"), {1.5}, u'.'), "Log-likelihood (G\u00B2)");
}

}  // namespace
}  // namespace termsift
