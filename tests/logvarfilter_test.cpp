#include "harness.h"

#include <cmath>

#include "crmath.h"

using namespace th;

namespace {

Args example()
{
    return args(column({1.0, -0.5, 7.0}), column({0.1, -0.2, 0.3, 0.9}), scalar(0.5), scalar(1), scalar(1), scalar(1),
                scalar(1), scalar(3));
}

std::vector<Vec> reference(const Args &a)
{
    const Vec e = in(a, 0), th = in(a, 1);
    const double b = in(a, 2)[0];
    const int p = std::max(num(a, 3), 0), o = std::max(num(a, 4), 0), q = std::max(num(a, 5), 0);
    const int m = num(a, 6), T = num(a, 7);
    Vec h(e.size(), 0.0);
    for (int t = 0; t < m; ++t)
        h[t] = crm::pow(b, 2.0);
    for (int t = m; t < T; ++t) {
        h[t] = th[0];
        for (int i = 0; i < p; ++i)
            h[t] += (th[1 + i] * e[t - 1 - i]) / std::sqrt(h[t - 1 - i]);
        for (int i = 0; i < o; ++i)
            h[t] += th[1 + p + i] * std::fabs(e[t - 1 - i] / std::sqrt(h[t - 1 - i]));
        for (int i = 0; i < q; ++i)
            h[t] += th[1 + p + o + i] * crm::log(h[t - 1 - i]);
        h[t] = crm::exp(h[t]);
    }
    return {h};
}

}  // namespace

TEST(logvarfilter, WorkedExample)
{
    const double s1 =
        0.1 + (-0.2 * 1.0) / std::sqrt(0.25) + 0.3 * std::fabs(1.0 / std::sqrt(0.25)) + 0.9 * crm::log(0.25);
    const double h1 = crm::exp(s1);
    const double s2 = 0.1 + (-0.2 * -0.5) / std::sqrt(h1) + 0.3 * std::fabs(-0.5 / std::sqrt(h1)) + 0.9 * crm::log(h1);
    const double h2 = crm::exp(s2);
    Result r = call("logvarfilter", 1, example());
    EXPECT_TRUE(same_bits(values(r, 0), {0.25, h1, h2}));
    EXPECT_NEAR(s1, -0.9476649, 1e-7);
    EXPECT_NEAR(h1, 0.3876451, 1e-7);
    EXPECT_NEAR(s2, -0.3513640, 1e-7);
    EXPECT_NEAR(h2, 0.7037276, 1e-7);
    // e[2] is never read; a negative back-cast gives the same output.
    Args a = with(with(example(), 0, {1.0, -0.5, NAN}), 2, {-0.5, 3.0});
    EXPECT_TRUE(same_bits(values(call("logvarfilter", 1, a), 0), {0.25, h1, h2}));
}

// Random calls tell the order of the operations apart: the product before
// the division, the absolute value of the quotient, exp after the sum.
TEST(logvarfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("logvarfilter", reference); }

TEST(logvarfilter, InputsUnchanged) { expect_inputs_unchanged("logvarfilter", 1, example()); }

TEST(logvarfilter, CountMessagesInOrder)
{
    expect_count_errors("logvarfilter", example(),
                        {{7, 0, "Eight inputs required."},
                         {9, 1, "Eight inputs required."},
                         {8, 0, "One output required."},
                         {8, 2, "One output required."}});
}

TEST(logvarfilter, AcceptedEdgeCases)
{
    // Nothing filtered: an empty parameter vector is not touched.
    EXPECT_TRUE(same_bits(values(call("logvarfilter", 1, with(with(example(), 1, {}), 7, {-1})), 0), {0.25, 0, 0}));
    // T <= m: b^2 in the presample, 0 elsewhere.
    EXPECT_TRUE(same_bits(values(call("logvarfilter", 1, with(example(), 7, {0})), 0), {0.25, 0, 0}));
    // All orders 0, m = 0: exp(theta[0]) up to T; a row keeps its shape.
    Args a = with(with(with(with(with(example(), 3, {0}), 4, {0}), 5, {0}), 6, {0}), 7, {2});
    a[0] = make(1, 3, {1, 2, 3});
    Result r = call("logvarfilter", 1, a);
    EXPECT_TRUE(same_bits(values(r, 0), {crm::exp(0.1), crm::exp(0.1), 0}));
    EXPECT_EQ(rows(r, 0), 1u);
    // A zero back-cast value gives IEEE infinities and NaN, not a refusal.
    Vec h = values(call("logvarfilter", 1, with(example(), 2, {0.0})), 0);
    EXPECT_EQ(h[0], 0.0);
    EXPECT_TRUE(std::isnan(h[1]));
    // A negative o skips its block: the log-variance coefficient is theta[2].
    a = with(with(example(), 4, {-1}), 1, {0.1, -0.2, 0.9});
    const double h1 = crm::exp(0.1 + (-0.2 * 1.0) / std::sqrt(0.25) + 0.9 * crm::log(0.25));
    EXPECT_EQ(values(call("logvarfilter", 1, a), 0)[1], h1);
}

TEST(logvarfilter, RefusesCallsOutsideItsArrays)
{
    expect_refusals("logvarfilter", 1, example(),
                    {{3, {2}, "Lag order p must not exceed the first filtered index m."},
                     {4, {2}, "Lag order o must not exceed the first filtered index m."},
                     {5, {2}, "Lag order q must not exceed the first filtered index m."},
                     {6, {-3}, "First filtered index m must not be negative."},
                     {7, {4}, "End of range T must not exceed the number of elements of the residual series."},
                     {1, {0.1, -0.2, 0.3}, "Parameter vector must have at least 4 elements."},
                     {2, {}, "Back-cast value must have at least one element."},
                     {4, {}, "Lag order o must not be empty."}});
}
