/*
 * Checks trilpack, which stacks the lower triangle of a square matrix, diagonal included, column
 * by column into a vector of n(n + 1)/2 elements. Fixed matrices cover values, shapes and
 * messages, while trilunpack and a double loop over the layout check it on random data.
 */
#include "harness.h"

using namespace th;

TEST(trilpack, WorkedExample)
{
    // Data is given column by column, so the first column is 1, 4, 7 and the packed result skips
    // 2, 3 and 6.
    Args a = args(make(3, 3, {1, 4, 7, 2, 5, 8, 3, 6, 9}));
    Result r = call("trilpack", 1, a);
    EXPECT_TRUE(same_bits(values(r, 0), {1, 4, 7, 5, 8, 9}));
    EXPECT_EQ(rows(r, 0), 6u);
    EXPECT_EQ(cols(r, 0), 1u);
    // Elements above the diagonal are never read.
    a = args(make(3, 3, {1, 4, 7, NAN, 5, 8, NAN, NAN, 9}));
    EXPECT_TRUE(same_bits(values(call("trilpack", 1, a), 0), {1, 4, 7, 5, 8, 9}));
    expect_inputs_unchanged("trilpack", 1, a);
}

TEST(trilpack, SmallOrders)
{
    // An empty matrix still gives a column, 0 x 1.
    Result r = call("trilpack", 1, args(make(0, 0)));
    EXPECT_EQ(rows(r, 0), 0u);
    EXPECT_EQ(cols(r, 0), 1u);
    EXPECT_TRUE(same_bits(values(call("trilpack", 1, args(scalar(-2.5))), 0), {-2.5}));
}

TEST(trilpack, CountAndShapeMessagesInOrder)
{
    const Args square = args(make(2, 2, {1, 2, 3, 4}));
    expect_count_errors("trilpack", square,
                        {{0, 1, "One inputs required."},
                         {2, 0, "One inputs required."},
                         {1, 0, "One output required."},
                         {1, 2, "One output required."}});
    // 3 x 0 has no elements, yet it is refused because its sides differ.
    for (auto [m, n] : {std::pair<int, int>{2, 3}, {1, 3}, {3, 0}})
        expect_error(call("trilpack", 1, args(make(m, n))), "Square Matrix required.");
    expect_error(call("trilpack", 0, args(make(2, 3))), "One output required.");
}

TEST(trilpack, UnpackThenPackRoundTrips)
{
    Rng g(5);
    // These lengths are all triangular numbers, such as 55 = 10 * 11 / 2. Another length would
    // lose its trailing elements in trilunpack and fail the round trip.
    for (int M : {0, 1, 3, 6, 10, 55, 210}) {
        const Vec v = g.vec(M, -1, 1);
        Result B = call("trilunpack", 1, args(column(v)));
        EXPECT_TRUE(same_bits(values(call("trilpack", 1, {B.out[0].get()}), 0), v)) << M;
    }
}

TEST(trilpack, MatchesLayoutOnRandomMatrices)
{
    expect_random_calls_match("trilpack", [](const Args &a) -> std::vector<Vec> {
        const Vec A = in(a, 0);
        const int n = static_cast<int>(mxGetM(a.a[0].get()));
        Vec v;
        for (int j = 0; j < n; ++j)
            for (int k = j; k < n; ++k)
                v.push_back(A[j * n + k]);
        return {v};
    });
}
