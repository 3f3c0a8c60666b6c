/*
 * Checks the crossvarfilter module against fixed numbers, a plain second computation of the
 * recursion, and the exact texts of its refusals. One small valid call, example(), is the base of
 * the tests with fixed inputs; the edge and refusal cases replace some of its inputs. The random
 * calls go through reference(), whose order of additions matters because results are compared bit
 * for bit.
 */
#include "harness.h"

using namespace th;

namespace {

// The matrix is stored by columns, so the two series are 1, 2, 3 and 4, 5, 6. Here m = 1, K = 2
// and P = 1.
Args example()
{
    return args(make(3, 2, {1, 2, 3, 4, 5, 6}), column({0.5, 1}), column({0.25, 0.5, 0.125, 0.25}),
                column({0.5, 0, 0, 0.25}), scalar(1), scalar(2), scalar(99), scalar(1), scalar(-7), column({1, 2}));
}

// Rows must be filled in rising t, since row t reads rows t - P to t - 1 of H. That needs P <= m,
// or t - L would fall below 0 at t = m; the module refuses such calls.
std::vector<Vec> reference(const Args &a)
{
    const Vec x = in(a, 0), omega = in(a, 1), A = in(a, 2), B = in(a, 3), b = in(a, 9);
    // A negative K or P becomes 0, so the loops over it do not run.
    const int m = num(a, 4), K = std::max(num(a, 5), 0), P = std::max(num(a, 7), 0);
    const int M = static_cast<int>(mxGetM(a.a[0].get()));
    // Sized by x rather than by K, so columns from K on keep their 0.
    Vec H(x.size(), 0.0);
    for (int k = 0; k < K; ++k)
        for (int t = 0; t < m; ++t)
            H[t + k * M] = b[k];
    for (int t = m; t < M; ++t)
        for (int k = 0; k < K; ++k) {
            // In example(), t = 1 and k = 0 give 0.5 + 0.25 * 1 + 0.5 * 4 = 2.75 from the data; B
            // then adds 0.5 * 1 + 0 * 2, which makes 3.25.
            double s = omega[k];
            // Each lag has its own K by K block, with the coefficients of equation k side by side:
            // for K = 2, L = 1, k = 1, l = 0 the index is 2.
            for (int L = 1; L <= P; ++L)
                for (int l = 0; l < K; ++l)
                    s += A[(L - 1) * K * K + k * K + l] * x[t - L + l * M];
            for (int L = 1; L <= P; ++L)
                for (int l = 0; l < K; ++l)
                    s += B[(L - 1) * K * K + k * K + l] * H[t - L + l * M];
            H[t + k * M] = s;
        }
    return {H};
}

}  // namespace

TEST(crossvarfilter, WorkedExampleTellsTheLayoutFromItsTranspose)
{
    Result r = call("crossvarfilter", 1, example());
    EXPECT_TRUE(same_bits(values(r, 0), {1, 3.25, 5.125, 2, 2.625, 3.15625}));
    EXPECT_EQ(rows(r, 0), 3u);
    EXPECT_EQ(cols(r, 0), 2u);
    // The transposed blocks give another result.
    Args t = with(with(example(), 2, {0.25, 0.125, 0.5, 0.25}), 3, {0.5, 0, 0, 0.25});
    // B is diagonal and equals its transpose, so only A differs: element 1 would be 0.5 + 0.25 * 1
    // + 0.125 * 4 + 0.5 * 1 = 1.75, not 3.25.
    EXPECT_FALSE(same_bits(values(call("crossvarfilter", 1, t), 0), {1, 3.25, 5.125, 2, 2.625, 3.15625}));
}

TEST(crossvarfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("crossvarfilter", reference); }

TEST(crossvarfilter, InputsUnchanged) { expect_inputs_unchanged("crossvarfilter", 1, example()); }

TEST(crossvarfilter, CountMessagesInOrder)
{
    // With both counts wrong (9 and 2) the input message is expected, so inputs are checked before
    // outputs.
    expect_count_errors("crossvarfilter", example(),
                        {{9, 1, "Ten inputs required."},
                         {9, 2, "Ten inputs required."},
                         {10, 2, "One output required."},
                         {10, 0, "One output required."}});
}

TEST(crossvarfilter, AcceptedEdgeCases)
{
    // Inputs 6 and 8 have no effect, even empty.
    const Vec want = values(call("crossvarfilter", 1, example()), 0);
    EXPECT_TRUE(same_bits(values(call("crossvarfilter", 1, with(with(example(), 6, {}), 8, {1, 2})), 0), want));
    // P = 0: omega from m on; the coefficient blocks are not read.
    Args a = with(with(with(example(), 7, {0}), 2, {}), 3, {});
    EXPECT_TRUE(same_bits(values(call("crossvarfilter", 1, a), 0), {1, 0.5, 0.5, 2, 1, 1}));
    // m = M: presample rows only; K < N: the other columns stay 0.
    a = with(with(with(with(with(example(), 4, {3}), 5, {1}), 1, {}), 2, {}), 3, {});
    EXPECT_TRUE(same_bits(values(call("crossvarfilter", 1, a), 0), {1, 1, 1, 0, 0, 0}));
    // No series and no columns: the output is empty and nothing is touched
    // (under the sanitizers, not even an offset from its null data).
    a = with(with(with(with(with(example(), 5, {0}), 1, {}), 2, {}), 3, {}), 9, {});
    // with() can only put in a column, so the 3 by 0 matrix is assigned directly.
    a[0] = make(3, 0);
    Result r = call("crossvarfilter", 1, a);
    EXPECT_EQ(rows(r, 0), 3u);
    EXPECT_EQ(cols(r, 0), 0u);
    // A negative K counts as 0: nothing is written.
    EXPECT_TRUE(same_bits(values(call("crossvarfilter", 1, with(example(), 5, {-2})), 0), {0, 0, 0, 0, 0, 0}));
}

TEST(crossvarfilter, RefusesCallsOutsideItsArrays)
{
    // Some cases break several limits at once, which fixes the order of the checks: K = 3 also
    // makes omega too short, and P = 2 would need 8 coefficients, yet the texts about columns and
    // lag order are expected.
    expect_refusals("crossvarfilter", 1, example(),
                    {{7, {2}, "Lag order P must not exceed the first filtered index m."},
                     {4, {-1}, "First filtered index m must not be negative."},
                     {4, {4}, "First filtered index m must not exceed the number of rows of the data matrix."},
                     {5, {3}, "Number of series K must not exceed the number of columns of the data matrix."},
                     {1, {0.5}, "Constants omega must have at least 2 elements."},
                     {2, {0.25, 0.5, 0.125}, "Data-term coefficients must have at least 4 elements."},
                     {3, {0.5}, "Variance-term coefficients must have at least 4 elements."},
                     {9, {1}, "Back-cast values must have at least 2 elements."},
                     {5, {INFINITY}, "Number of series K must be a finite number within the 32-bit integer range."}});
}
