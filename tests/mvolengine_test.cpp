// The multivariate engine: its likelihood against the univariate engine's
// (one series, or K series with unit correlation), its variances against
// the crossvarfilter module's, the dynamic correlation with no dynamics
// against the constant one, its gradient and scores against differences
// of its value, a fit's units, and its refusals.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine_setup.h"
#include "harness.h"
#include "mv_setup.h"

using namespace th;

namespace {

Args mv_call(const Vec &Y, int K, const MvSetup &s, const Vec &theta, const Vec &free = {}, const Vec &pre = {})
{
    return args(make(static_cast<int>(Y.size()) / K, K, Y), make(1, mv::setup::count, s.vec()), column(theta),
                column(free), column(pre));
}

double mv_loglik(const Vec &Y, int K, const MvSetup &s, const Vec &theta, const Vec &pre = {})
{
    const Result r = call("mvolengine", 2, mv_call(Y, K, s, theta, {}, pre));
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? values(r, 1)[0] : NAN;
}

// K columns of DEM/GBP's returns, each a different stretch of it.
Vec columns(int K, int T)
{
    const Vec y = dem_gbp_returns();
    Vec Y;
    for (int k = 0; k < K; ++k)
        Y.insert(Y.end(), y.begin() + 300 * k, y.begin() + 300 * k + T);
    return Y;
}

// Draws in [lo, hi) from a fixed sequence.
struct Uniform {
    unsigned state = 12345;
    double operator()(double lo, double hi)
    {
        state = state * 1103515245u + 12345u;
        return lo + (hi - lo) * ((state >> 8) & 0xffffff) / 16777216.0;
    }
};

}  // namespace

// With one series, or with the correlation held at the identity, the
// likelihood is the univariate engine's (normal and t errors, one and two
// lags).
TEST(mvolengine, LikelihoodIsTheUnivariateEnginesWhereItMustBe)
{
    const int T = 1000;
    for (const mv::Density density : {mv::Normal, mv::StudentT})
        for (int P : {1, 2})
            for (int K : {1, 3}) {
                if (K > 1 && density == mv::StudentT)
                    continue;  // the joint t is not a product of univariate t's
                MvSetup s;
                s.P = P;
                s.density = density;
                const Vec Y = columns(K, T);
                Uniform u;
                Vec theta = plausible(s.model(K, T), u);
                for (int i = 0; i < s.model(K, T).n_corr(); ++i)
                    theta[s.model(K, T).i_corr() + i] = 0.0;
                const double got = mv_loglik(Y, K, s, theta);
                double want = 0.0;
                const mv::Model md = s.model(K, T);
                for (int k = 0; k < K; ++k) {
                    Vec th = {theta[k], theta[md.i_omega() + k]};
                    for (int L = 0; L < P; ++L)
                        th.push_back(theta[md.i_A() + L * K + k]);
                    for (int L = 0; L < P; ++L)
                        th.push_back(theta[md.i_B() + L * K + k]);
                    if (density == mv::StudentT)
                        th.push_back(theta[md.i_shape()]);
                    EngineSetup e{
                        eng::Garch, density == mv::StudentT ? eng::StudentT : eng::Normal, eng::Constant, P, 0, P};
                    e.optimise = false;
                    const Vec y(Y.begin() + k * T, Y.begin() + (k + 1) * T);
                    const Result r = call("volengine", 2,
                                          args(column(y), make(1, eng::setup::count, e.vec()), column(th), column({})));
                    ASSERT_TRUE(r.ok()) << r.error;
                    want += values(r, 1)[0];
                }
                EXPECT_NEAR(got, want, 1e-10 * std::fabs(want)) << "K " << K << " P " << P << " density " << density;
            }
}

// The variances are the crossvarfilter module's on the squared residuals,
// to the bit, with spillovers and two lags.
TEST(mvolengine, VariancesAreTheCrossvarfilterModules)
{
    const int K = 3, T = 400, P = 2;
    MvSetup s;
    s.P = P;
    s.spillover = true;
    s.mean = mv::ZeroMean;
    const Vec Y = columns(K, T);
    Uniform u;
    const Vec theta = plausible(s.model(K, T), u);
    const mv::Model md = s.model(K, T);
    const Vec pre = {0.3, 0.4, 0.5};
    const Result r = call("mvolengine", 5, mv_call(Y, K, s, theta, {}, pre));
    ASSERT_TRUE(r.ok()) << r.error;
    Vec x(static_cast<size_t>(T + P) * K);
    for (int k = 0; k < K; ++k)
        for (int t = 0; t < T + P; ++t)
            x[t + k * (T + P)] = t < P ? pre[k] : Y[t - P + k * T] * Y[t - P + k * T];
    const Vec omega(theta.begin() + md.i_omega(), theta.begin() + md.i_A());
    const Vec A(theta.begin() + md.i_A(), theta.begin() + md.i_B()),
        B(theta.begin() + md.i_B(), theta.begin() + md.i_corr());
    const Result f = call("crossvarfilter", 1,
                          args(make(T + P, K, x), column(omega), column(A), column(B), scalar(P), scalar(K), empty(),
                               scalar(P), empty(), column(pre)));
    ASSERT_TRUE(f.ok()) << f.error;
    const Vec H = values(f, 0), h = values(r, 4);
    Vec filtered;
    for (int k = 0; k < K; ++k)
        filtered.insert(filtered.end(), H.begin() + k * (T + P) + P, H.begin() + (k + 1) * (T + P));
    EXPECT_TRUE(same_bits(h, filtered));
}

// With a = b = 0 the dynamic correlation is its target, the standardised
// residuals' sample correlation: the constant model's likelihood there.
TEST(mvolengine, DynamicCorrelationWithoutDynamicsIsItsTarget)
{
    const int K = 3, T = 600;
    const Vec Y = columns(K, T);
    MvSetup d;
    d.correlation = mv::Dynamic;
    Uniform u;
    Vec theta = plausible(d.model(K, T), u);
    const mv::Model md = d.model(K, T);
    theta[md.i_corr()] = theta[md.i_corr() + 1] = 0.0;
    const Result r = call("mvolengine", 7, mv_call(Y, K, d, theta));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec R = values(r, 5), Q = values(r, 6);
    ASSERT_EQ(Q.size(), static_cast<size_t>(K * K));
    // What is not asked for is not made (n^2 Hessian entries, T n scores
    // for a model of many series): no Hessian without its flag, no scores
    // where every parameter is held.
    EXPECT_TRUE(values(r, 2).empty());
    EXPECT_EQ(values(r, 3).size(), static_cast<size_t>(T) * md.count());
    const Result held = call("mvolengine", 4, mv_call(Y, K, d, theta, Vec(theta.size(), 0.0)));
    ASSERT_TRUE(held.ok()) << held.error;
    EXPECT_TRUE(values(held, 3).empty());
    for (int i = 0; i < K * K; ++i)
        EXPECT_NEAR(Q[i], R[i], 1e-15) << "the last Q is the target";
    // R's Cholesky factor gives the constant model's parameters.
    double L[3][3] = {};
    for (int i = 0; i < K; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = R[i + j * K];
            for (int k = 0; k < j; ++k)
                s -= L[i][k] * L[j][k];
            L[i][j] = i == j ? std::sqrt(s) : s / L[j][j];
        }
    MvSetup c;
    Vec tc(theta.begin(), theta.begin() + md.i_corr());
    tc.push_back(L[1][0] / L[1][1]);
    tc.push_back(L[2][0] / L[2][2]);
    tc.push_back(L[2][1] / L[2][2]);
    const Result rc = call("mvolengine", 6, mv_call(Y, K, c, tc));
    ASSERT_TRUE(rc.ok()) << rc.error;
    EXPECT_NEAR(values(r, 1)[0], values(rc, 1)[0], 1e-9 * std::fabs(values(rc, 1)[0]));
    const Vec Rc = values(rc, 5);
    for (int t : {0, T / 2, T - 1})
        for (int i = 0; i < K * K; ++i)
            EXPECT_NEAR(R[t * K * K + i], Rc[i], 1e-12);
}

// A given target takes the place of the residuals': given the one the
// engine computes, the same likelihood; given the identity with no
// dynamics, the constant model's at the identity; refused where it is not
// a correlation's shape, or with the constant correlation or pairs.
TEST(mvolengine, GivenTargetReplacesTheResiduals)
{
    const int K = 3, T = 400;
    const Vec Y = columns(K, T);
    MvSetup d;
    d.correlation = mv::Dynamic;
    Uniform u;
    const mv::Model md = d.model(K, T);
    Vec theta = plausible(md, u);
    const auto with_target = [&](const Vec &th, const Vec &target) {
        return args(make(T, K, Y), make(1, mv::setup::count, d.vec()), column(th), column({}), column({}),
                    make(K, K, target));
    };
    // The computed target: the correlation where the dynamics are off.
    Vec still = theta;
    still[md.i_corr()] = still[md.i_corr() + 1] = 0.0;
    const Result r0 = call("mvolengine", 6, mv_call(Y, K, d, still));
    ASSERT_TRUE(r0.ok()) << r0.error;
    const Vec first_R = values(r0, 5);
    const Vec computed(first_R.begin(), first_R.begin() + K * K);
    const Result given = call("mvolengine", 2, with_target(theta, computed));
    ASSERT_TRUE(given.ok()) << given.error;
    EXPECT_NEAR(values(given, 1)[0], mv_loglik(Y, K, d, theta), 1e-10 * std::fabs(values(given, 1)[0]));
    const Vec I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Result identity = call("mvolengine", 2, with_target(still, I));
    ASSERT_TRUE(identity.ok()) << identity.error;
    MvSetup c;
    Vec tc(still.begin(), still.begin() + md.i_corr());
    tc.insert(tc.end(), 3, 0.0);
    EXPECT_NEAR(values(identity, 1)[0], mv_loglik(Y, K, c, tc), 1e-10 * std::fabs(values(identity, 1)[0]));
    Vec skew = computed;
    skew[1] += 0.01;
    const struct {
        Args in;
        std::string message;
    } cases[] = {
        {with_target(theta, skew), "Target must be a symmetric matrix of unit diagonal with entries inside (-1, 1)."},
        {args(make(T, K, Y), make(1, mv::setup::count, d.vec()), column(theta), column({}), column({}), make(2, 2, {1, 0, 0, 1})),
         "Target must be empty or 3 x 3."},
        {args(make(T, K, Y), make(1, mv::setup::count, c.vec()), column(tc), column({}), column({}), make(K, K, I)),
         "Target: a given target takes the dynamic correlation's own likelihood."},
    };
    for (const auto &k : cases) {
        const Result r = call("mvolengine", 2, k.in);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, k.message);
    }
}

// The composite likelihood of pairs is the sum of each pair's bivariate
// model on the standardised residuals with unit variances (evaluated
// alone, its own target), for adjacent and all pairs, normal and t,
// symmetric and asymmetric news; its scores sum to its gradient (the
// climb's), and a fit of its parameters with the variances held climbs.
TEST(mvolengine, CompositeIsTheSumOfItsPairs)
{
    const int K = 4, T = 500;
    const Vec Y = columns(K, T);
    for (const mv::Composite composite : {mv::AdjacentPairs, mv::AllPairs})
        for (const mv::Density density : {mv::Normal, mv::StudentT})
            for (const bool asymmetric : {false, true}) {
                MvSetup s;
                s.correlation = mv::Dynamic;
                s.density = density;
                s.asymmetric = asymmetric;
                s.composite = composite;
                Uniform u;
                const mv::Model md = s.model(K, T);
                const Vec theta = plausible(md, u);
                const Result r = call("mvolengine", 6, mv_call(Y, K, s, theta));
                ASSERT_TRUE(r.ok()) << r.error;
                // The standardised residuals, from the model's own variances.
                MvSetup full = s;
                full.composite = mv::FullLikelihood;
                const Result rf = call("mvolengine", 5, mv_call(Y, K, full, theta));
                ASSERT_TRUE(rf.ok()) << rf.error;
                const Vec h = values(rf, 4);
                double sum = 0.0;
                MvSetup pair = full;
                pair.mean = mv::ZeroMean;
                const mv::Model mp = pair.model(2, T);
                Vec tp(mp.count(), 0.0);
                tp[mp.i_omega()] = tp[mp.i_omega() + 1] = 1.0;
                std::copy(theta.begin() + md.i_corr(), theta.end(), tp.begin() + mp.i_corr());
                for (int i = 0; i + 1 < K; ++i)
                    for (int j = i + 1; j < (composite == mv::AllPairs ? K : i + 2); ++j) {
                        Vec z;
                        for (int k : {i, j})
                            for (int t = 0; t < T; ++t)
                                z.push_back((Y[t + k * T] - theta[k]) / std::sqrt(h[t + k * T]));
                        sum += mv_loglik(z, 2, pair, tp, {1.0, 1.0});
                    }
                const double mine = values(r, 1)[0];
                EXPECT_NEAR(mine, sum, 1e-10 * std::fabs(sum)) << composite << density << asymmetric;
                EXPECT_TRUE(std::isnan(values(r, 5)[0])) << "no correlations";
                // Its scores' sum is its derivative: a central difference.
                const Vec S = values(r, 3);
                const int a = md.i_corr();
                double g = 0.0;
                for (int t = 0; t < T; ++t)
                    g += S[t + static_cast<size_t>(a) * T];
                Vec up = theta, down = theta;
                up[a] += 1e-6;
                down[a] -= 1e-6;
                const double d = (mv_loglik(Y, K, s, up) - mv_loglik(Y, K, s, down)) / 2e-6;
                EXPECT_NEAR(g, d, 1e-5 * std::fabs(d) + 1e-6);
            }
    // A fit of the correlation with the variances held climbs from its start.
    MvSetup s;
    s.correlation = mv::Dynamic;
    s.composite = mv::AllPairs;
    s.optimise = true;
    Uniform u;
    const mv::Model md = s.model(K, T);
    const Vec theta = plausible(md, u);
    Vec free(theta.size(), 0.0);
    free[md.i_corr()] = free[md.i_corr() + 1] = 1.0;
    const Result r = call("mvolengine", 2, mv_call(Y, K, s, theta, free));
    ASSERT_TRUE(r.ok()) << r.error;
    MvSetup at = s;
    at.optimise = false;
    EXPECT_GT(values(r, 1)[0], mv_loglik(Y, K, at, theta));
    EXPECT_EQ(values(r, 1)[2], 0.0) << "converged";
    // Its variances cannot be free: it has no variance terms.
    const Result all = call("mvolengine", 2, mv_call(Y, K, s, theta));
    EXPECT_EQ(all.error, "Model setup: the composite likelihood estimates the correlation with the variances and means "
                         "held: free only its parameters and nu.");
}

// The gradient (the scores' sum) against central differences of the
// value, with every parameter free and with the variances held, for every
// combination of the model's parts (the dynamic
// correlation's news symmetric and not, and with the other packages'
// conventions: its recursion on R, its target centred).
TEST(mvolengine, ScoresAreTheLikelihoodsDerivatives)
{
    const int K = 3, T = 300;
    const Vec Y = columns(K, T);
    for (int code = 0; code < 64; ++code) {
        MvSetup s;
        s.spillover = code & 1;
        s.correlation = code & 2 ? mv::Dynamic : mv::Constant;
        s.density = code & 4 ? mv::StudentT : mv::Normal;
        s.P = code & 8 ? 2 : 1;
        s.asymmetric = code & 16;
        s.on_correlation = s.centred = code & 32;
        if ((s.asymmetric || s.on_correlation) && s.correlation != mv::Dynamic)
            continue;
        Uniform u;
        const mv::Model md = s.model(K, T);
        const Vec theta = plausible(md, u);
        // Every parameter free, and the correlation's and nu alone (the
        // variances held: the dynamic correlation's derivatives then
        // come another way, from R's own).
        for (const bool held : {false, true}) {
            Vec free;
            if (held) {
                free.assign(theta.size(), 1.0);
                std::fill(free.begin(), free.begin() + md.i_corr(), 0.0);
            }
            const Result r = call("mvolengine", 4, mv_call(Y, K, s, theta, free));
            ASSERT_TRUE(r.ok()) << r.error;
            const Vec S = values(r, 3);
            for (size_t i = held ? md.i_corr() : 0; i < theta.size(); ++i) {
                double g = 0.0;
                for (int t = 0; t < T; ++t)
                    g += S[t + i * T];
                const double d = 1e-5 * std::max(std::fabs(theta[i]), 0.1);
                Vec up = theta, down = theta;
                up[i] += d;
                down[i] -= d;
                const double fd = (mv_loglik(Y, K, s, up) - mv_loglik(Y, K, s, down)) / (2 * d);
                EXPECT_NEAR(g, fd, 1e-5 * std::max(1.0, std::fabs(fd))) << "setup " << code << " parameter " << i << " held " << held;
            }
        }
    }
}

// Without spillovers each variance parameter moves its own series alone,
// and the gradient in the variance parameters comes from the dynamic
// correlation's tangents; with spillovers held at 0 the same model's
// comes from passes on Dual numbers.  The Hessian's rows (differences of
// the gradient) agree both ways: every parameter free (a joint fit's) and
// the correlation's and nu's alone (a two-step fit's second step, whose
// cross terms come from the tangents too), for normal and t, one and two
// lags, DCC(1, 1) and (2, 2), symmetric and asymmetric news, each
// convention, a zero mean and a given target, and the constant
// correlation.
TEST(mvolengine, HessianRowsByTangentsAreTheDualOnes)
{
    const int K = 3, T = 300;
    const Vec Y = columns(K, T);
    const auto compare = [&](MvSetup s, const Vec &target, const std::string &what) {
        s.hessian = true;
        MvSetup sp = s;
        sp.spillover = true;
        const mv::Model md = s.model(K, T), mp = sp.model(K, T);
        const int n = md.count(), np = mp.count(), nv = md.i_corr();
        // Each parameter's place in the model with spillovers, whose own
        // spillovers are held at 0.
        std::vector<int> place(n);
        for (int i = 0; i < n; ++i) {
            if (i < md.i_A())
                place[i] = i;
            else if (i < nv) {
                const int r = i - md.i_A(), lag = r / K, k = r % K;  // (A's lags, then B's)
                place[i] = mp.i_A() + lag * K * K + k * K + k;
            } else
                place[i] = i - nv + mp.i_corr();
        }
        Uniform u;
        const Vec theta = plausible(md, u);
        Vec tp(np, 0.0), fp(np, 0.0);
        for (int i = 0; i < n; ++i) {
            tp[place[i]] = theta[i];
            fp[place[i]] = 1.0;
        }
        const auto run = [&](const MvSetup &m, const Vec &th, const Vec &free) {
            Args a = mv_call(Y, K, m, th, free);
            if (!target.empty())
                a.a.push_back(make(K, K, target));
            const Result r = call("mvolengine", 3, a);
            EXPECT_TRUE(r.ok()) << r.error;
            return r.ok() ? values(r, 2) : Vec(static_cast<size_t>(n) * n, NAN);
        };
        Vec held(n, 1.0);
        std::fill(held.begin(), held.begin() + nv, 0.0);
        const Vec Gd = run(sp, tp, fp), Gj = run(s, theta, {}), Gb = run(s, theta, held);
        for (int i = 0; i < n; ++i) {
            double scale = 0.0;
            for (int j = 0; j < n; ++j)
                scale = std::max(scale, std::fabs(Gd[place[i] + place[j] * np]));
            for (int j = 0; j < n; ++j) {
                const double ref = Gd[place[i] + place[j] * np];
                EXPECT_NEAR(Gj[i + j * n], ref, 1e-6 * scale) << what << " joint, row " << i << " column " << j;
                if (i >= nv) {
                    EXPECT_NEAR(Gb[i + j * n], ref, 1e-6 * scale) << what << " block, row " << i << " column " << j;
                }
            }
        }
    };
    for (int code = 0; code < 128; ++code) {
        if ((code & 6) == 6 && (code & 24) != 0)
            continue;  // (enough of the two-lag models)
        MvSetup s;
        s.correlation = mv::Dynamic;
        s.density = code & 1 ? mv::StudentT : mv::Normal;
        s.P = code & 2 ? 2 : 1;
        s.m = s.n = code & 4 ? 2 : 1;
        s.asymmetric = code & 8;
        s.on_correlation = code & 16;
        s.centred = code & 32;
        s.mean = code & 64 ? mv::ZeroMean : mv::ConstantMean;
        compare(s, {}, "setup " + std::to_string(code));
    }
    MvSetup g;
    g.correlation = mv::Dynamic;
    compare(g, {1, 0.3, 0.2, 0.3, 1, 0.4, 0.2, 0.4, 1}, "given target");
    // The constant correlation, whose R does not move with the residuals.
    for (int code = 0; code < 8; ++code) {
        MvSetup c;
        c.density = code & 1 ? mv::StudentT : mv::Normal;
        c.P = code & 2 ? 2 : 1;
        c.mean = code & 4 ? mv::ZeroMean : mv::ConstantMean;
        compare(c, {}, "constant correlation, setup " + std::to_string(code));
    }
}

// A fit climbs from its start, and the same data in other units give the
// same estimates in those units and the log-likelihood shifted by T log c
// per series.
TEST(mvolengine, FitClimbsAndDoesNotDependOnUnits)
{
    const int K = 2, T = 1000;
    const Vec Y = columns(K, T);
    MvSetup s;
    s.correlation = mv::Dynamic;
    s.optimise = true;
    s.hessian = true;
    Uniform u;
    const Vec theta = plausible(s.model(K, T), u);
    const Result r = call("mvolengine", 3, mv_call(Y, K, s, theta));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1);
    EXPECT_EQ(info[2], eng::Converged) << "converged";
    EXPECT_GT(info[0], mv_loglik(Y, K, MvSetup{1, false, mv::Dynamic}, theta));
    Vec Yc = Y;
    for (int t = 0; t < T; ++t)
        Yc[t + T] *= 0.01;  // the second series in other units
    const mv::Model md = s.model(K, T);
    Vec start = theta;
    start[1] *= 0.01;
    start[md.i_omega() + 1] *= 1e-4;
    const Result rc = call("mvolengine", 2, mv_call(Yc, K, s, start));
    ASSERT_TRUE(rc.ok()) << rc.error;
    const Vec thc = values(rc, 0);
    EXPECT_NEAR(values(rc, 1)[0], info[0] - T * std::log(0.01), 1e-6);
    EXPECT_NEAR(thc[1], th[1] * 0.01, 1e-6 * 0.01);
    EXPECT_NEAR(thc[md.i_omega() + 1], th[md.i_omega() + 1] * 1e-4, 1e-5 * 1e-4);
    // The Hessian of a converged fit: negative definite, its free block symmetric.
    const Vec G = values(r, 2);
    const int n = md.count();
    for (int i = 0; i < n; ++i) {
        EXPECT_LT(G[i + i * n], 0.0) << i;
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(G[i + j * n], G[j + i * n]);
    }
}

TEST(mvolengine, Refusals)
{
    const int K = 2, T = 50;
    const Vec Y = columns(K, T);
    MvSetup s;
    Uniform u;
    const Vec theta = plausible(s.model(K, T), u);
    Vec bad = Y;
    bad[7] = NAN;
    Vec setup_bad = s.vec();
    setup_bad[mv::setup::correlation] = 4;
    const Vec short_setup(setup_bad.begin(), setup_bad.begin() + 11);
    const struct {
        Args in;
        std::string message;
    } cases[] = {
        {mv_call(bad, K, s, theta), "Returns must hold finite values only."},
        {mv_call(Y, K, s, Vec(theta.begin(), theta.end() - 1)), "Starting values must have 9 elements."},
        {mv_call(Y, K, s, theta, {1, 0}), "Free flags must be empty or have 9 elements."},
        {mv_call(Y, K, s, theta, {}, {1, -1}), "Presample values must be positive and finite."},
        {mv_call(Y, K, s, theta, {}, {1}), "Presample values must be empty or have 2 elements."},
        {args(make(T, K, Y), make(1, mv::setup::count, setup_bad), column(theta), column({}), column({})),
         "Model setup: correlation must be an integer from 1 to 3."},
        {mv_call(Y, K, MvSetup{1, false, mv::Constant, 1, 1, mv::Normal, mv::ConstantMean, 100, false, false, false, false,
                               false, mv::AllPairs},
                 theta),
         "Model setup: the composite likelihood takes a dynamic correlation of two series or more."},
        {args(make(T, K, Y), make(1, 11, short_setup), column(theta), column({}), column({})),
         "Model setup must have 12 or 13 elements."},
        {mv_call(Vec(Y.begin(), Y.begin() + 4), K,
                 MvSetup{1, false, mv::Constant, 1, 1, mv::Normal, mv::ConstantMean, 100, true}, theta),
         "2 observations are too few for this model: it needs at least 11."},
    };
    for (const auto &c : cases) {
        const Result r = call("mvolengine", 2, c.in);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.message);
    }
}
