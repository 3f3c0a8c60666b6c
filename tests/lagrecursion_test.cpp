/*
 * Checks lagrecursion, which adds to each element of a matrix a weighted sum of the p elements
 * above it, column by column, using values already updated. Two worked examples cover one and two
 * lags, and a restatement of the loop serves the random calls. The other tests pin down when the
 * input comes back as a plain copy and which calls are refused.
 */
#include "harness.h"

using namespace th;

namespace {

Args example1() { return args(make(4, 2, {1, 2, 3, 4, 10, 0, 0, 0}), make(1, 2, {0.5, 2}), scalar(1), scalar(0)); }

Args example2()
{
    return args(make(4, 2, {1, 2, 0, 0, 10, 0, 0, 0}), make(2, 2, {0.5, 0.25, 2, -1}), scalar(2), scalar(0));
}

std::vector<Vec> reference(const Args &a)
{
    Vec y = in(a, 0);
    const Vec c = in(a, 1);
    const int p = num(a, 2), M = static_cast<int>(mxGetM(a.a[0].get())), N = static_cast<int>(mxGetN(a.a[0].get()));
    // Updated in place with t ascending, so each step reads results rather than inputs.
    // Coefficients lie p to a column: column j uses c[j * p] to c[j * p + p - 1], lag 1 first. The
    // first p rows are left as given.
    if (p > 0 && p < M)
        for (int j = 0; j < N; ++j)
            for (int t = p; t < M; ++t)
                for (int k = 0; k < p; ++k)
                    y[j * M + t] += c[j * p + k] * y[j * M + t - 1 - k];
    return {y};
}

}  // namespace

TEST(lagrecursion, WorkedExamples)
{
    Result r = call("lagrecursion", 1, example1());
    // First column: 2 + 0.5 * 1 = 2.5, then 3 + 0.5 * 2.5 = 4.25. The second doubles from 10.
    EXPECT_TRUE(same_bits(values(r, 0), {1, 2.5, 4.25, 6.125, 10, 20, 40, 80}));
    EXPECT_EQ(rows(r, 0), 4u);
    EXPECT_EQ(cols(r, 0), 2u);
    r = call("lagrecursion", 1, example2());
    // With two lags, 0.5 * 2 + 0.25 * 1 = 1.25 in the first column and 2 * 0 - 1 * 10 = -10 in the
    // second.
    EXPECT_TRUE(same_bits(values(r, 0), {1, 2, 1.25, 1.125, 10, 0, -10, -20}));
}

TEST(lagrecursion, MatchesRecursionOnRandomCalls) { expect_random_calls_match("lagrecursion", reference); }

TEST(lagrecursion, InputsUnchanged)
{
    // Covers both paths: -1, 0 and 4 (the row count) only copy, 1 and 2 run the recursion.
    for (double p : {-1.0, 0.0, 1.0, 2.0, 4.0})
        expect_inputs_unchanged("lagrecursion", 1, with(example2(), 2, {p}));
}

TEST(lagrecursion, CountMessagesInOrder)
{
    expect_count_errors("lagrecursion", example1(),
                        {{5, 1, "Four inputs required."},
                         {3, 0, "Four inputs required."},
                         {4, 0, "One output required."},
                         {4, 2, "One output required."}});
}

TEST(lagrecursion, CopyWithoutARecursion)
{
    // p <= 0 or p >= M: a copy, and no coefficient is read.
    const Vec x = {1, 2, 0, 0, 10, 0, 0, 0};
    for (double p : {-0.5, 0.0, -3.0, 4.0, 9.0})
        EXPECT_TRUE(same_bits(values(call("lagrecursion", 1, with(with(example2(), 2, {p}), 1, {})), 0), x)) << p;
    // 2.9 counts as 2; input 3 has no effect, whatever it holds.
    EXPECT_TRUE(same_bits(values(call("lagrecursion", 1, with(with(example2(), 2, {2.9}), 3, {NAN, 5})), 0),
                          {1, 2, 1.25, 1.125, 10, 0, -10, -20}));
    // An empty matrix gives an empty result.
    Result r = call("lagrecursion", 1, args(make(0, 3), empty(), scalar(1), scalar(0)));
    EXPECT_EQ(rows(r, 0), 0u);
    EXPECT_EQ(cols(r, 0), 3u);
}

TEST(lagrecursion, RefusesAShortCoefficientMatrix)
{
    // The minimum of 4 is p times the number of columns, 2 * 2.
    expect_refusals("lagrecursion", 1, example2(),
                    {{1, {0.5, 0.25, 2}, "Coefficient matrix must have at least 4 elements."},
                     {1, {}, "Coefficient matrix must have at least 4 elements."},
                     {2, {NAN}, "Order p must be a finite number within the 32-bit integer range."}});
}
