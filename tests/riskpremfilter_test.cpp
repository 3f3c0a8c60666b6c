/*
 * Checks riskpremfilter against a recursion in which variance and residual feed each other: h[t]
 * is built from earlier residuals and variances, and e[t] then subtracts a multiple of sqrt(h[t]).
 * One small input set feeds the fixed tests, and variants of it reach the edges and the refusals.
 * A plain second implementation supplies the expected outputs for random calls. Where same_bits is
 * used, expected values have to be computed with the same operations in the same order.
 */
#include "harness.h"

#include <cmath>

using namespace th;

namespace {

// Inputs in order: data, an ignored 42, back-cast 0.5, moving-average 0.4, omega 0.1, lambda 0.2,
// alpha 0.3, beta 0.6, then m, n, p, q and T = 3. The orders equal m = 1, so raising one of them
// to 2 already crosses its bound.
Args example()
{
    return args(column({0.5, 1.0, -0.2}), column({42.0}), scalar(0.5), column({0.4}), scalar(0.1), scalar(0.2),
                column({0.3}), column({0.6}), scalar(1), scalar(1), scalar(1), scalar(1), scalar(3));
}

// Returns residuals, variances and L in the filter's output order. It has no bounds checks, so the
// inputs must satisfy n, p, q <= m and both m and T within the data.
std::vector<Vec> reference(const Args &a)
{
    const Vec y = in(a, 0), th = in(a, 3), alpha = in(a, 6), beta = in(a, 7);
    // A negative order counts as 0, which skips its loop and leaves its coefficients unread.
    const int m = num(a, 8), n = std::max(num(a, 9), 0), p = std::max(num(a, 10), 0), q = std::max(num(a, 11), 0),
              T = num(a, 12);
    // The zero fill is part of the result: e stays 0 before m, and e and h stay 0 from T on.
    Vec e(y.size(), 0.0), h(y.size(), 0.0), u(y.size(), 0.0), L{0.0};
    for (int i = 0; i < m; ++i) {
        h[i] = std::pow(in(a, 2)[0], 2.0);
        // u differs from e only before m: the squared-residual terms see the back-cast value
        // there, while the moving-average terms see e = 0.
        u[i] = in(a, 2)[0];
    }
    for (int t = m; t < T; ++t) {
        // The variance must be complete before e[t] takes its square root. At t = m the lags reach
        // index m - 1 - i, which is why no order may exceed m.
        h[t] = in(a, 4)[0];
        for (int i = 0; i < p; ++i)
            h[t] += alpha[i] * std::pow(u[t - 1 - i], 2.0);
        for (int i = 0; i < q; ++i)
            h[t] += beta[i] * h[t - 1 - i];
        e[t] = y[t] - in(a, 5)[0] * std::sqrt(h[t]);
        for (int i = 0; i < n; ++i)
            e[t] -= th[i] * e[t - 1 - i];
        u[t] = e[t];
        L[0] += std::pow(e[t], 2.0) / h[t];
    }
    return {e, h, L};
}

}  // namespace

TEST(riskpremfilter, WorkedExample)
{
    // Before the sample u = 0.5 and h = 0.5^2, so h1 = 0.1 + 0.075 + 0.15 = 0.325.
    const double h1 = 0.1 + 0.3 * (0.5 * 0.5) + 0.6 * 0.25;
    const double e1 = 1.0 - 0.2 * std::sqrt(h1) - 0.4 * 0.0;
    const double h2 = 0.1 + 0.3 * (e1 * e1) + 0.6 * h1;
    const double e2 = -0.2 - 0.2 * std::sqrt(h2) - 0.4 * e1;
    const double L = 0.0 + e1 * e1 / h1 + e2 * e2 / h2;
    Result r = call("riskpremfilter", 3, example());
    EXPECT_TRUE(same_bits(values(r, 0), {0, e1, e2}));
    EXPECT_TRUE(same_bits(values(r, 1), {0.25, h1, h2}));
    EXPECT_TRUE(same_bits(values(r, 2), {L}));
    // The decimals check the formulas above on their own, since a bit comparison would also pass
    // if both sides shared a mistake.
    EXPECT_NEAR(h2, 0.5304895, 1e-7);
    EXPECT_NEAR(e1, 0.8859825, 1e-7);
    EXPECT_NEAR(e2, -0.7000624, 1e-7);
    EXPECT_NEAR(L, 3.3391166, 1e-7);
    EXPECT_EQ(rows(r, 2), 1u);
    EXPECT_EQ(cols(r, 2), 1u);
}

TEST(riskpremfilter, FewerOutputsGiveTheSameValues)
{
    Result all = call("riskpremfilter", 3, example());
    for (int nlhs : {1, 2}) {
        Result r = call("riskpremfilter", nlhs, example());
        // Stops here on a wrong count, before the loop indexes outputs that were not returned.
        ASSERT_EQ(r.out.size(), static_cast<size_t>(nlhs));
        for (int k = 0; k < nlhs; ++k)
            EXPECT_TRUE(same_bits(values(r, k), values(all, k))) << nlhs;
    }
}

TEST(riskpremfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("riskpremfilter", reference); }

TEST(riskpremfilter, InputsUnchangedAndInputOneIgnored)
{
    expect_inputs_unchanged("riskpremfilter", 3, example());
    // Input 1 is only counted: any contents, even empty, give the same outputs.
    Result want = call("riskpremfilter", 3, example());
    for (const Vec &v : {Vec{}, Vec{NAN, 1, 2}}) {
        Result r = call("riskpremfilter", 3, with(example(), 1, v));
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(same_bits(values(r, k), values(want, k)));
    }
}

TEST(riskpremfilter, CountMessagesInOrder)
{
    // Each row is input count, output count, message. With 12 inputs and 0 outputs both counts are
    // wrong, and the input message must win.
    expect_count_errors("riskpremfilter", example(),
                        {{12, 1, "Thirteen inputs required."},
                         {14, 1, "Thirteen inputs required."},
                         {12, 0, "Thirteen inputs required."},
                         {13, 0, "One, Two, or Three outputs required."},
                         {13, 4, "One, Two, or Three outputs required."}});
}

TEST(riskpremfilter, AcceptedEdgeCases)
{
    // T <= m: residuals 0, b^2 presample variance, L = 0.
    Result r = call("riskpremfilter", 3, with(example(), 12, {1}));
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 0}));
    EXPECT_TRUE(same_bits(values(r, 1), {0.25, 0, 0}));
    EXPECT_TRUE(same_bits(values(r, 2), {0}));
    // p = q = n = 0 with lambda = 0: variance omega, residuals the data; the
    // coefficient inputs are not read and may be empty.
    Args a = with(with(with(with(with(with(with(example(), 9, {0}), 10, {0}), 11, {0}), 5, {0}), 3, {}), 6, {}), 7, {});
    r = call("riskpremfilter", 3, a);
    EXPECT_TRUE(same_bits(values(r, 0), {0, 1.0, -0.2}));
    EXPECT_TRUE(same_bits(values(r, 1), {0.25, 0.1, 0.1}));
    // A negative back-cast value gives the same outputs.
    Result neg = call("riskpremfilter", 3, with(example(), 2, {-0.5}));
    Result pos = call("riskpremfilter", 3, example());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(same_bits(values(neg, k), values(pos, k)));
}

TEST(riskpremfilter, RefusesCallsOutsideItsArrays)
{
    // Each row is an input index, its replacement and the message. The empty coefficients accepted
    // above are refused here because the orders are 1, so the filter would have to read them.
    expect_refusals("riskpremfilter", 1, example(),
                    {{9, {2}, "Moving-average order n must not exceed the first filtered index m."},
                     {10, {2}, "Lag order p must not exceed the first filtered index m."},
                     {11, {2}, "Lag order q must not exceed the first filtered index m."},
                     {8, {-1}, "First filtered index m must not be negative."},
                     {12, {4}, "End of range T must not exceed the number of elements of the data series."},
                     {3, {}, "Moving-average coefficients must have at least one element."},
                     {4, {}, "Variance constant omega must have at least one element."},
                     {5, {}, "Volatility-in-mean coefficient lambda must have at least one element."},
                     {6, {}, "Squared-residual coefficients alpha must have at least one element."},
                     {7, {}, "Lagged-variance coefficients beta must have at least one element."},
                     {2, {}, "Back-cast value must have at least one element."}});
}
