// The multivariate simulation: its paths run back through the engine
// give the same variances and correlations, its covariances and expected
// variances against the moments of many paths, a path's independence of
// the number of paths, and its refusals.
#include <cmath>
#include <string>

#include "harness.h"
#include "mv_setup.h"

using namespace th;

namespace {

Args paths_call(const MvSetup &s, const Vec &theta, int T, int N, double seed, const Vec &past, int K,
                const Vec &u = {}, const Vec &Q = {}, const Vec &Qbar = {})
{
    const bool dynamic = s.correlation == mv::Dynamic;
    return args(make(1, mv::setup::count, s.vec()), column(theta), make(1, 3, {double(T), double(N), seed}),
                make(s.P, 2 * K, past), dynamic ? make(s.m, K, u) : empty(), dynamic ? make(K, K * s.n, Q) : empty(),
                dynamic ? make(K, K, Qbar) : empty());
}

struct Fixed {
    double operator()(double lo, double hi) const { return 0.5 * (lo + hi); }
};

}  // namespace

// A path of the constant-correlation model with spillovers, run through
// mvolengine from the same presample: the same variances (the engine's h
// against the path's covariances' diagonal) and the same correlation.
TEST(mvolpaths, PathsAreTheEnginesModel)
{
    const int K = 3, T = 500;
    MvSetup s;
    s.spillover = true;
    s.mean = mv::ZeroMean;
    s.density = mv::StudentT;
    Vec theta = plausible(s.model(K, T), Fixed());
    const mv::Model md = s.model(K, T);
    const Vec pre = {0.5, 0.8, 1.1};
    Vec past;
    for (int rep = 0; rep < 2; ++rep)
        for (int k = 0; k < K; ++k)
            past.push_back(pre[k]);  // P = 1: x then h, each series' value
    const Result p = call("mvolpaths", 2, paths_call(s, theta, T, 1, 42, past, K));
    ASSERT_TRUE(p.ok()) << p.error;
    const Vec Y = values(p, 0), C = values(p, 1);
    const Result e =
        call("mvolengine", 6,
             args(make(T, K, Y), make(1, mv::setup::count, s.vec()), column(theta), column({}), column(pre)));
    ASSERT_TRUE(e.ok()) << e.error;
    const Vec h = values(e, 4), R = values(e, 5);
    for (int t = 0; t < T; ++t)
        for (int k = 0; k < K; ++k) {
            const double hk = C[t * K * K + k * K + k];
            EXPECT_NEAR(h[t + k * T], hk, 4e-16 * hk) << t << " " << k;
            for (int l = 0; l < K; ++l)
                EXPECT_NEAR(R[k + l * K], C[t * K * K + k + l * K] / std::sqrt(hk * C[t * K * K + l * K + l]), 1e-14);
        }
    (void)md;
}

// Over 40,000 paths: the first step's covariance is the state's (its
// sample mean of e e' within 5 standard errors), and the expected
// variances at steps 5 and 20 are the paths' mean variances within 5
// standard errors; with the dynamic correlation at a = b = 0 each step's
// correlation is the target.
TEST(mvolpaths, MomentsOfManyPaths)
{
    const int K = 2, T = 20, N = 40000;
    for (const bool dynamic : {false, true}) {
        MvSetup s;
        s.spillover = true;
        s.correlation = dynamic ? mv::Dynamic : mv::Constant;
        s.mean = mv::ZeroMean;
        Vec theta = plausible(s.model(K, T), Fixed());
        const mv::Model md = s.model(K, T);
        const Vec Qbar = {1, 0.4, 0.4, 1};
        if (dynamic)
            theta[md.i_corr()] = theta[md.i_corr() + 1] = 0.0;
        const Vec past = {1.5, 0.3, 1.2, 0.6};
        const Result p =
            call("mvolpaths", 3, paths_call(s, theta, T, N, 7, past, K, {0.5, -0.5}, {1, 0.2, 0.2, 1}, Qbar));
        ASSERT_TRUE(p.ok()) << p.error;
        const Vec Y = values(p, 0), C = values(p, 1), EH = values(p, 2);
        // Step 1: E e e' = C(1), the same in every path.
        for (int i = 0; i < K; ++i)
            for (int j = 0; j <= i; ++j) {
                double m = 0, m2 = 0;
                for (int q = 0; q < N; ++q) {
                    const double v = Y[q * T * K + i * T] * Y[q * T * K + j * T];
                    m += v;
                    m2 += v * v;
                }
                m /= N;
                const double se = std::sqrt((m2 / N - m * m) / N);
                EXPECT_LT(std::fabs(m - C[i + j * K]), 5 * se) << "dynamic " << dynamic << " (" << i << "," << j << ")";
            }
        for (int t : {4, 19})
            for (int k = 0; k < K; ++k) {
                double m = 0, m2 = 0;
                for (int q = 0; q < N; ++q) {
                    const double v = C[(static_cast<size_t>(q) * T + t) * K * K + k * K + k];
                    m += v;
                    m2 += v * v;
                }
                m /= N;
                const double se = std::sqrt((m2 / N - m * m) / N);
                EXPECT_LT(std::fabs(m - EH[t + k * T]), 5 * se) << "dynamic " << dynamic << " step " << t + 1;
            }
        if (dynamic)
            for (int t : {0, 10, 19}) {
                const double *c = C.data() + static_cast<size_t>(t) * K * K;
                EXPECT_NEAR(c[1] / std::sqrt(c[0] * c[3]), 0.4, 1e-14);
            }
    }
}

TEST(mvolpaths, APathDoesNotDependOnTheNumberOfPaths)
{
    const int K = 3, T = 50;
    MvSetup s;
    s.correlation = mv::Dynamic;
    s.density = mv::StudentT;
    const Vec theta = plausible(s.model(K, T), Fixed());
    const Vec past = {1, 1, 1, 1, 1, 1}, u = {0.1, 0.2, 0.3}, Q = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Result one = call("mvolpaths", 1, paths_call(s, theta, T, 1, 3, past, K, u, Q, Q));
    const Result five = call("mvolpaths", 1, paths_call(s, theta, T, 5, 3, past, K, u, Q, Q));
    ASSERT_TRUE(one.ok() && five.ok());
    const Vec a = values(one, 0), b = values(five, 0);
    EXPECT_TRUE(same_bits(a, Vec(b.begin(), b.begin() + T * K)));
    EXPECT_FALSE(same_bits(a, Vec(b.begin() + T * K, b.begin() + 2 * T * K)));
}

TEST(mvolpaths, Refusals)
{
    const int K = 2;
    MvSetup s;
    MvSetup t;
    t.density = mv::StudentT;
    MvSetup d;
    d.correlation = mv::Dynamic;
    const Vec theta = plausible(s.model(K, 0), Fixed());
    Vec tt = plausible(t.model(K, 0), Fixed());
    tt.back() = 2.0;
    const Vec td = plausible(d.model(K, 0), Fixed());
    const Vec past = {1, 1, 1, 1};
    const Vec theta3 = plausible(s.model(3, 0), Fixed()), past3(6, 1.0);
    const Vec big = plausible(s.model(1000, 0), Fixed()), pastbig(2000, 1.0);
    const struct {
        Args in;
        std::string message;
    } cases[] = {
        {paths_call(s, theta, 10, 2, 0.5, past, K), "Control: the seed must be a whole number from 0 to 2^53 - 1."},
        {paths_call(s, theta, -1, 2, 1, past, K), "Control: T must be a whole number from 0."},
        {paths_call(s, Vec(theta.begin(), theta.end() - 1), 10, 2, 1, past, K), "Parameters must have 9 elements."},
        {args(make(1, mv::setup::count, s.vec()), column(theta), make(1, 3, {10, 2, 1}), make(1, 3, {1, 1, 1}), empty(),
              empty(), empty()),
         "Past values must be P x 2K: the last P squared residuals, then the last P variances."},
        {paths_call(s, theta, 10, 2, 1, {1, -1, 1, 1}, K), "Past values must be finite and not negative."},
        {paths_call(t, tt, 10, 2, 1, past, K), "The t distribution's nu must be above 2."},
        {args(make(1, mv::setup::count, d.vec()), column(td), make(1, 3, {10, 2, 1}), make(1, 4, past),
              make(1, 2, {0.1, 0.2}), make(2, 2, {1, 0, 0, 1}), make(1, 2, {1, 0})),
         "Correlation target must be K x K."},
        {paths_call(s, theta, 1 << 20, 1 << 10, 1, past, K), "Control: T N K^2 and K N must be below 2^31."},
        // K N counted in 64 bits: 3 x 10^9 would wrap to a negative 32-bit count.
        {paths_call(s, theta3, 0, 1000000000, 1, past3, 3), "Control: T N K^2 and K N must be below 2^31."},
        {paths_call(s, big, 1, 2000, 1, pastbig, 1000),
         "Control: the paths would take 2^33 operations or more (N paths, T steps, K series)."},
    };
    for (const auto &c : cases) {
        const Result r = call("mvolpaths", 2, c.in);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.message);
    }
}

// No steps, any number of paths: an empty result at once (each path's
// set-up is not run for nothing); paths stop when the host's interrupt
// flag is up, and run again once it is down.
TEST(mvolpaths, NoStepsAndInterrupts)
{
    const int K = 2;
    MvSetup s;
    const Vec theta = plausible(s.model(K, 0), Fixed()), past = {1, 1, 1, 1};
    const Result none = call("mvolpaths", 2, paths_call(s, theta, 0, 1000000000, 1, past, K));
    ASSERT_TRUE(none.ok()) << none.error;
    EXPECT_TRUE(values(none, 0).empty());
    mexhost::interrupt(true);
    const Result stopped = call("mvolpaths", 2, paths_call(s, theta, 100, 10, 1, past, K));
    mexhost::interrupt(false);
    expect_error(stopped, "Interrupted.");
    EXPECT_TRUE(call("mvolpaths", 2, paths_call(s, theta, 100, 10, 1, past, K)).ok());
}
