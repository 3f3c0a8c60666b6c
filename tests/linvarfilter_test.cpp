/*
 * Checks linvarfilter, a variance recursion: a constant, p lags of squared residuals and q lags of
 * the variance itself, started from a back-cast value. The output has three stretches: the
 * back-cast before m, the recursion from m up to T, and zeros from there on. Expected values come
 * from hand-written sums or from a restatement of the recursion, mostly compared bit for bit. The
 * edge cases show which inputs go unread when a stretch is empty, and the refusals show the limits
 * on orders, indices and lengths.
 */
#include "harness.h"

#include <cmath>
#include <limits>

using namespace th;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The worked example: theta, backcast, p, q, m, T around e.
Args example()
{
    return args(column({1.0, -1.0, 2.0, 0.5, 3.0}), column({0.05, 0.1, 0.05, 0.6, 0.2}), scalar(0.4), scalar(2),
                scalar(2), scalar(2), scalar(4));
}

// Straightforward statement of the recursion, for random comparisons.
Vec reference(const Vec &e, const Vec &th, double b, int p, int q, int m, int T)
{
    // Clamped before use because p also sets where the variance coefficients start, at th[1 + p];
    // a raw -1 would make the first of them th[0], the constant.
    p = std::max(p, 0);
    q = std::max(q, 0);
    Vec h(e.size(), 0.0);
    // Runs to m whatever T is, so the presample is filled even when nothing is filtered. The
    // caller must keep m within the series, and p and q no greater than m, or the lags below would
    // reach before index 0.
    for (int t = 0; t < m; ++t)
        h[t] = b;
    for (int t = m; t < T; ++t) {
        h[t] = th[0];
        for (int i = 0; i < p; ++i)
            h[t] += th[1 + i] * std::pow(e[t - 1 - i], 2.0);
        for (int j = 0; j < q; ++j)
            h[t] += th[1 + p + j] * h[t - 1 - j];
    }
    return h;
}

}  // namespace

TEST(linvarfilter, WorkedExample)
{
    Args a = example();
    Result r = call("linvarfilter", 1, a);
    // Summed in the order of the recursion, since regrouping the terms could change the last bit.
    // The rounded values 0.52 and 0.892 further down are decimal checks and so get a tolerance.
    const double h2 = 0.05 + 0.1 * 1.0 + 0.05 * 1.0 + 0.6 * 0.4 + 0.2 * 0.4;
    const double h3 = 0.05 + 0.1 * 4.0 + 0.05 * 1.0 + 0.6 * h2 + 0.2 * 0.4;
    EXPECT_TRUE(same_bits(values(r, 0), {0.4, 0.4, h2, h3, 0.0}));
    EXPECT_NEAR(h2, 0.52, 1e-15);
    EXPECT_NEAR(h3, 0.892, 1e-15);
    EXPECT_EQ(rows(r, 0), 5u);
    EXPECT_EQ(cols(r, 0), 1u);
}

TEST(linvarfilter, ReadsNothingAtOrAfterT)
{
    Args a = example();
    // Index 3 is below T = 4 yet may be NaN too: the last variance computed, h[3], looks back to
    // e[2] at the latest.
    a[0] = column({1.0, -1.0, 2.0, NaN, NaN});
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), values(call("linvarfilter", 1, example()), 0)));
}

TEST(linvarfilter, InputsUnchanged) { expect_inputs_unchanged("linvarfilter", 1, example()); }

TEST(linvarfilter, CountMessagesInOrder)
{
    expect_count_errors("linvarfilter", example(),
                        {{6, 0, "Seven inputs required."},
                         {8, 1, "Seven inputs required."},
                         {0, 1, "Seven inputs required."},
                         {7, 0, "One output required."},
                         {7, 2, "One output required."}});
}

TEST(linvarfilter, AcceptedEdgeCases)
{
    // T <= m: presample only.
    Args a = example();
    // T = 1 is below m = 2, and both presample values are still written.
    a[6] = scalar(1);
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), {0.4, 0.4, 0, 0, 0}));

    // p = q = 0, m = 0: theta[0] up to T; an empty back-cast is not read.
    a = example();
    // With m = 0 there is no presample to fill, and with q = 0 no lagged variance either.
    a[2] = empty();
    a[3] = scalar(0);
    a[4] = scalar(0);
    a[5] = scalar(0);
    a[6] = scalar(3);
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), {0.05, 0.05, 0.05, 0, 0}));

    // Nothing filtered: an empty parameter vector is not read.
    a = example();
    a[1] = empty();
    a[6] = scalar(-5);
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), {0.4, 0.4, 0, 0, 0}));

    // A negative p skips its block: beta is theta[1].
    a = example();
    a[1] = column({0.5, 0.25});
    a[3] = scalar(-1);
    a[4] = scalar(1);
    a[5] = scalar(1);
    a[6] = scalar(3);
    // h1 = 0.5 + 0.25 * 0.4 = 0.6 and h2 = 0.5 + 0.25 * 0.6 = 0.65.
    const double h1 = 0.5 + 0.25 * 0.4, h2 = 0.5 + 0.25 * h1;
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), {0.4, h1, h2, 0, 0}));

    // Empty series, empty everything, nothing to do.
    Result r = call("linvarfilter", 1, args(empty(), empty(), empty(), scalar(0), scalar(0), scalar(0), scalar(0)));
    EXPECT_TRUE(same_bits(values(r, 0), {}));
}

TEST(linvarfilter, ScalarsTruncateTowardZero)
{
    Args a = example();
    // Rounding to nearest would turn these three into 3; truncation restores the example's 2, 2, 2
    // and, for T, 4.
    a[3] = scalar(2.7);
    a[4] = scalar(2.9);
    a[5] = scalar(2.99);
    a[6] = scalar(4.5);
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), values(call("linvarfilter", 1, example()), 0)));
    a[3] = scalar(-1.5);  // counts as 0: beta moves to theta[1]
    // With p = 0 the two variance coefficients are 0.1 and 0.05, and the last two of the five
    // parameters passed are ignored. So h[2] = 0.05 + 0.1 * 0.4 + 0.05 * 0.4 = 0.11.
    Vec want = reference({1.0, -1.0, 2.0, 0.5, 3.0}, {0.05, 0.1, 0.05}, 0.4, 0, 2, 2, 4);
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), want));
}

TEST(linvarfilter, OutputTakesShapeOfSeries)
{
    Vec e(100, 0.5);
    Result r =
        call("linvarfilter", 1,
             args(make(1, 100, e), column({0.1, 0.2, 0.3}), scalar(1.0), scalar(1), scalar(1), scalar(1), scalar(10)));
    EXPECT_EQ(rows(r, 0), 1u);
    EXPECT_EQ(cols(r, 0), 100u);
    Vec h = values(r, 0);
    for (size_t t = 10; t < h.size(); ++t)
        EXPECT_EQ(h[t], 0.0);
    // A matrix is filtered as one run of 100 elements in storage order; the shape only carries
    // over to the output.
    r = call("linvarfilter", 1,
             args(make(4, 25, e), column({0.1, 0.2, 0.3}), scalar(1.0), scalar(1), scalar(1), scalar(1), scalar(100)));
    EXPECT_EQ(rows(r, 0), 4u);
    EXPECT_EQ(cols(r, 0), 25u);
}

TEST(linvarfilter, IeeeValuesFlowThrough)
{
    Args a = example();
    a[2] = make(1, 2, {-0.4, 99.0});  // negative, and a second element ignored
    Vec h = values(call("linvarfilter", 1, a), 0);
    EXPECT_EQ(h[0], -0.4);
    EXPECT_TRUE(same_bits(h, reference({1.0, -1.0, 2.0, 0.5, 3.0}, {0.05, 0.1, 0.05, 0.6, 0.2}, -0.4, 2, 2, 2, 4)));
    a = example();
    a[0] = column({1.0, NaN, 2.0, 0.5, 3.0});
    h = values(call("linvarfilter", 1, a), 0);
    // Both filtered values have e[1] among their two lags.
    EXPECT_TRUE(std::isnan(h[2]) && std::isnan(h[3]));
    a = example();
    a[1] = column({Inf, 0.1, 0.05, 0.6, 0.2});
    h = values(call("linvarfilter", 1, a), 0);
    EXPECT_EQ(h[2], Inf);
}

TEST(linvarfilter, MatchesRecursionOnRandomCalls)
{
    // Adapts the argument list to the reference, which takes unpacked values. Taking element 0 of
    // the back-cast requires the random calls to supply a non-empty one.
    expect_random_calls_match("linvarfilter", [](const Args &a) -> std::vector<Vec> {
        return {reference(in(a, 0), in(a, 1), in(a, 2)[0], num(a, 3), num(a, 4), num(a, 5), num(a, 6))};
    });
}

TEST(linvarfilter, RefusesCallsOutsideItsArrays)
{
    const char *range = "must be a finite number within the 32-bit integer range.";
    // Five parameters are needed: 1 + p + q with p = q = 2. An order of 3 would need six, yet the
    // message expected is the one about m, so that check comes earlier. The strings built with
    // c_str() live until the end of this whole statement, long enough for the call.
    expect_refusals("linvarfilter", 1, example(),
                    {{3, {3}, "Lag order p must not exceed the first filtered index m."},
                     {4, {3}, "Lag order q must not exceed the first filtered index m."},
                     {5, {-1}, "First filtered index m must not be negative."},
                     {5, {6}, "First filtered index m must not exceed the number of elements of the residual series."},
                     {6, {6}, "End of range T must not exceed the number of elements of the residual series."},
                     {1, {}, "Parameter vector must have at least 5 elements."},
                     {1, {0.05, 0.1, 0.05, 0.6}, "Parameter vector must have at least 5 elements."},
                     {2, {}, "Back-cast value must have at least one element."},
                     {3, {}, "Lag order p must not be empty."},
                     {5, {INFINITY}, (std::string("First filtered index m ") + range).c_str()},
                     {5, {NAN}, (std::string("First filtered index m ") + range).c_str()},
                     {6, {2147483648.0}, (std::string("End of range T ") + range).c_str()},
                     {6, {-2147483649.0}, (std::string("End of range T ") + range).c_str()}});
    // The extremes of the range are accepted.
    Args a = with(example(), 6, {-2147483648.9});
    // -2147483648.9 truncates to the smallest 32-bit integer and is accepted; as T it means that
    // nothing is filtered.
    EXPECT_TRUE(same_bits(values(call("linvarfilter", 1, a), 0), {0.4, 0.4, 0, 0, 0}));
}
