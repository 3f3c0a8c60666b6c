/*
 * Checks varderiv, which returns three recursions sharing the same beta lags: one driven by 1, one
 * column per alpha driven by lagged squared residuals, and one column per beta driven by lagged
 * variances. Each column starts from presample rows and is filtered from m to T - 1. Later rows
 * stay 0. The same pattern of worked example, second implementation, edge cases and refusals is
 * used, and the row count of the residual input sets the height of every output.
 */
#include "harness.h"

#include <cmath>

using namespace th;

namespace {

// Inputs in order: beta, p = 1, q = 2, residuals, variances, m = 2, T = 4, back-cast 2. The values
// are short binary fractions, so the results can be written as exact literals.
Args example()
{
    return args(column({0.5, 0.25}), scalar(1), scalar(2), column({1, 2, 3, 4, 5}), column({1, 1, 2, 3, 4}), scalar(2),
                scalar(4), scalar(2));
}

std::vector<Vec> reference(const Args &a)
{
    const Vec beta = in(a, 0), e = in(a, 3), h = in(a, 4);
    const int p = num(a, 1), q = num(a, 2), m = num(a, 5), T = num(a, 6);
    // M is the number of rows, not of elements, so a 1 x 5 residual input gives outputs of one
    // row.
    const int M = static_cast<int>(mxGetM(a.a[3].get()));
    Vec dO(M, 0.0), dA(M * p, 0.0), dB(M * q, 0.0);
    // Presample rows are 1 for the constant and the squared back-cast for the other columns. The
    // back-cast is read inside the inner loops only, so with p = q = 0 it may be empty.
    for (int t = 0; t < m; ++t) {
        dO[t] = 1;
        for (int k = 0; k < p; ++k)
            dA[t + k * M] = in(a, 7)[0] * in(a, 7)[0];
        for (int k = 0; k < q; ++k)
            dB[t + k * M] = in(a, 7)[0] * in(a, 7)[0];
    }
    for (int t = m; t < T; ++t) {
        dO[t] = 1;
        for (int j = 1; j <= q; ++j)
            dO[t] += beta[j - 1] * dO[t - j];
        for (int k = 1; k <= p; ++k) {
            // Columns are stored one after another, M apart. Each column's recursion uses its own
            // earlier rows, so t must run upwards.
            dA[t + (k - 1) * M] = std::pow(e[t - k], 2.0);
            for (int j = 1; j <= q; ++j)
                dA[t + (k - 1) * M] += beta[j - 1] * dA[t - j + (k - 1) * M];
        }
        for (int k = 1; k <= q; ++k) {
            dB[t + (k - 1) * M] = h[t - k];
            for (int j = 1; j <= q; ++j)
                dB[t + (k - 1) * M] += beta[j - 1] * dB[t - j + (k - 1) * M];
        }
    }
    return {dO, dA, dB};
}

}  // namespace

TEST(varderiv, WorkedExample)
{
    Result r = call("varderiv", 3, example());
    // Row 2 is 1 + 0.5 + 0.25 = 1.75 and row 3 is 1 + 0.5 * 1.75 + 0.25 = 2.125. Row 4 lies at T
    // and stays 0.
    EXPECT_TRUE(same_bits(values(r, 0), {1, 1, 1.75, 2.125, 0}));
    // Row 2 is 2^2 + 0.5 * 4 + 0.25 * 4 = 7, and row 3 is 3^2 + 0.5 * 7 + 0.25 * 4 = 13.5.
    EXPECT_TRUE(same_bits(values(r, 1), {4, 4, 7, 13.5, 0}));
    EXPECT_TRUE(same_bits(values(r, 2), {4, 4, 4, 5, 0, 4, 4, 4, 4, 0}));
    EXPECT_EQ(rows(r, 1), 5u);
    EXPECT_EQ(cols(r, 1), 1u);
    EXPECT_EQ(cols(r, 2), 2u);
}

TEST(varderiv, MatchesRecursionOnRandomCalls) { expect_random_calls_match("varderiv", reference); }

TEST(varderiv, InputsUnchanged) { expect_inputs_unchanged("varderiv", 3, example()); }

TEST(varderiv, CountMessagesInOrder)
{
    // All three outputs are required, so asking for one is refused. A call with 7 inputs and 1
    // output gets the input message.
    expect_count_errors("varderiv", example(),
                        {{7, 3, "Eight inputs required."},
                         {7, 1, "Eight inputs required."},
                         {8, 1, "Three outputs required."},
                         {8, 0, "Three outputs required."}});
}

TEST(varderiv, AcceptedEdgeCases)
{
    // q = 0: no beta columns, dOmega = 1, dAlpha the lagged squares.
    Result r = call("varderiv", 3, with(with(example(), 2, {0}), 0, {}));
    EXPECT_TRUE(same_bits(values(r, 0), {1, 1, 1, 1, 0}));
    EXPECT_TRUE(same_bits(values(r, 1), {4, 4, 4, 9, 0}));
    EXPECT_EQ(cols(r, 2), 0u);
    // p = q = 0, m = 0: residuals, variances and back-cast are not read.
    Args a = with(with(with(with(with(with(example(), 1, {0}), 2, {0}), 5, {0}), 4, {}), 7, {}), 0, {});
    a[3] = make(5, 1);
    r = call("varderiv", 3, a);
    EXPECT_TRUE(same_bits(values(r, 0), {1, 1, 1, 1, 0}));
    EXPECT_EQ(cols(r, 1), 0u);
    // m >= T: presample rows only.
    r = call("varderiv", 3, with(example(), 6, {1}));
    // Both m = 2 presample rows are written although T is 1: T limits the filtered rows, not
    // these.
    EXPECT_TRUE(same_bits(values(r, 0), {1, 1, 0, 0, 0}));
    EXPECT_TRUE(same_bits(values(r, 1), {4, 4, 0, 0, 0}));
    // A row of residuals gives M = 1.
    a = with(with(with(example(), 1, {0}), 2, {0}), 5, {1});
    a[3] = make(1, 5, {1, 2, 3, 4, 5});
    // T has to drop to 1 with the single row, since it is bounded by the rows although there are
    // five elements.
    a[6] = scalar(1);
    r = call("varderiv", 3, a);
    EXPECT_TRUE(same_bits(values(r, 0), {1}));
}

TEST(varderiv, RefusesCallsOutsideItsArrays)
{
    // Lengths follow from the example: beta needs q = 2 elements, and the variances need T - 1 = 3
    // because the last filtered row reads one step back.
    expect_refusals("varderiv", 3, example(),
                    {{1, {-1}, "Lag order p must not be negative."},
                     {2, {-1}, "Lag order q must not be negative."},
                     {1, {3}, "Lag order p must not exceed the first filtered index m."},
                     {5, {1}, "Lag order q must not exceed the first filtered index m."},
                     {5, {6}, "First filtered index m must not exceed the number of rows of the residual series."},
                     {6, {6}, "End of range T must not exceed the number of rows of the residual series."},
                     {0, {0.5}, "Lagged-variance coefficients beta must have at least 2 elements."},
                     {4, {1, 1}, "Variance series must have at least 3 elements."},
                     {7, {}, "Back-cast value must have at least one element."}});
    // A residual input of 5 rows and no columns has no elements to read.
    Args a = example();
    // Five rows satisfy the bounds on m and T, so this reaches the separate check on the number of
    // elements.
    a[3] = make(5, 0);
    expect_error(call("varderiv", 3, a), "Residual series must have at least 3 elements.");
}

// Found by fuzzing: an empty residual input of 2^31 - 1 rows asks for
// outputs of 2^31 - 1 rows; the host refuses them, and nothing is left over.
TEST(varderiv, OutputsBeyondTheHostsArraySizeAreRefusedByTheHost)
{
    Args a = with(with(with(with(with(example(), 1, {0}), 2, {0}), 5, {0}), 6, {1}), 0, {});
    // With no columns the input holds no data, while a single output column of that height would
    // need about 16 GB.
    a[3] = make(2147483647u, 0);
    expect_error(call("varderiv", 3, a), "Requested array exceeds the maximum array size of this host.");
}
