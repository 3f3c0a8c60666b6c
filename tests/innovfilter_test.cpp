/*
 * Checks innovfilter, which strips a moving-average recursion from a series and returns the
 * errors, with their sum of squares as an optional second output. One small example call is varied
 * for the edge cases and refusals, while a plain restatement of the recursion supplies the
 * expected values for random calls. Outputs are compared bit for bit, so the order of operations
 * in the restatement matters as much as its formula.
 */
#include "harness.h"

using namespace th;

namespace {

// The two 9s sit before index q = 2, so they would show in the errors or the sum if the filter
// used them.
Args example() { return args(column({9, 9, 1, 2, 3}), column({0.5, -0.25}), scalar(2), scalar(5)); }

std::vector<Vec> reference(const Args &a)
{
    const Vec x = in(a, 0), th = in(a, 1);
    const int q = std::max(num(a, 2), 0), T = num(a, 3);
    Vec e(x.size(), 0.0), S{0.0};
    // Errors before q stay 0 and start the recursion. The furthest lag read at t = q is e[0], so
    // no index goes negative; T <= q leaves everything 0.
    for (int t = q; t < T; ++t) {
        e[t] = x[t];
        for (int j = 0; j < q; ++j)
            e[t] -= th[j] * e[t - 1 - j];
        S[0] = e[t] * e[t] + S[0];
    }
    return {e, S};
}

}  // namespace

TEST(innovfilter, WorkedExample)
{
    Result r = call("innovfilter", 2, example());
    // e[3] = 2 - 0.5 * 1 = 1.5 and e[4] = 3 - 0.5 * 1.5 + 0.25 * 1 = 2.5; the squares 1 + 2.25 +
    // 6.25 give S = 9.5.
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 1, 1.5, 2.5}));
    EXPECT_TRUE(same_bits(values(r, 1), {9.5}));
    r = call("innovfilter", 2, with(example(), 3, {4}));
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 1, 1.5, 0}));
    EXPECT_TRUE(same_bits(values(r, 1), {3.25}));
    // The leading values are never read.
    r = call("innovfilter", 2, with(example(), 0, {NAN, NAN, 1, 2, 3}));
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 1, 1.5, 2.5}));
}

TEST(innovfilter, OneOutputGivesTheSameSeries)
{
    Result r = call("innovfilter", 1, example());
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 1, 1.5, 2.5}));
}

TEST(innovfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("innovfilter", reference); }

TEST(innovfilter, InputsUnchanged) { expect_inputs_unchanged("innovfilter", 2, example()); }

TEST(innovfilter, CountMessagesInOrder)
{
    // The first row has both counts wrong and expects the input message, which fixes the order of
    // the two checks.
    expect_count_errors("innovfilter", example(),
                        {{3, 0, "Four inputs required."},
                         {5, 1, "Four inputs required."},
                         {4, 0, "One or Two outputs required."},
                         {4, 3, "One or Two outputs required."}});
}

TEST(innovfilter, AcceptedEdgeCases)
{
    // q = 2.9 counts as 2.
    EXPECT_TRUE(same_bits(values(call("innovfilter", 1, with(example(), 2, {2.9})), 0), {0, 0, 1, 1.5, 2.5}));
    // q = 0 (or negative): the series itself and its sum of squares; theta unread.
    for (double q : {0.0, -3.0}) {
        Result r = call("innovfilter", 2, with(with(example(), 2, {q}), 1, {}));
        EXPECT_TRUE(same_bits(values(r, 0), {9, 9, 1, 2, 3}));
        EXPECT_TRUE(same_bits(values(r, 1), {81 + 0.0 + 81 + 1 + 4 + 9}));
    }
    // T <= q: zeros and S = 0.
    Result r = call("innovfilter", 2, with(example(), 3, {1}));
    EXPECT_TRUE(same_bits(values(r, 0), {0, 0, 0, 0, 0}));
    EXPECT_TRUE(same_bits(values(r, 1), {0}));
    // A row keeps its shape.
    Args a = example();
    a[0] = make(1, 5, {9, 9, 1, 2, 3});
    r = call("innovfilter", 1, a);
    EXPECT_EQ(rows(r, 0), 1u);
    EXPECT_EQ(cols(r, 0), 5u);
}

TEST(innovfilter, RefusesCallsOutsideItsArrays)
{
    expect_refusals("innovfilter", 1, example(),
                    {{2, {6}, "Moving-average order q must not exceed the number of elements of the series."},
                     {3, {6}, "End of range T must not exceed the number of elements of the series."},
                     {1, {0.5}, "Moving-average coefficients must have at least 2 elements."},
                     {3, {}, "End of range T must not be empty."}});
}
