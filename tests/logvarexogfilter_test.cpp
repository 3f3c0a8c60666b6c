/*
 * Checks logvarexogfilter, which runs its recursion on the log of the variance and adds an
 * exogenous series to it. Each step sums a constant, the exogenous value, signed and absolute
 * ratios of past residuals to past variances, and past log-variances, then takes the exponential.
 * The presample holds the square of the back-cast value. Expected values use the exp, log and pow
 * of crm, because the comparison is bit for bit and a difference in the last place would fail it.
 */
#include "harness.h"

#include <cmath>

#include "crmath.h"

using namespace th;

namespace {

Args example()
{
    return args(column({1.0, -0.5, 0.8, 7.0}), column({0.1, -0.2, 0.3, 0.1, 0.9}), scalar(0.5), scalar(1), scalar(2),
                scalar(1), scalar(2), scalar(4), column({0, 0, 0.05, -0.1}));
}

std::vector<Vec> reference(const Args &a)
{
    const Vec e = in(a, 0), th = in(a, 1), x = in(a, 8);
    const double b = in(a, 2)[0];
    const int p = std::max(num(a, 3), 0), o = std::max(num(a, 4), 0), q = std::max(num(a, 5), 0);
    const int m = num(a, 6), T = num(a, 7);
    Vec h(e.size(), 0.0);
    for (int t = 0; t < m; ++t)
        h[t] = crm::pow(b, 2.0);
    for (int t = m; t < T; ++t) {
        // h[t] holds the log-variance while the terms are added and becomes the variance only at
        // the closing exp, which must come last. Lagged entries are already variances, hence the
        // log taken of them. The ratios divide by the variance itself, not its square root, and
        // the signed term multiplies before it divides.
        h[t] = th[0] + x[t];
        for (int i = 0; i < p; ++i)
            h[t] += (th[1 + i] * e[t - 1 - i]) / h[t - 1 - i];
        for (int i = 0; i < o; ++i)
            h[t] += th[1 + p + i] * std::fabs(e[t - 1 - i] / h[t - 1 - i]);
        for (int i = 0; i < q; ++i)
            h[t] += th[1 + p + o + i] * crm::log(h[t - 1 - i]);
        h[t] = crm::exp(h[t]);
    }
    return {h};
}

}  // namespace

TEST(logvarexogfilter, WorkedExample)
{
    // t = 2 reads e[1] / h[1] and e[0] / h[0] (both presample: 0.25).
    const double s2 = 0.1 + 0.05 + (-0.2 * -0.5) / 0.25 + 0.3 * std::fabs(-0.5 / 0.25) + 0.1 * std::fabs(1.0 / 0.25) +
                      0.9 * crm::log(0.25);
    const double h2 = crm::exp(s2);
    const double s3 =
        0.1 + -0.1 + (-0.2 * 0.8) / h2 + 0.3 * std::fabs(0.8 / h2) + 0.1 * std::fabs(-0.5 / 0.25) + 0.9 * crm::log(h2);
    const double h3 = crm::exp(s3);
    Result r = call("logvarexogfilter", 1, example());
    EXPECT_TRUE(same_bits(values(r, 0), {0.25, 0.25, h2, h3}));
    EXPECT_NEAR(s2, 0.3023351, 1e-7);
    EXPECT_NEAR(h2, 1.3530145, 1e-7);
    EXPECT_NEAR(s3, 0.5312288, 1e-7);
    EXPECT_NEAR(h3, 1.7010212, 1e-7);
    // e[3] is never read, nor x before m.
    Args a = with(with(example(), 0, {1.0, -0.5, 0.8, NAN}), 8, {NAN, NAN, 0.05, -0.1});
    EXPECT_TRUE(same_bits(values(call("logvarexogfilter", 1, a), 0), {0.25, 0.25, h2, h3}));
}

TEST(logvarexogfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("logvarexogfilter", reference); }

TEST(logvarexogfilter, InputsUnchanged) { expect_inputs_unchanged("logvarexogfilter", 1, example()); }

TEST(logvarexogfilter, CountMessagesInOrder)
{
    expect_count_errors("logvarexogfilter", example(),
                        {{8, 0, "Nine inputs required."},
                         {10, 1, "Nine inputs required."},
                         {9, 0, "One output required."},
                         {9, 3, "One output required."}});
}

TEST(logvarexogfilter, AcceptedEdgeCases)
{
    // Nothing filtered: an empty parameter vector is not touched.
    EXPECT_TRUE(
        same_bits(values(call("logvarexogfilter", 1, with(with(example(), 1, {}), 7, {-1})), 0), {0.25, 0.25, 0, 0}));
    // T <= m: the exogenous series is not read and may be empty.
    Args a = with(with(example(), 7, {1}), 8, {});
    EXPECT_TRUE(same_bits(values(call("logvarexogfilter", 1, a), 0), {0.25, 0.25, 0, 0}));
    // All orders 0, m = 0: exp(theta[0] + x[t]).
    a = with(with(with(with(with(example(), 3, {0}), 4, {0}), 5, {0}), 6, {0}), 7, {3});
    EXPECT_TRUE(same_bits(values(call("logvarexogfilter", 1, a), 0),
                          {crm::exp(0.1 + 0.0), crm::exp(0.1 + 0.0), crm::exp(0.1 + 0.05), 0}));
}

TEST(logvarexogfilter, RefusesCallsOutsideItsArrays)
{
    // Five parameters are 1 + p + o + q = 1 + 1 + 2 + 1. The exogenous series must reach T = 4,
    // not merely cover the two filtered steps.
    expect_refusals("logvarexogfilter", 1, example(),
                    {{4, {3}, "Lag order o must not exceed the first filtered index m."},
                     {6, {5}, "First filtered index m must not exceed the number of elements of the residual series."},
                     {1, {0.1, -0.2, 0.3, 0.1}, "Parameter vector must have at least 5 elements."},
                     {8, {0, 0, 0.05}, "Exogenous series must have at least 4 elements."},
                     {2, {}, "Back-cast value must have at least one element."}});
}
