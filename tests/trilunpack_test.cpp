/*
 * Checks trilunpack, which spreads a column vector over the lower triangle of a square matrix,
 * column by column, with zeros above the diagonal. The order comes from the vector's length alone,
 * and surplus elements are ignored. trilpack serves as the inverse in the last test.
 */
#include "harness.h"

using namespace th;

TEST(trilunpack, WorkedExamples)
{
    const Vec B = {1, 4, 7, 0, 5, 8, 0, 0, 9};
    Result r = call("trilunpack", 1, args(column({1, 4, 7, 5, 8, 9})));
    EXPECT_TRUE(same_bits(values(r, 0), B));
    EXPECT_EQ(rows(r, 0), 3u);
    EXPECT_EQ(cols(r, 0), 3u);
    // Trailing elements of a non-triangular length are never read.
    EXPECT_TRUE(same_bits(values(call("trilunpack", 1, args(column({1, 4, 7, 5, 8, 9, NAN}))), 0), B));
    // Five elements fill order 2, which takes three: the columns are {1, 2} and {0, 3}, and 4 and
    // 5 are dropped.
    EXPECT_TRUE(same_bits(values(call("trilunpack", 1, args(column({1, 2, 3, 4, 5}))), 0), {1, 2, 0, 3}));
    expect_inputs_unchanged("trilunpack", 1, args(column({1, 4, 7, 5, 8, 9})));
}

TEST(trilunpack, OrderFromLength)
{
    // Entry M is the largest n with n(n + 1)/2 <= M; for example 9 gives 3, since order 4 needs
    // 10.
    const int order[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5};
    for (int M = 0; M <= 20; ++M) {
        Result r = call("trilunpack", 1, args(column(Vec(M, 1.0))));
        EXPECT_EQ(rows(r, 0), static_cast<size_t>(order[M])) << M;
        EXPECT_EQ(cols(r, 0), static_cast<size_t>(order[M])) << M;
    }
}

TEST(trilunpack, CountAndShapeMessagesInOrder)
{
    expect_count_errors("trilunpack", args(column({1, 2, 3})),
                        {{0, 1, "One inputs required."},
                         {2, 0, "One inputs required."},
                         {1, 0, "One output required."},
                         {1, 2, "One output required."}});
    // 0 x 0 is refused although a 0 x 1 column is accepted above: the test is on having one
    // column.
    for (auto [m, n] : {std::pair<int, int>{1, 3}, {3, 2}, {0, 0}})
        expect_error(call("trilunpack", 1, args(make(m, n))), "Column vector required.");
    expect_error(call("trilunpack", 2, args(make(1, 3))), "One output required.");
}

TEST(trilunpack, PackThenUnpackGivesTheLowerTriangle)
{
    Rng g(6);
    for (int n : {0, 1, 2, 5, 17}) {
        const Vec A = g.vec(n * n, -1, 1);
        Vec L = A;
        // Clears rows k < j of each column j; for n = 2 that is element 2 alone.
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < j; ++k)
                L[j * n + k] = 0;
        Result v = call("trilpack", 1, args(make(n, n, A)));
        EXPECT_TRUE(same_bits(values(call("trilunpack", 1, {v.out[0].get()}), 0), L)) << n;
    }
}
