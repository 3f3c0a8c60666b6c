#include "harness.h"

#include <cmath>

#include "crmath.h"

using namespace th;

namespace {

Args example()
{
    return args(column({1.0, 2.0, 9.0}), column({0.0, -1.0, 9.0}), column({0.1, 0.2, 0.1, 0.6}), scalar(2), scalar(2),
                empty(), scalar(1), scalar(1), scalar(1), scalar(1), scalar(3), scalar(1.0));
}

std::vector<Vec> reference(const Args &a)
{
    const Vec x = in(a, 0), y = in(a, 1), th = in(a, 2);
    const int p = std::max(num(a, 6), 0), o = std::max(num(a, 7), 0), q = std::max(num(a, 8), 0);
    const int m = num(a, 9), T = num(a, 10);
    Vec h(T, 0.0);
    for (int t = 0; t < m; ++t)
        h[t] = in(a, 11)[0];
    for (int t = m; t < T; ++t) {
        const double lambda = in(a, 3)[0], nu = in(a, 4)[0];
        h[t] = th[0];
        for (int i = 0; i < p; ++i)
            h[t] += th[1 + i] * crm::pow(x[t - 1 - i], lambda);
        for (int i = 0; i < o; ++i)
            h[t] += th[1 + p + i] * crm::pow(y[t - 1 - i], lambda);
        for (int j = 0; j < q; ++j)
            h[t] += th[1 + p + o + j] * crm::pow(h[t - 1 - j], nu);
        const double root = 1.0 / nu;
        h[t] = crm::pow(h[t], root);
    }
    return {h};
}

}  // namespace

TEST(powvarfilter, WorkedExample)
{
    const double s1 = 0.1 + 0.2 * crm::pow(1.0, 2.0) + 0.1 * crm::pow(0.0, 2.0) + 0.6 * crm::pow(1.0, 2.0);
    const double h1 = crm::pow(s1, 0.5);
    const double s2 = 0.1 + 0.2 * crm::pow(2.0, 2.0) + 0.1 * crm::pow(-1.0, 2.0) + 0.6 * crm::pow(h1, 2.0);
    const double h2 = crm::pow(s2, 0.5);
    Result r = call("powvarfilter", 1, example());
    EXPECT_TRUE(same_bits(values(r, 0), {1.0, h1, h2}));
    EXPECT_EQ(rows(r, 0), 3u);
    EXPECT_EQ(cols(r, 0), 1u);
    EXPECT_NEAR(h1, 0.9486833, 1e-7);
    EXPECT_NEAR(h2, 1.2409674, 1e-7);
}

TEST(powvarfilter, MatchesRecursionOnRandomCalls) { expect_random_calls_match("powvarfilter", reference); }

// The powers 1, 2 and 1/2 skip pow: every combination gives pow's bits,
// on data with signed zeros, infinities, NaN, subnormals and negatives
// (where a square root and pow differ: -0 and -Inf).
TEST(powvarfilter, ExactPowersMatchPow)
{
    Rng g(7);
    Vec x = g.vec(40, -3, 3), y = g.vec(40, 0, 3);
    const Vec special = {-0.0, -INFINITY, INFINITY, NAN, 1e-310, -1e-310, 0.0, -2.5};
    for (size_t i = 0; i < special.size(); ++i)
        x[3 + 4 * i] = special[i];
    // A sum of -0 (omega -0 and a term -0) and one of -Inf reach the root.
    for (const Vec &theta : {Vec{0.1, 0.2, 0.1, 0.6}, Vec{-0.0, 1.0, 0.0, 0.0}})
        for (double lambda : {1.0, 2.0, 0.5, 1.5})
            for (double nu : {1.0, 2.0, 0.5, 1.5}) {
                const Args a = args(column(x), column(y), column(theta), scalar(lambda), scalar(nu), empty(), scalar(1),
                                    scalar(1), scalar(1), scalar(1), scalar(40), scalar(0.8));
                EXPECT_TRUE(same_bits(values(call("powvarfilter", 1, a), 0), reference(a)[0]))
                    << "lambda " << lambda << ", nu " << nu << ", omega " << theta[0];
            }
}

TEST(powvarfilter, InputsUnchanged) { expect_inputs_unchanged("powvarfilter", 1, example()); }

TEST(powvarfilter, NoCountTests)
{
    // Any nlhs, the output still goes into plhs[0]; a thirteenth input is ignored.
    const Vec want = values(call("powvarfilter", 1, example()), 0);
    for (int nlhs : {0, 2, 5})
        EXPECT_TRUE(same_bits(values(call("powvarfilter", nlhs, example()), 0), want)) << nlhs;
    EXPECT_TRUE(same_bits(values(call("powvarfilter", 1, example().first(13)), 0), want));
    // Fewer than twelve inputs would be read from beyond the host's list.
    for (int nrhs : {0, 11})
        expect_error(call("powvarfilter", 1, example().first(nrhs)), "At least twelve inputs required.");
}

TEST(powvarfilter, AcceptedEdgeCases)
{
    // T = 0, m = 0: an empty 0 x 1 column.
    Args a = with(with(with(with(with(example(), 6, {0}), 7, {0}), 8, {0}), 9, {0}), 10, {0});
    Result r = call("powvarfilter", 1, a);
    EXPECT_EQ(rows(r, 0), 0u);
    EXPECT_EQ(cols(r, 0), 1u);
    // m = T: the back-cast value in every entry.
    EXPECT_TRUE(same_bits(values(call("powvarfilter", 1, with(example(), 9, {3})), 0), {1, 1, 1}));
    // p = o = 0: series and lambda are not read; theta[0]^(1/nu) with q = 0.
    a = with(with(with(with(with(with(with(example(), 0, {}), 1, {}), 3, {}), 6, {0}), 7, {0}), 8, {0}), 2, {0.09});
    a[4] = scalar(2.0);
    EXPECT_TRUE(same_bits(values(call("powvarfilter", 1, a), 0), {1.0, crm::pow(0.09, 0.5), crm::pow(0.09, 0.5)}));
    // lambda = nu = 1: the plain weighted sum.
    a = with(with(example(), 3, {1}), 4, {1});
    const double h1 = 0.1 + 0.2 * 1.0 + 0.1 * 0.0 + 0.6 * 1.0;
    EXPECT_TRUE(same_bits(values(call("powvarfilter", 1, a), 0), {1.0, h1, 0.1 + 0.2 * 2.0 + 0.1 * -1.0 + 0.6 * h1}));
    // A negative value under lambda = 0.5 gives NaN; nu = 0 gives IEEE results.
    Vec h = values(call("powvarfilter", 1, with(example(), 3, {0.5})), 0);
    EXPECT_TRUE(std::isnan(h[2]));
    h = values(call("powvarfilter", 1, with(example(), 4, {0.0})), 0);
    EXPECT_EQ(h[1], crm::pow(0.1 + 0.2 + 0.0 + 0.6 * 1.0, 1.0 / 0.0));
}

TEST(powvarfilter, RefusesCallsOutsideItsArrays)
{
    expect_refusals("powvarfilter", 1, example(),
                    {{10, {-1}, "End of range T must not be negative."},
                     {9, {4}, "First filtered index m must not exceed the end of range T."},
                     {9, {-1}, "First filtered index m must not be negative."},
                     {6, {2}, "Lag order p must not exceed the first filtered index m."},
                     {2, {0.1, 0.2, 0.1}, "Parameter vector must have at least 4 elements."},
                     {0, {1.0}, "First series must have at least 2 elements."},
                     {1, {0.0}, "Second series must have at least 2 elements."},
                     {3, {}, "Data power lambda must have at least one element."},
                     {4, {}, "Power nu must have at least one element."},
                     {11, {}, "Back-cast value must have at least one element."}});
}

// Found by fuzzing: T = 2^31 - 1 asks for an output of that many rows; the
// host refuses it before the kernel runs.
TEST(powvarfilter, OutputBeyondTheHostsArraySizeIsRefusedByTheHost)
{
    Args a = with(with(with(with(with(example(), 6, {0}), 7, {0}), 8, {0}), 9, {0}), 10, {2147483647.0});
    expect_error(call("powvarfilter", 1, a), "Requested array exceeds the maximum array size of this host.");
}
