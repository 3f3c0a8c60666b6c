/*
 * Checks threshvarfilter, a linear recursion for h on lags of two given series and of h itself.
 * The series enter as they are, neither squared nor compared with a threshold. The first m values
 * are the back-cast, elements m to T - 1 are filtered, and those from T on stay 0. A worked
 * example fixes the arithmetic, a second implementation covers random calls, and variants of the
 * example probe which elements are read and which calls are refused.
 */
#include "harness.h"

#include <cmath>

using namespace th;

namespace {

// With p = 2, o = 1 and q = 1 the parameter vector holds 1 + 2 + 1 + 1 = 5 values: the constant
// 0.1, then 0.2 and 0.1 for x, 0.4 for y and 0.5 for h. m = 2 and T = 4 leave two filtered steps.
Args example()
{
    return args(column({1.0, 0.5, 2.0, 4.0}), column({0.0, 0.5, 0.0, 4.0}), column({0.1, 0.2, 0.1, 0.4, 0.5}),
                scalar(0.8), scalar(2), scalar(1), scalar(1), scalar(2), scalar(4));
}

// Needs p, o and q no greater than m, as the lags at t = m would otherwise index below 0.
std::vector<Vec> reference(const Args &a)
{
    const Vec x = in(a, 0), y = in(a, 1), th = in(a, 2);
    const double b = in(a, 3)[0];
    const int p = std::max(num(a, 4), 0), o = std::max(num(a, 5), 0), q = std::max(num(a, 6), 0);
    const int m = num(a, 7), T = num(a, 8);
    Vec h(x.size(), 0.0);
    for (int t = 0; t < m; ++t)
        h[t] = b;
    for (int t = m; t < T; ++t) {
        h[t] = th[0];
        for (int i = 0; i < p; ++i)
            h[t] += th[1 + i] * x[t - 1 - i];
        for (int i = 0; i < o; ++i)
            h[t] += th[1 + p + i] * y[t - 1 - i];
        // h[t - 1 - j] may be a back-cast value or one computed by an earlier pass, so t has to
        // run upwards.
        for (int j = 0; j < q; ++j)
            h[t] += th[1 + p + o + j] * h[t - 1 - j];
    }
    return {h};
}

}  // namespace

TEST(threshvarfilter, WorkedExample)
{
    Result r = call("threshvarfilter", 1, example());
    // The lag-one x coefficient 0.2 meets x[1] = 0.5 and the lag-two 0.1 meets x[0] = 1.0, giving
    // 0.1 + 0.1 + 0.1 + 0.2 + 0.4 = 0.9.
    const double h2 = 0.1 + 0.2 * 0.5 + 0.1 * 1.0 + 0.4 * 0.5 + 0.5 * 0.8;
    const double h3 = 0.1 + 0.2 * 2.0 + 0.1 * 0.5 + 0.4 * 0.0 + 0.5 * h2;
    EXPECT_TRUE(same_bits(values(r, 0), {0.8, 0.8, h2, h3}));
    EXPECT_NEAR(h2, 0.9, 1e-15);
    EXPECT_NEAR(h3, 1.0, 1e-15);
    // x[3] and y[3] are never read.
    Args a = with(with(example(), 0, {1.0, 0.5, 2.0, NAN}), 1, {0.0, 0.5, 0.0, NAN});
    EXPECT_TRUE(same_bits(values(call("threshvarfilter", 1, a), 0), {0.8, 0.8, h2, h3}));
}

TEST(threshvarfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("threshvarfilter", reference); }

TEST(threshvarfilter, InputsUnchanged) { expect_inputs_unchanged("threshvarfilter", 1, example()); }

TEST(threshvarfilter, CountMessagesInOrder)
{
    expect_count_errors("threshvarfilter", example(),
                        {{8, 0, "Nine inputs required."},
                         {10, 1, "Nine inputs required."},
                         {9, 0, "One output required."},
                         {9, 2, "One output required."}});
}

TEST(threshvarfilter, AcceptedEdgeCases)
{
    // Nothing filtered: an empty parameter vector is not touched.
    EXPECT_TRUE(
        same_bits(values(call("threshvarfilter", 1, with(with(example(), 2, {}), 8, {-1})), 0), {0.8, 0.8, 0, 0}));
    // o = 0: the second series is never read, and may be empty.
    Args a = with(with(example(), 5, {0}), 1, {});
    // With o = 0 the layout closes up: the lagged-variance coefficient is now th[3] = 0.4, and the
    // trailing 0.5 goes unread. So h2 = 0.3 + 0.4 * 0.8 = 0.62.
    const double h2 = 0.1 + 0.2 * 0.5 + 0.1 * 1.0 + 0.4 * 0.8;
    EXPECT_TRUE(
        same_bits(values(call("threshvarfilter", 1, a), 0), {0.8, 0.8, h2, 0.1 + 0.2 * 2.0 + 0.1 * 0.5 + 0.4 * h2}));
    // A second series of another shape, just long enough (T - 1 elements).
    a = with(example(), 1, {0.0, 0.5, 0.0});
    EXPECT_TRUE(same_bits(values(call("threshvarfilter", 1, a), 0), values(call("threshvarfilter", 1, example()), 0)));
    // T <= m, and all orders 0 with m = 0.
    EXPECT_TRUE(same_bits(values(call("threshvarfilter", 1, with(example(), 8, {2})), 0), {0.8, 0.8, 0, 0}));
    a = with(with(with(with(with(example(), 4, {0}), 5, {0}), 6, {0}), 7, {0}), 8, {3});
    // A row input shows that the output takes the shape of the first series, 1 x 4. T = 3 leaves
    // its last element 0.
    a[0] = make(1, 4, {1, 2, 3, 4});
    Result r = call("threshvarfilter", 1, a);
    EXPECT_TRUE(same_bits(values(r, 0), {0.1, 0.1, 0.1, 0}));
    EXPECT_EQ(rows(r, 0), 1u);
    EXPECT_EQ(cols(r, 0), 4u);
}

TEST(threshvarfilter, RefusesCallsOutsideItsArrays)
{
    // Raising o to 3 would also call for 7 parameters where there are 5, so that row also shows
    // the order being checked first. The second series needs T - 1 = 3 elements.
    expect_refusals("threshvarfilter", 1, example(),
                    {{5, {3}, "Lag order o must not exceed the first filtered index m."},
                     {6, {3}, "Lag order q must not exceed the first filtered index m."},
                     {7, {5}, "First filtered index m must not exceed the number of elements of the first series."},
                     {8, {5}, "End of range T must not exceed the number of elements of the first series."},
                     {1, {0.0, 0.5}, "Second series must have at least 3 elements."},
                     {2, {0.1, 0.2, 0.1, 0.4}, "Parameter vector must have at least 5 elements."},
                     {3, {}, "Back-cast value must have at least one element."},
                     {8, {NAN}, "End of range T must be a finite number within the 32-bit integer range."}});
}
