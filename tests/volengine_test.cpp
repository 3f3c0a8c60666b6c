// The estimation engine: the GARCH(1,1) accuracy benchmark, the likelihood
// against one written out here from the models' definitions, the error
// densities' moments, a fit of simulated data with known parameters, and
// its refusals.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/problem.h"
#include "engine_setup.h"
#include "harness.h"
#include "reference.h"

using namespace th;

namespace {

// setup: EngineSetup's vector, or numbers to be refused.
Args engine_call(const Vec &y, Vec setup, const Vec &theta0 = {}, const Vec &pre = {})
{
    return args(column(y), make(1, eng::setup::count, setup), column(theta0), column(pre));
}

double loglik(const Result &r) { return values(r, 1)[0]; }

// Significant digits to which x agrees with want.
double digits(double x, double want) { return -std::log10(std::fabs(x - want) / std::fabs(want)); }

}  // namespace

TEST(volengine, GarchAccuracyBenchmark)
{
    const Vec y = dem_gbp_returns();
    ASSERT_EQ(y.size(), 1974u);
    const Result r = call(
        "volengine", 6,
        engine_call(y, EngineSetup{eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, 10000, true, true, 0, 0, 0}.vec()));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1), V = values(r, 2);
    EXPECT_EQ(info[3], 0) << "status";
    // The twelve-digit consensus of the benchmark's reruns.
    const double want[] = {-0.006190408379994, 0.0107613978518, 0.153134061820, 0.805973670305};
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(digits(th[i], want[i]), 6) << "parameter " << i << " = " << th[i];
    EXPECT_GE(digits(info[0], -1106.607881041288), 10) << info[0];
    // The published standard errors from the Hessian.
    const double se[] = {0.00846212, 0.00285271, 0.0265228, 0.0335527};
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(digits(std::sqrt(V[i * 5]), se[i]), 4) << "standard error " << i;
    // Variances and standardised residuals for all 1,974 days.
    const Vec h = values(r, 4), z = values(r, 5);
    ASSERT_EQ(h.size(), 1974u);
    EXPECT_NEAR(z[10], (y[10] - th[0]) / std::sqrt(h[10]), 1e-15);
}

// The likelihood, written out from the definitions: each model's variance
// recursion and each distribution's density of a standardised error.
namespace {

double log_density(int dist, double z, const double *shape)
{
    return reference(static_cast<eng::Distribution>(dist)).log_density(z, shape);
}

// theta = [mu] omega alpha(P) gamma(O) beta(Q) [shape]; presample: the
// mean of the squared residuals for the variance, and for each news series
// its own sample mean.
double reference_loglik(const Vec &y, int variance, int dist, int mean, int P, int O, int Q, const Vec &theta)
{
    const int T = static_cast<int>(y.size()), m = std::max(P, std::max(O, Q));
    const double *th = theta.data() + mean;
    const double mu = mean ? theta[0] : 0.0;
    Vec e(m + T), h(m + T);
    double s2 = 0;
    for (int t = 0; t < T; ++t) {
        e[m + t] = y[t] - mu;
        s2 += e[m + t] * e[m + t];
    }
    const double b = s2 / T;
    if (variance == eng::Egarch) {  // log-variance on z and |z|; before the sample z = 0
        for (int t = 0; t < m; ++t)
            h[t] = b;
        double ll = 0;
        for (int t = m; t < m + T; ++t) {
            double v = th[0];
            for (int i = 1; i <= P; ++i)
                v += th[i] * (t - i < m ? 0.0 : e[t - i] / std::sqrt(h[t - i]));
            for (int i = 1; i <= O; ++i)
                v += th[P + i] * (t - i < m ? 0.0 : std::fabs(e[t - i] / std::sqrt(h[t - i])));
            for (int j = 1; j <= Q; ++j)
                v += th[P + O + j] * std::log(h[t - j]);
            h[t] = std::exp(v);
            ll += log_density(dist, e[t] / std::sqrt(h[t]), th + 1 + P + O + Q) - 0.5 * std::log(h[t]);
        }
        return ll;
    }
    if (variance == eng::Aparch) {  // the power delta of the standard deviation
        const double d = th[1 + P + O + Q];
        double px = 0, py = 0;
        for (int t = m; t < m + T; ++t) {
            px += std::pow(std::fabs(e[t]), d) / T;
            py += e[t] < 0 ? std::pow(-e[t], d) / T : 0.0;
        }
        for (int t = 0; t < m; ++t)
            h[t] = std::pow(b, d / 2);  // sd^delta
        double ll = 0;
        for (int t = m; t < m + T; ++t) {
            double v = th[0];
            for (int i = 1; i <= P; ++i)
                v += th[i] * (t - i < m ? px : std::pow(std::fabs(e[t - i]), d));
            for (int i = 1; i <= O; ++i)
                v += th[P + i] * (t - i < m ? py : e[t - i] < 0 ? std::pow(-e[t - i], d) : 0.0);
            for (int j = 1; j <= Q; ++j)
                v += th[P + O + j] * h[t - j];
            h[t] = v;
            const double var = std::pow(v, 2 / d);
            ll += log_density(dist, e[t] / std::sqrt(var), th + 2 + P + O + Q) - 0.5 * std::log(var);
        }
        return ll;
    }
    if (variance == eng::Cgarch) {  // a long-run level q and the variance about it, orders 1, 1
        const double omega = th[0], alpha = th[1], beta = th[2], rho = th[3], phi = th[4];
        // The state the day before the sample that the presample's flat
        // lags stand for: h and e^2 there b, and q the level whose own
        // recursion and the variance's agree with b on both days before.
        double q = omega + rho * (omega - (1 - alpha - beta) * b) / (alpha + beta - rho), hp = b, ep = b;
        double ll = 0;
        for (int t = m; t < m + T; ++t) {
            const double qt = omega + rho * q + phi * (ep - hp);
            const double ht = qt + alpha * (ep - q) + beta * (hp - q);
            ll += log_density(dist, e[t] / std::sqrt(ht), th + 5) - 0.5 * std::log(ht);
            q = qt;
            hp = ht;
            ep = e[t] * e[t];
        }
        return ll;
    }
    if (variance == eng::Figarch) {  // FIGARCH(1, d, 1) as ARCH(1000); before the sample e^2 = b
        const double omega = th[0], phi = th[1], beta = th[2], d = th[3];
        // The weights of 1 - (1 - beta L)^-1 (1 - phi L) (1 - L)^d: the
        // binomial series' coefficients from log Gamma, their product with
        // 1 - phi L, summed with beta's powers.
        const int K = 1000;
        Vec delta(K + 1), lambda(K + 1);
        delta[0] = 1;
        for (int k = 1; k <= K; ++k)
            delta[k] = d == 0 ? 0.0 : -d * std::exp(std::lgamma(k - d) - std::lgamma(1 - d) - std::lgamma(k + 1.0));
        for (int k = 1; k <= K; ++k) {
            double psi = 0;
            for (int j = 0; j <= k; ++j)
                psi += std::pow(beta, k - j) * (delta[j] - (j > 0 ? phi * delta[j - 1] : 0.0));
            lambda[k] = -psi;
        }
        double ll = 0;
        for (int t = m; t < m + T; ++t) {
            double v = omega / (1 - beta);
            for (int k = 1; k <= K; ++k)
                v += lambda[k] * (t - k < m ? b : e[t - k] * e[t - k]);
            ll += log_density(dist, e[t] / std::sqrt(v), th + 4) - 0.5 * std::log(v);
        }
        return ll;
    }
    if (variance == eng::Nagarch) {  // the news shifted by theta sd; before the sample its mean, (1 + theta^2) b
        const double theta = th[1 + P + Q];
        for (int t = 0; t < m; ++t)
            h[t] = b;
        double ll = 0;
        for (int t = m; t < m + T; ++t) {
            double v = th[0];
            for (int i = 1; i <= P; ++i) {
                const double shifted = e[t - i] - theta * std::sqrt(h[t - i]);
                v += th[i] * (t - i < m ? (1 + theta * theta) * b : shifted * shifted);
            }
            for (int j = 1; j <= Q; ++j)
                v += th[P + j] * h[t - j];
            h[t] = v;
            ll += log_density(dist, e[t] / std::sqrt(v), th + 2 + P + Q) - 0.5 * std::log(v);
        }
        return ll;
    }
    const bool sd = variance == eng::Tarch;  // a recursion of the standard deviation
    auto news = [&](int t) { return sd ? std::fabs(e[t]) : e[t] * e[t]; };
    auto bad_news = [&](int t) { return e[t] < 0 ? news(t) : 0.0; };
    double pre_news = 0, pre_bad = 0;
    for (int t = m; t < m + T; ++t) {
        pre_news += news(t) / T;
        pre_bad += bad_news(t) / T;
    }
    if (variance == eng::Garch)
        pre_news = b;
    for (int t = 0; t < m; ++t)
        h[t] = sd ? std::sqrt(b) : b;
    double ll = 0;
    for (int t = m; t < m + T; ++t) {
        double v = th[0];
        for (int i = 1; i <= P; ++i)
            v += th[i] * (t - i < m ? pre_news : news(t - i));
        for (int i = 1; i <= O; ++i)
            v += th[P + i] * (t - i < m ? pre_bad : bad_news(t - i));
        for (int j = 1; j <= Q; ++j)
            v += th[P + O + j] * h[t - j];
        h[t] = v;
        const double var = sd ? v * v : v;
        ll += log_density(dist, e[t] / std::sqrt(var), th + 1 + P + O + Q) - 0.5 * std::log(var);
    }
    return ll;
}

// A model evaluated at a given point (presample values optional).
struct Point {
    eng::Variance variance;
    eng::Distribution dist;
    eng::Mean mean;
    int P, O, Q;
    Vec theta, presample;
    Vec setup() const { return EngineSetup{variance, dist, mean, P, O, Q, 100, false}.vec(); }
};

}  // namespace

TEST(volengine, LikelihoodMatchesTheDefinitions)
{
    const Vec y = dem_gbp_returns();
    const Point cases[] = {
        {eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, {-0.006, 0.011, 0.15, 0.8}, {}},
        {eng::Garch, eng::StudentT, eng::Zero, 2, 0, 1, {0.02, 0.1, 0.05, 0.8, 6.5}, {}},
        {eng::Gjr, eng::Ged, eng::Constant, 1, 1, 1, {0.01, 0.02, 0.1, 0.05, 0.8, 1.3}, {}},
        {eng::Gjr, eng::SkewT, eng::Constant, 1, 2, 2, {0.0, 0.02, 0.1, 0.05, -0.02, 0.5, 0.3, 7.0, -0.2}, {}},
        {eng::Tarch, eng::Normal, eng::Constant, 1, 1, 1, {0.0, 0.03, 0.08, 0.04, 0.85}, {}},
        {eng::Tarch, eng::StudentT, eng::Zero, 2, 1, 2, {0.03, 0.05, 0.02, 0.04, 0.5, 0.35, 9.0}, {}},
        {eng::Egarch, eng::Normal, eng::Constant, 1, 1, 1, {0.01, -0.05, -0.06, 0.12, 0.96}, {}},
        {eng::Egarch, eng::SkewT, eng::Zero, 2, 1, 2, {-0.03, -0.05, 0.02, 0.15, 0.6, 0.3, 7.0, 0.1}, {}},
        {eng::Aparch, eng::Normal, eng::Constant, 1, 1, 1, {0.0, 0.02, 0.1, 0.05, 0.85, 1.4}, {}},
        {eng::Aparch, eng::StudentT, eng::Zero, 2, 0, 1, {0.03, 0.05, 0.03, 0.85, 1.8, 8.0}, {}},
    };
    std::vector<Point> points(std::begin(cases), std::end(cases));
    // And every model with every distribution of the registry, at the
    // distribution's typical shapes.
    for (const eng::VarianceCode &v : eng::kVarianceCodes)
        for (const eng::DistributionCode &d : eng::kDistributionCodes) {
            if (v.code == eng::Garchm)
                continue;  // its mean is the kernel's: GarchInMean checks it
            Point c{v.code, d.code, eng::Constant, 1, v.asymmetric ? 1 : 0, 1, reference(v.code).point, {}};
            const Vec &shape = reference(d.code).typical;
            c.theta.insert(c.theta.end(), shape.begin(), shape.end());
            points.push_back(c);
        }
    for (const Point &c : points) {
        const Result r = call("volengine", 2, engine_call(y, c.setup(), c.theta));
        ASSERT_TRUE(r.ok()) << r.error;
        const double want = reference_loglik(y, c.variance, c.dist, c.mean, c.P, c.O, c.Q, c.theta);
        EXPECT_NEAR(loglik(r), want, 1e-9 * std::fabs(want))
            << eng::kVarianceCodes[c.variance - 1].name << "-" << eng::kDistributionCodes[c.dist].name;
        EXPECT_EQ(values(r, 0), c.theta);  // evaluated where asked
    }
}

// The GARCH fast path's sum of log(h): numbers either side of the range it
// multiplies together (2^-250 .. 2^250), some far outside, against the sum
// of their logarithms; a room too small for those outside says so.
TEST(volengine, LogSumTakesNumbersOutsideItsRange)
{
    Rng g(11);
    std::vector<double> x;
    for (int i = 0; i < 3000; ++i)
        x.push_back(std::exp(g.uniform(-1.0, 1.0) * (i % 7 == 0 ? 700.0 : i % 3 == 0 ? 180.0 : 2.0)));
    x.insert(x.end(),
             {0x1p-250, 0x1p250, std::nextafter(0x1p-250, 0.0), std::nextafter(0x1p250, 1e300), 1e-310, 1.7e308});
    std::vector<double> room(x.size());
    eng::LogSum sum(room.data(), static_cast<int>(room.size())), small(room.data(), 3);
    double want = 0.0, scale = 0.0;
    int outside = 0;
    for (double v : x) {
        sum.add(v);
        want += crm::log(v);
        scale += std::fabs(crm::log(v));
        outside += !(v >= 0x1p-250 && v <= 0x1p250);
    }
    ASSERT_GT(outside, 100);
    EXPECT_TRUE(sum.whole());
    EXPECT_NEAR(sum.value(), want, 1e-14 * scale);
    for (double v : x)
        small.add(v);
    EXPECT_FALSE(small.whole());
}

// The GARCH fast path's own passes against the likelihood's kernels, bit
// for bit: the starting values' grid, worked out side by side (four
// GARCH(1,1) points at a time, other orders one by one), gives each point
// the value it has alone, a point where the variance turns negative and
// one whose variances leave the range the side-by-side sums hold
// included; the variances and standardised residuals are those of the
// likelihood's own code.  Normal and t errors, a zero or constant mean,
// presample values or none.
TEST(volengine, GarchFastPathAgreesWithTheKernels)
{
    const Vec y = dem_gbp_returns();
    for (eng::Distribution dist : {eng::Normal, eng::StudentT})
        for (eng::Mean mean : {eng::Zero, eng::Constant})
            for (int presamples : {0, 2})
                for (int order : {1, 2}) {
                    SCOPED_TRACE(testing::Message() << "dist " << dist << " mean " << mean << " presamples "
                                                    << presamples << " order " << order);
                    eng::Model model;
                    model.variance = eng::Garch;
                    model.dist = dist;
                    model.mean = mean;
                    model.P = model.Q = order;
                    model.T = static_cast<int>(y.size());
                    model.presamples = presamples;
                    model.presample[0] = 0.3;
                    model.presample[1] = 0.2;
                    eng::describe(model);
                    eng::Problem problem(model, y.data());
                    std::vector<std::vector<double>> points;
                    for (int k = 0; k < 11; ++k) {
                        std::vector<double> p;
                        if (mean == eng::Constant)
                            p.push_back(0.01);
                        p.push_back(k == 9 ? 1e100 : 0.01 + 0.003 * k);
                        for (int i = 0; i < order; ++i)
                            p.push_back((0.02 + 0.02 * k) / order);
                        for (int j = 0; j < order; ++j)
                            p.push_back(k == 7 ? -1.5 : (0.95 - 0.03 * k) / order);
                        if (dist == eng::StudentT)
                            p.push_back(6.5);
                        points.push_back(p);
                    }
                    const Vec together = problem.values(points);
                    Vec alone;
                    for (const auto &p : points)
                        alone.push_back(problem.value(p.data()));
                    EXPECT_TRUE(same_bits(together, alone));
                    EXPECT_TRUE(std::isnan(together[7]));
                    EXPECT_TRUE(std::isfinite(together[9]));
                    // The series at a point inside the model.
                    std::vector<double> h, z;
                    problem.series(points[2].data(), h, z);
                    eng::Work<double> work(model);
                    eng::loglik(model, y.data(), points[2].data(), work);
                    Vec want_h, want_z;
                    for (int t = 0; t < model.n_obs(); ++t) {
                        want_h.push_back(work.h[model.m() + t]);
                        want_z.push_back(work.e[model.m() + t] / std::sqrt(want_h.back()));
                    }
                    EXPECT_TRUE(same_bits(h, want_h));
                    EXPECT_TRUE(same_bits(z, want_z));
                }
}

// The Hessian behind the covariance matrix V (H = -inverse(V)), at a given
// point, against the second differences of the log-likelihood's values
// there, each entry to 1e-4 of sqrt(H_ii H_jj).  For the GARCH models the
// engine works the Hessian out exactly, for the others from its gradient;
// the differences see only values.
namespace {

// The inverse of the n x n matrix A (column by column), by Gauss-Jordan
// elimination with partial pivoting.
Vec inverse(Vec A, int n)
{
    Vec B(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        B[i + i * n] = 1.0;
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(A[r + c * n]) > std::fabs(A[p + c * n]))
                p = r;
        for (int k = 0; k < n; ++k) {
            std::swap(A[c + k * n], A[p + k * n]);
            std::swap(B[c + k * n], B[p + k * n]);
        }
        const double d = A[c + c * n];
        for (int k = 0; k < n; ++k) {
            A[c + k * n] /= d;
            B[c + k * n] /= d;
        }
        for (int r = 0; r < n; ++r)
            if (r != c) {
                const double f = A[r + c * n];
                for (int k = 0; k < n; ++k) {
                    A[r + k * n] -= f * A[c + k * n];
                    B[r + k * n] -= f * B[c + k * n];
                }
            }
    }
    return B;
}

}  // namespace

TEST(volengine, HessianMatchesSecondDifferences)
{
    const Vec y = dem_gbp_returns();
    const Point cases[] = {
        {eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, {-0.006, 0.011, 0.15, 0.8}, {}},
        {eng::Garch, eng::Normal, eng::Zero, 1, 0, 2, {0.011, 0.17, 0.48, 0.3}, {}},
        {eng::Garch, eng::StudentT, eng::Constant, 2, 0, 1, {0.0022, 0.0027, 0.1171, 0.01, 0.87, 4.33}, {}},
        {eng::Garch, eng::StudentT, eng::Constant, 1, 0, 1, {0.0023, 0.0029, 0.12, 0.875, 4.32}, {0.3}},
        {eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, {-0.006, 0.011, 0.15, 0.8}, {0.3, 0.25}},
        {eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1, {0.0009, 0.0026, 0.096, 0.036, 0.88, 4.27}, {}},
    };
    for (const Point &c : cases) {
        const Vec setup = c.setup();
        const Result r = call("volengine", 3, engine_call(y, setup, c.theta, c.presample));
        ASSERT_TRUE(r.ok()) << r.error;
        const Vec V = values(r, 2);
        const int n = static_cast<int>(c.theta.size());
        auto f = [&](int i, double di, int j, double dj) {
            Vec th = c.theta;
            th[i] += di;
            th[j] += dj;
            return loglik(call("volengine", 2, engine_call(y, setup, th, c.presample)));
        };
        std::vector<double> H(n * n), step(n);
        for (int i = 0; i < n; ++i)
            step[i] = 1e-4 * std::max(std::fabs(c.theta[i]), 0.1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double hi = step[i], hj = step[j];
                H[i + j * n] =
                    (f(i, hi, j, hj) - f(i, hi, j, -hj) - f(i, -hi, j, hj) + f(i, -hi, j, -hj)) / (4 * hi * hj);
            }
        const Vec W = inverse(V, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(-W[i + j * n], H[i + j * n], 1e-4 * std::sqrt(H[i + i * n] * H[j + j * n]))
                    << "variance " << c.variance << " dist " << c.dist << " entry " << i << ", " << j;
    }
}

// The same fit whatever the units of the data: returns in percent, as
// decimals of a quiet intraday series, or absurdly large (a standard
// deviation up to 1e60 is taken).  Scaled by s, the log-likelihood moves
// by -T log(s), mu by s, beta not at all.
TEST(volengine, FitsDoNotDependOnTheDataUnits)
{
    const Vec y = dem_gbp_returns();
    const double T = static_cast<double>(y.size());
    for (const eng::VarianceCode &model : eng::kVarianceCodes) {
        if (model.code == eng::Garchm)
            continue;
        const eng::Variance variance = model.code;
        const Vec setup = EngineSetup{variance, eng::Normal, eng::Constant, 1, model.asymmetric ? 1 : 0, 1}.vec();
        const Result base = call("volengine", 2, engine_call(y, setup));
        ASSERT_TRUE(base.ok()) << base.error;
        const Vec th = values(base, 0);
        for (double s : {1e-4, 1e50}) {
            Vec ys = y;
            for (double &v : ys)
                v *= s;
            const Result r = call("volengine", 2, engine_call(ys, setup));
            ASSERT_TRUE(r.ok()) << r.error;
            const Vec ths = values(r, 0);
            EXPECT_EQ(values(r, 1)[3], 0) << "status, variance " << variance << " scale " << s;
            EXPECT_NEAR(loglik(r) + T * std::log(s), loglik(base), 1e-9 * std::fabs(loglik(base)))
                << "variance " << variance << " scale " << s;
            EXPECT_NEAR(ths[0] / s, th[0], 1e-6 * std::fabs(th[0])) << "mu, variance " << variance << " scale " << s;
            EXPECT_NEAR(ths.back(), th.back(), 1e-6) << "last parameter, variance " << variance << " scale " << s;
        }
    }
}

// An ARMA(1,1) mean: the likelihood is that of a zero-mean model on the
// residuals worked out here, the first observation starting the AR term and
// the MA innovation 0 before the sample.
TEST(volengine, ArmaMeanResiduals)
{
    const Vec y = dem_gbp_returns();
    const double mu = 0.01, phi = 0.3, theta = -0.25;
    Vec e(y.size() - 1);
    double last = 0;
    for (size_t t = 1; t < y.size(); ++t)
        last = e[t - 1] = y[t] - mu - phi * y[t - 1] - theta * last;
    const Vec garch = {0.011, 0.15, 0.8};
    const Result arma =
        call("volengine", 6,
             engine_call(y, EngineSetup{eng::Garch, eng::Normal, eng::Arma, 1, 0, 1, 100, false, true, 0, 1, 1}.vec(),
                         {mu, phi, theta, 0.011, 0.15, 0.8}));
    const Result zero =
        call("volengine", 2,
             engine_call(e, EngineSetup{eng::Garch, eng::Normal, eng::Zero, 1, 0, 1, 100, false, true, 0, 0, 0}.vec(),
                         garch));
    ASSERT_TRUE(arma.ok()) << arma.error;
    EXPECT_NEAR(loglik(arma), loglik(zero), 1e-9 * std::fabs(loglik(zero)));
    EXPECT_EQ(values(arma, 4).size(), y.size() - 1);
    // And it fits, to a higher likelihood than the constant mean's.
    const Result fit = call(
        "volengine", 2,
        engine_call(y, EngineSetup{eng::Garch, eng::Normal, eng::Arma, 1, 0, 1, 10000, true, true, 0, 1, 1}.vec()));
    ASSERT_TRUE(fit.ok()) << fit.error;
    EXPECT_EQ(values(fit, 1)[3], 0) << "status";
}

// The GARCH-M model: the likelihood from riskpremfilter's residuals and
// variances, worked out here in the same order; and it fits.
TEST(volengine, GarchInMean)
{
    const Vec y = dem_gbp_returns();
    const double mu = 0.01, theta = 0.1, omega = 0.011, alpha = 0.15, beta = 0.8, lambda = -0.05;
    const int T = static_cast<int>(y.size());
    double s2 = 0;
    for (double v : y)
        s2 += (v - mu) * (v - mu);
    const double b = std::sqrt(s2 / T);
    double h = b * b, u = b, r = 0, ll = 0;
    for (int t = 0; t < T; ++t) {
        h = omega + alpha * (u * u) + beta * h;
        r = (y[t] - mu) - lambda * std::sqrt(h) - theta * r;
        u = r;
        ll += -0.5 * std::log(2 * 3.14159265358979323846) - 0.5 * (r * r / h + std::log(h));
    }
    const Result e = call(
        "volengine", 2,
        engine_call(y, EngineSetup{eng::Garchm, eng::Normal, eng::Constant, 1, 0, 1, 100, false, true, 0, 0, 1}.vec(),
                    {mu, theta, omega, alpha, beta, lambda}));
    ASSERT_TRUE(e.ok()) << e.error;
    EXPECT_NEAR(loglik(e), ll, 1e-9 * std::fabs(ll));
    const Result fit =
        call("volengine", 2,
             engine_call(
                 y, EngineSetup{eng::Garchm, eng::StudentT, eng::Constant, 1, 0, 1, 10000, true, true, 0, 0, 1}.vec()));
    ASSERT_TRUE(fit.ok()) << fit.error;
    EXPECT_EQ(values(fit, 1)[3], 0) << "status";
}

// Regressors: in the mean, a column of ones with coefficient b is a
// constant b; in the EGARCH model's log-variance, the likelihood is the
// one of logvarexogfilter's variances with the regressors' term as its
// exogenous series.
TEST(volengine, Regressors)
{
    const Vec y = dem_gbp_returns();
    const int T = static_cast<int>(y.size());
    Args constant =
        engine_call(y, EngineSetup{eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, 100, false, true, 0, 0, 0}.vec(),
                    {0.02, 0.011, 0.15, 0.8});
    Args ones =
        engine_call(y, EngineSetup{eng::Garch, eng::Normal, eng::Zero, 1, 0, 1, 100, false, true, 0, 0, 0}.vec(),
                    {0.02, 0.011, 0.15, 0.8});
    ones.a.push_back(column(Vec(T, 1.0)));
    ones.a.push_back(empty());
    ASSERT_TRUE(call("volengine", 2, ones).ok()) << call("volengine", 2, ones).error;
    EXPECT_NEAR(loglik(call("volengine", 2, ones)), loglik(call("volengine", 2, constant)), 1e-9);

    // EGARCH-X: log h(t) = omega + alpha z(t-1) + gamma |z(t-1)|
    // + beta log h(t-1) + c x(t), z = e / sqrt(h), written out here (before
    // the sample z = 0 and h the mean square); with c = 0 it is EGARCH.
    Vec x(T);
    for (int t = 0; t < T; ++t)
        x[t] = std::sin(0.01 * t);
    const double mu = 0.01, c = 0.3, omega = -0.05, alpha = -0.02, gamma = 0.2, beta = 0.95;
    const Vec setup = EngineSetup{eng::Egarch, eng::Normal, eng::Constant, 1, 1, 1, 100, false}.vec();
    auto egarch_x = [&](double coefficient) {
        Args a = engine_call(y, setup, {mu, omega, alpha, gamma, beta, coefficient});
        a.a.push_back(empty());
        a.a.push_back(column(x));
        return call("volengine", 2, a);
    };
    const Result r = egarch_x(c), r0 = egarch_x(0.0);
    const Result plain = call("volengine", 2, engine_call(y, setup, {mu, omega, alpha, gamma, beta}));
    ASSERT_TRUE(r.ok() && r0.ok() && plain.ok()) << r.error << r0.error << plain.error;
    EXPECT_NEAR(loglik(r0), loglik(plain), 1e-12 * std::fabs(loglik(plain)));
    double s2 = 0;
    for (int t = 0; t < T; ++t)
        s2 += (y[t] - mu) * (y[t] - mu);
    double h = s2 / T, z = 0, ll = 0;
    for (int t = 0; t < T; ++t) {
        h = std::exp(omega + alpha * z + gamma * std::fabs(z) + beta * std::log(h) + c * x[t]);
        z = (y[t] - mu) / std::sqrt(h);
        ll += -0.5 * std::log(2 * 3.14159265358979323846) - 0.5 * (z * z + std::log(h));
    }
    EXPECT_NEAR(loglik(r), ll, 1e-9 * std::fabs(ll));

    expect_refusals("volengine", 1, ones,
                    {{4, {1, 2, 3}, "Mean regressors must have one row per observation."},
                     {5, Vec(T, 1.0), "Variance regressors are for the egarch model."}});
    // Regressors the constant or the others already span.
    Vec steps(2 * T, 0.0);
    for (int t = T / 2; t < T; ++t)
        steps[t] = 1.0, steps[T + t] = -2.0;
    const char *first =
        "Column 1 of the mean regressors is 0 throughout or a combination of the others and the constant.";
    for (const auto &[X, k, msg] : {std::tuple{Vec(T, 0.0), 1, first}, std::tuple{Vec(T, 2.5), 1, first},
                                    std::tuple{steps, 2,
                                               "Column 2 of the mean regressors is 0 throughout or a "
                                               "combination of the others and the constant."}}) {
        Args a = constant.copy();
        a.a.push_back(make(T, k, X));
        a.a.push_back(empty());
        expect_error(call("volengine", 1, a), msg);
    }
}

// The tests' reference table follows the registry: a row per distribution
// in its order, with as many shapes as the distribution has.
TEST(volengine, ReferenceRowsFollowTheRegistry)
{
    for (size_t i = 0; i < std::size(eng::kDistributionCodes); ++i) {
        const eng::DistributionCode &code = eng::kDistributionCodes[i];
        const DistributionReference &row = kDistributionReference[i];
        EXPECT_STREQ(row.name, code.name);
        EXPECT_EQ(static_cast<int>(row.typical.size()), code.shapes) << code.name;
        EXPECT_EQ(static_cast<int>(row.drawn.size()), code.shapes) << code.name;
    }
}

// Each density, read back through the likelihood of a constant variance
// of 1 (no lags, omega = 1, zero mean), integrates to 1 with mean 0 and
// variance 1.
TEST(volengine, ErrorDensitiesAreStandardised)
{
    for (const eng::DistributionCode &code : eng::kDistributionCodes) {
        const eng::Distribution dist = code.code;
        const Vec &shape = reference(dist).typical;
        double mass = 0, mean = 0, var = 0;
        const double step = 0.01;
        for (double z = -60; z <= 60; z += step) {
            Vec th = {1.0};
            th.insert(th.end(), shape.begin(), shape.end());
            const Vec y(th.size() + 1, z);
            const Result r =
                call("volengine", 2,
                     engine_call(y, EngineSetup{eng::Garch, dist, eng::Zero, 0, 0, 0, 100, false}.vec(), th));
            ASSERT_TRUE(r.ok()) << r.error;
            const double f = std::exp(loglik(r) / static_cast<double>(y.size()));
            mass += f * step;
            mean += z * f * step;
            var += z * z * f * step;
        }
        EXPECT_NEAR(mass, 1, 2e-4) << "distribution " << dist;
        EXPECT_NEAR(mean, 0, 2e-4) << "distribution " << dist;
        EXPECT_NEAR(var, 1, 5e-3) << "distribution " << dist;
    }
}

// A GJR model with Student's t errors, simulated from known parameters
// with the generator of the tests: the estimates lie within four standard
// errors of the truth, and the fit is a local maximum.
TEST(volengine, RecoversSimulatedParameters)
{
    const double mu = 0.03, omega = 0.05, alpha = 0.05, gamma = 0.1, beta = 0.85, nu = 6.0;
    Rng g(2024);
    const int T = 4000;
    Vec y(T);
    double h = omega / (1 - alpha - gamma / 2 - beta), e = 0;
    for (int t = 0; t < T; ++t) {
        h = omega + (alpha + (e < 0 ? gamma : 0.0)) * e * e + beta * h;
        // A t variate by the ratio of a normal to a chi-square's root,
        // scaled to unit variance.
        auto normal = [&] {
            const double u1 = g.uniform(1e-300, 1), u2 = g.uniform(0, 1);
            return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
        };
        double chi = 0;
        for (int k = 0; k < 6; ++k) {
            const double n = normal();
            chi += n * n;
        }
        const double z = normal() / std::sqrt(chi / nu) * std::sqrt((nu - 2) / nu);
        e = std::sqrt(h) * z;
        y[t] = mu + e;
    }
    const Result r = call(
        "volengine", 4,
        engine_call(y, EngineSetup{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1, 10000, true, true, 0, 0, 0}.vec()));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1), V = values(r, 2), Vr = values(r, 3);
    EXPECT_EQ(info[3], 0) << "status";
    const double truth[] = {mu, omega, alpha, gamma, beta, nu};
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(std::fabs(th[i] - truth[i]), 4 * std::sqrt(V[i * 7])) << "parameter " << i;
        EXPECT_GT(Vr[i * 7], 0) << "robust variance " << i;
    }
    // Nowhere higher a little way off along each parameter.
    for (int i = 0; i < 6; ++i)
        for (double d : {-1e-4, 1e-4}) {
            Vec x = th;
            x[i] += d * std::max(std::fabs(th[i]), 0.01);
            const Result o = call(
                "volengine", 2,
                engine_call(
                    y, EngineSetup{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1, 100, false, true, 0, 0, 0}.vec(),
                    x));
            EXPECT_LE(loglik(o), info[0]) << "parameter " << i;
        }
}

// APARCH with a power below 1: |e|^delta puts a cusp in the likelihood at
// mu = y(t) for every t, and the maxima in mu sit on observations.  The fit
// holds mu on one, says so, gives mu no variance, and is at least as high
// as the fits from other starts and as mu on the nearest other
// observations.
TEST(volengine, AparchCuspsHoldMuOnAnObservation)
{
    const double mu = 0.02, omega = 0.02, alpha = 0.06, gamma = 0.05, beta = 0.9, delta = 0.7;
    Rng g(11);
    const int T = 1500;
    Vec y(T);
    double s = omega / (1 - beta) * 1.5, e = 0;
    for (int t = 0; t < T; ++t) {
        s = omega + (alpha + (e < 0 ? gamma : 0.0)) * std::pow(std::fabs(e), delta) + beta * s;
        const double u1 = g.uniform(1e-300, 1), u2 = g.uniform(0, 1);
        e = std::pow(s, 1 / delta) * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
        y[t] = mu + e;
    }
    const Vec setup = EngineSetup{eng::Aparch, eng::Normal, eng::Constant, 1, 1, 1, 10000, true, true, 0, 0, 0}.vec();
    const Result r = call("volengine", 4, engine_call(y, setup));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1), V = values(r, 2), Vr = values(r, 3);
    const int n = 6;
    ASSERT_LT(th[5], 1.0) << "delta";
    EXPECT_EQ(info[3], 0) << "status";
    EXPECT_EQ(info[6], 1) << "mu held";
    int at = -1;
    for (int t = 0; t < T; ++t)
        if (y[t] == th[0])
            at = t;
    EXPECT_GE(at, 0) << "mu is an observation";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const bool mu_row = i == 0 || j == 0;
            EXPECT_EQ(std::isnan(V[i * n + j]), mu_row) << i << "," << j;
            EXPECT_EQ(std::isnan(Vr[i * n + j]), mu_row) << i << "," << j;
        }
    for (int i = 1; i < n; ++i)
        EXPECT_GT(V[i * (n + 1)], 0) << "variance " << i;
    // Other starts, and mu on the observations nearest it (the others held).
    const Vec starts[] = {
        {mu, omega, alpha, gamma, beta, delta}, {0.0, 0.05, 0.1, 0.0, 0.8, 1.5}, {0.05, 0.01, 0.03, 0.03, 0.95, 0.4}};
    for (const Vec &s0 : starts) {
        const Result o = call("volengine", 2, engine_call(y, setup, s0));
        EXPECT_LE(loglik(o), info[0] + 1e-6);
    }
    Vec near = y;
    std::sort(near.begin(), near.end(),
              [&](double a, double b) { return std::fabs(a - th[0]) < std::fabs(b - th[0]); });
    for (int k = 1; k <= 8; ++k) {
        Vec x = th;
        x[0] = near[k];
        const Result o = call(
            "volengine", 2,
            engine_call(
                y, EngineSetup{eng::Aparch, eng::Normal, eng::Constant, 1, 1, 1, 100, false, true, 0, 0, 0}.vec(), x));
        EXPECT_LE(loglik(o), info[0]) << "mu at " << near[k];
    }
}

// APARCH fits of series of the reliability study that stopped short of
// the best start: with a power between 1 and 2 (about 1.26), |e|^delta has
// no curvature at 0 and the pieces of the likelihood between the kinks
// mu = y(t) hold maxima of their own; with t errors, a climb ended with
// the power on its lower bound, 0.2, 4.6e-3 below the maximum at about
// 0.54.  Each fit converges, with its power in the range given, and is not
// below the fits from starts at other powers.
TEST(volengine, AparchReachesTheBestStart)
{
    struct Case {
        const char *file;
        eng::Distribution dist;
        double lowest, highest;
        Vec powers;
    };
    for (const Case &c : {Case{"aparch-pieces-in-mu.txt", eng::Normal, 1.0, 2.0, {0.6, 1.0, 1.5, 2.0}},
                          Case{"aparch-t-power-at-bound.txt", eng::StudentT, 0.3, 1.0, {0.8}}}) {
        SCOPED_TRACE(c.file);
        const Vec y = test_series(c.file);
        const Vec setup = EngineSetup{eng::Aparch, c.dist, eng::Constant, 1, 1, 1}.vec();
        const Result r = call("volengine", 2, engine_call(y, setup));
        ASSERT_TRUE(r.ok()) << r.error;
        const Vec th = values(r, 0), info = values(r, 1);
        EXPECT_EQ(info[3], 0) << "status";
        EXPECT_GT(th[5], c.lowest) << "delta";
        EXPECT_LT(th[5], c.highest) << "delta";
        for (double d : c.powers) {
            Vec s0 = th;
            s0[5] = d;
            const Result o = call("volengine", 2, engine_call(y, setup, s0));
            EXPECT_LE(loglik(o), info[0] + 1e-9) << "start at delta " << d;
        }
    }
}

// A free climb that ends on a cusp (mu within 1e-13 of an observation, a
// series of the reliability study, delta about 0.87): the fit holds mu
// there and converges, though the free climb's value is a rounding error
// above the held one's.
TEST(volengine, AparchClimbEndsOnACusp)
{
    const Vec y = test_series("aparch-climb-ends-on-cusp.txt");
    const Result r =
        call("volengine", 2,
             engine_call(
                 y, EngineSetup{eng::Aparch, eng::Normal, eng::Constant, 1, 1, 1, 10000, true, true, 0, 0, 0}.vec()));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1);
    ASSERT_LT(th[5], 1.0) << "delta";
    EXPECT_EQ(info[3], 0) << "status";
    EXPECT_EQ(info[6], 1) << "mu held";
    EXPECT_NE(std::find(y.begin(), y.end(), th[0]), y.end()) << "mu is an observation";
}

// APARCH with GED errors (a series of the reliability study, delta about
// 0.83): the best cusp near mu is not the maximum, a smooth one in the
// piece beside it is 2.7e-5 higher.  From the engine's start and from
// others, the fit reaches it, with mu free and every variance positive.
TEST(volengine, AparchMaximumBesideACusp)
{
    // Without the stationarity constraint, so that the other powers' starts
    // are inside the parameter space (their persistence moves with delta).
    const Vec y = test_series("aparch-ged-maximum-between-cusps.txt");
    const Vec setup = EngineSetup{eng::Aparch, eng::Ged, eng::Constant, 1, 1, 1, 10000, true, false, 0, 0, 0}.vec();
    const Result r = call("volengine", 3, engine_call(y, setup));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1), V = values(r, 2);
    ASSERT_LT(th[5], 1.0) << "delta";
    EXPECT_EQ(info[3], 0) << "status";
    EXPECT_EQ(info[6], 0) << "mu held";
    const int n = 7;
    for (int i = 0; i < n; ++i)
        EXPECT_GT(V[i * (n + 1)], 0) << "variance " << i;
    for (double d : {0.8, 1.5, 2.5}) {
        Vec s0 = th;
        s0[5] = d;
        const Result o = call("volengine", 2, engine_call(y, setup, s0));
        EXPECT_NEAR(loglik(o), info[0], 1e-9) << "start at delta " << d;
    }
}

// APARCH on a series of the reliability study with fGarch's presample at
// its estimates and no stationarity constraint (the power ends on its
// lower bound, 0.2): the free climb from a piece beside the best cusp of
// the first search ends near another, better cusp.  The fit searches the
// cusps again from there, holds mu on one and converges.
TEST(volengine, AparchBetterCuspBeside)
{
    const Vec y = test_series("aparch-better-cusp-beside.txt");
    const Vec pre = {0.037552393398897592, 0.037552393398897592, 0.0023969641180670528};
    const Result r = call(
        "volengine", 2,
        engine_call(y, EngineSetup{eng::Aparch, eng::Normal, eng::Constant, 1, 1, 1, 10000, true, false, 0, 0, 0}.vec(),
                    {}, pre));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1);
    EXPECT_EQ(info[3], 0) << "status";
    EXPECT_EQ(info[6], 1) << "mu held";
    EXPECT_NE(std::find(y.begin(), y.end(), th[0]), y.end()) << "mu is an observation";
}

// Fits of GARCH-M with GED errors (shape below 2), series of the
// reliability study, that end with a residual near zero, where the
// density's curvature is infinite: the Hessian's central differences that
// cross it found no maximum ("not concave") or left the Newton steps short
// at the best value of every start.  Each must converge, with positive
// variances.
TEST(volengine, GedResidualNearZero)
{
    for (const char *file :
         {"garchm-ged-near-zero-residual.txt", "garchm-ged-zero-residual-2.txt", "garchm-ged-zero-residual-3.txt"}) {
        SCOPED_TRACE(file);
        const Vec y = test_series(file);
        ASSERT_EQ(y.size(), 2000u);
        const Result r =
            call("volengine", 6,
                 engine_call(
                     y, EngineSetup{eng::Garchm, eng::Ged, eng::Constant, 1, 0, 1, 10000, true, true, 0, 0, 0}.vec()));
        ASSERT_TRUE(r.ok()) << r.error;
        const Vec th = values(r, 0), info = values(r, 1), V = values(r, 2), z = values(r, 5);
        EXPECT_EQ(info[3], 0) << "status";
        ASSERT_LT(th[5], 2.0) << "shape";
        double least = INFINITY;
        for (double v : z)
            least = std::min(least, std::fabs(v));
        EXPECT_LT(least, 1e-6);
        const int n = 6;
        for (int i = 0; i < n; ++i)
            EXPECT_GT(V[i * (n + 1)], 0) << "variance " << i;
    }
}

// The persistence the engine reports (and constrains) against a
// simulation of the errors: alpha E|z|^d + gamma E[|z|^d; z < 0] + beta,
// d = 2 for GJR, 1 for TARCH and APARCH's power, with each distribution.
TEST(volengine, PersistenceAgreesWithSimulation)
{
    const Vec y = dem_gbp_returns();
    struct Errors {
        eng::Distribution dist;
        Vec shape;
    };
    std::vector<Errors> errors;  // every distribution of the registry
    for (const eng::DistributionCode &d : eng::kDistributionCodes)
        errors.push_back({d.code, reference(d.code).typical});
    struct Variance {
        eng::Variance variance;
        double d;  // the news terms' power
    };
    const Variance models[] = {{eng::Gjr, 2.0}, {eng::Tarch, 1.0}, {eng::Aparch, 1.5}, {eng::Aparch, 0.8}};
    const double alpha = 0.05, gamma = 0.1, beta = 0.8;
    Rng g(42);
    for (const Errors &e : errors) {
        // The same draws serve every model of these errors.
        Vec z(400000);
        for (double &v : z)
            v = innovation(g, e.dist, e.shape.data());
        for (const Variance &m : models) {
            Vec theta = {0.0, 0.05, alpha, gamma, beta};
            if (m.variance == eng::Aparch)
                theta.push_back(m.d);
            theta.insert(theta.end(), e.shape.begin(), e.shape.end());
            const Result r =
                call("volengine", 2,
                     engine_call(y, EngineSetup{m.variance, e.dist, eng::Constant, 1, 1, 1, 100, false}.vec(), theta));
            ASSERT_TRUE(r.ok()) << r.error;
            double sum = 0, sum2 = 0;
            for (double v : z) {
                const double x = alpha * std::pow(std::fabs(v), m.d) + (v < 0 ? gamma * std::pow(-v, m.d) : 0.0);
                sum += x;
                sum2 += x * x;
            }
            const double n = static_cast<double>(z.size()), mean = sum / n,
                         se = std::sqrt((sum2 / n - mean * mean) / n);
            EXPECT_NEAR(values(r, 1)[eng::info::persistence], beta + mean, 4 * se)
                << "variance " << m.variance << " power " << m.d << " dist " << e.dist;
        }
    }
}

// Series simulated with a persistence of 0.999 (TARCH with t errors, whose
// E|z| is 3/4 at nu = 6): the default fit holds the persistence below 1,
// and the fit without the constraint is at least as likely.
TEST(volengine, StationarityHoldsThePersistenceBelowOne)
{
    const double nu = 6.0, omega = 0.002, alpha = 0.06, gamma = 0.04, beta = 0.999 - 0.75 * alpha - 0.375 * gamma;
    Rng g(7);
    for (int series = 0; series < 3; ++series) {
        Vec y(2000);
        double sd = 0.3, e = 0.0;
        for (int t = -500; t < 2000; ++t) {
            sd = omega + (alpha + (e < 0 ? gamma : 0.0)) * std::fabs(e) + beta * sd;
            e = sd * innovation(g, eng::StudentT, &nu);
            if (t >= 0)
                y[t] = e;
        }
        const Result fit =
            call("volengine", 2, engine_call(y, EngineSetup{eng::Tarch, eng::StudentT, eng::Constant, 1, 1, 1}.vec()));
        const Result free = call(
            "volengine", 2,
            engine_call(y, EngineSetup{eng::Tarch, eng::StudentT, eng::Constant, 1, 1, 1, 10000, true, false}.vec()));
        ASSERT_TRUE(fit.ok() && free.ok()) << fit.error << free.error;
        const Vec info = values(fit, 1);
        EXPECT_EQ(info[eng::info::status], eng::Converged) << "series " << series;
        EXPECT_LT(info[eng::info::persistence], 1.0) << "series " << series;
        EXPECT_GE(loglik(free), loglik(fit) - 1e-9) << "series " << series;
    }
}

// TARCH(1,1,1)'s unconditional variance E[sd^2] from the errors' moments
// against a long simulation of its recursion (batch means for the
// standard error), with t and skewed t errors.
TEST(volengine, ThresholdUnconditionalVarianceAgreesWithSimulation)
{
    const Vec y = dem_gbp_returns();
    const double omega = 0.05, alpha = 0.08, gamma = 0.06, beta = 0.85;
    struct Errors {
        eng::Distribution dist;
        Vec shape;
    };
    Rng g(5);
    for (const Errors &e : {Errors{eng::StudentT, {7.0}}, Errors{eng::SkewT, {7.0, -0.2}}}) {
        Vec theta = {0.0, omega, alpha, gamma, beta};
        theta.insert(theta.end(), e.shape.begin(), e.shape.end());
        const Result r =
            call("volengine", 2,
                 engine_call(y, EngineSetup{eng::Tarch, e.dist, eng::Constant, 1, 1, 1, 100, false}.vec(), theta));
        ASSERT_TRUE(r.ok()) << r.error;
        const double want = values(r, 1)[eng::info::unconditional];
        const int batches = 200, steps = 20000;
        double sd = std::sqrt(want), z = 0, sum = 0, sum2 = 0;
        for (int b = 0; b < batches; ++b) {
            double mean = 0;
            for (int t = 0; t < steps; ++t) {
                sd = omega + (alpha * std::fabs(z) + (z < 0 ? gamma * -z : 0.0) + beta) * sd;
                z = innovation(g, e.dist, e.shape.data());
                mean += sd * sd / steps;
            }
            sum += mean;
            sum2 += mean * mean;
        }
        const double mean = sum / batches, se = std::sqrt((sum2 / batches - mean * mean) / batches);
        EXPECT_NEAR(want, mean, 4 * se) << "dist " << e.dist;
        EXPECT_LT(se, 0.02 * mean);
    }
}

// A fit that cannot start says why: by its status when info is asked
// for (held: the fixed parameter outside), with the starting values as
// given and NaN covariances; by an error with theta alone.
TEST(volengine, FitsThatCannotStartSayWhy)
{
    const Vec all = dem_gbp_returns(), y(all.begin(), all.begin() + 200);
    const Vec setup = EngineSetup{eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, 100}.vec();
    const Vec ged_start = {0.003, 0.1, 0.0, 0.057, -9.5e-93};
    const struct {
        Args call;
        Vec start;
        eng::Status status;
        int held;
        const char *sentence;
    } cases[] = {
        {engine_call(y, setup, {0, 0.1, 0.6, 0.6}),
         {0, 0.1, 0.6, 0.6},
         eng::OutsideSpace,
         0,
         "Starting values are outside the parameter space of the model."},
        {args(column(y), make(1, eng::setup::count, setup), column({}), column({}), column({}), column({}),
              column({NAN, NAN, -0.1, NAN})),
         {},
         eng::FixedOutside,
         3,
         "Fixed value 3 (-0.1) is outside the parameter space of the model."},
        // A GED shape just below 0, not optimised.
        {engine_call(Vec(all.begin(), all.begin() + 40), {3, 2, 1, 0, 2, 0, 30, 0, 1, 0, 0, 0}, ged_start), ged_start,
         eng::Infeasible, 0, "The likelihood is not defined at the starting values."},
    };
    for (const auto &c : cases) {
        const Result r = call("volengine", 6, c.call);
        ASSERT_TRUE(r.ok()) << r.error;
        const Vec theta = values(r, 0), info = values(r, 1), V = values(r, 2);
        EXPECT_EQ(info[eng::info::status], c.status) << c.sentence;
        EXPECT_EQ(info[eng::info::held], c.held) << c.sentence;
        EXPECT_TRUE(std::isnan(info[eng::info::loglik]));
        for (size_t i = 0; i < theta.size(); ++i)
            EXPECT_TRUE(c.start.empty() ? std::isnan(theta[i]) : theta[i] == c.start[i]) << c.sentence;
        EXPECT_EQ(V.size(), theta.size() * theta.size());
        EXPECT_TRUE(std::all_of(V.begin(), V.end(), [](double v) { return std::isnan(v); }));
        EXPECT_TRUE(values(r, 4).empty());
        expect_error(call("volengine", 1, c.call), c.sentence);
    }
}

// A GJR-skewed t series whose maximum lies beyond a persistence of 1:
// the fit ends on the persistence constraint, curved in the shapes (its
// gamma weight E[z^2; z < 0] moves with them), where it stopped short
// 2.5e-9 inside it (its Newton steps left it and halved to nothing); it
// reaches the best of its start and of a start beside it.
TEST(volengine, CurvedPersistenceConstraint)
{
    const Vec y = test_series("gjr-skewt-curved-persistence.txt");
    const Vec setup = EngineSetup{eng::Gjr, eng::SkewT, eng::Constant, 1, 1, 1}.vec();
    const Result r = call("volengine", 2, engine_call(y, setup));
    ASSERT_TRUE(r.ok()) << r.error;
    const Vec th = values(r, 0), info = values(r, 1);
    EXPECT_EQ(info[eng::info::status], eng::Converged);
    EXPECT_EQ(info[eng::info::persistence_binds], 1);
    EXPECT_GT(info[eng::info::persistence], 1 - 1e-7);
    Vec s0 = th;
    s0[4] -= 0.005;  // beta: a start inside the constraint
    s0[5] = 5.3;
    const Result o = call("volengine", 2, engine_call(y, setup, s0));
    ASSERT_TRUE(o.ok()) << o.error;
    EXPECT_GE(loglik(r), loglik(o) - 1e-6);
}

TEST(volengine, Refusals)
{
    const Vec y = dem_gbp_returns();
    const Args valid = engine_call(Vec(y.begin(), y.begin() + 200),
                                   EngineSetup{eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, 100}.vec());
    ASSERT_TRUE(call("volengine", 1, valid).ok());
    // The registry's lists, "c (name), c (name) ... or c (name)", and codes
    // beyond them.
    auto listed = [](const auto &codes, auto text) {
        std::string s;
        const size_t n = std::size(codes);
        for (size_t i = 0; i < n; ++i)
            s += std::string(i == 0      ? ""
                             : i + 1 < n ? ", "
                                         : " or ") +
                 std::to_string(codes[i].code) + " (" + codes[i].*text + ")";
        return s + ".";
    };
    const std::string dists = "Distribution must be " + listed(eng::kDistributionCodes, &eng::DistributionCode::name),
                      models = "Variance model must be " + listed(eng::kVarianceCodes, &eng::VarianceCode::label);
    const double nd = std::size(eng::kDistributionCodes), nv = std::size(eng::kVarianceCodes) + 1;
    expect_count_errors("volengine", valid,
                        {{3, 1, "Four, six, seven or eight inputs required."},
                         {5, 1, "Four, six, seven or eight inputs required."},
                         {4, 8, "One to seven outputs required."}});
    expect_refusals(
        "volengine", 1, valid,
        {{1, {1, 0, 1}, "Model setup must have 12 elements."},
         {1, {nv, 0, 1, 1, 0, 1, 100, 1, 1, 0, 0, 0}, models.c_str()},
         {1, {1, nd, 1, 1, 0, 1, 100, 1, 1, 0, 0, 0}, dists.c_str()},
         {1, {1, 0, 3, 1, 0, 1, 100, 1, 1, 0, 0, 0}, "Mean model must be 0 (zero), 1 (constant) or 2 (ARMA)."},
         {1,
          {1, 0, 1, 1, 1, 1, 100, 1, 1, 0, 0, 0},
          "The garch model has no asymmetric terms: O must be 0 (use 'gjr')."},
         {1,
          {6, 0, 2, 1, 0, 1, 100, 1, 1, 0, 0, 1},
          "The garch-m model takes a constant or zero mean, with MA terms ('MA')."},
         {1, {1, 0, 1, 1, 0, 1, NAN, 1, 1, 0, 0, 0}, "Model setup must hold finite numbers."},
         {1, {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}, "Maximum number of evaluations must be positive."},
         {1, {5, 0, 1, 1, 0, 1, 100, 1, 1, 5, 0, 0}, "Power delta must be 0 (estimated) or a fixed power up to 4."},
         {1, {1, 0, 1, 1, 0, 1, 100, 1, 1, 0, 1, 0}, "AR and MA are orders of the 'arma' mean."},
         {0, {1, 2, 3, 4, 5}, "5 observations are too few for this model: it needs at least 6."},
         {0, {1, 2, NAN, 4, 5, 6, 7, 8}, "Data series must hold finite values only."},
         {0, Vec(50, 0.3), "Data series must vary: its 50 observations are all equal."},
         {2, {0, 0.1, 0.1}, "Starting values must be empty or have 4 elements."},
         {2, {0, 0.1, 0.6, 0.6}, "Starting values are outside the parameter space of the model."},
         {3, {1, 2, 3, 4}, "Presample values must have at most 3 elements."},
         {3, {-1}, "Presample values must be positive and finite."}});
    // Found by fuzzing: a GED shape just below 0 at an evaluation made the
    // log-gamma function's recurrence run for ever; the likelihood is not
    // defined there, and the call says so.
    expect_error(call("volengine", 1,
                      engine_call(Vec(y.begin(), y.begin() + 40), {3, 2, 1, 0, 2, 0, 30, 0, 1, 0, 0, 0},
                                  {0.003, 0.1, 0.0, 0.057, -9.5e-93})),
                 "The likelihood is not defined at the starting values.");
}

// A batch: each column of Y fitted as one call per series would fit it,
// to the bit, with any number of threads; the series such a call refuses,
// or whose fit cannot start, marked by their status.  Series of different
// lengths (NaN above), one with NaN inside, a constant one, one of NaN
// only, one too short, for models with starting values of their own, an
// ARMA mean, a parameter held, and an evaluation at given values.
TEST(volengine, BatchIsTheSeriesOneByOne)
{
    const Vec y = dem_gbp_returns();
    const int T = 900, N = 8;
    const int starts[N] = {0, 150, 0, 0, 0, 0, 894, 400};
    Vec Y(static_cast<size_t>(T) * N, NAN);
    for (int k = 0; k < N; ++k)
        for (int t = starts[k]; t < T; ++t)
            Y[k * T + t] = k == 4 ? 0.5 : y[t + 97 * k];
    Y[3 * T + 500] = NAN;                              // inside a series
    std::fill(Y.begin() + 5 * T, Y.begin() + 6 * T, NAN);  // nothing but NaN
    struct Case {
        EngineSetup setup;
        Vec theta0, fixed;
    } cases[] = {
        {{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1, 10000, true, true, 0, 0, 0}, {}, {}},
        {{eng::Egarch, eng::Ged, eng::Arma, 1, 1, 1, 10000, true, true, 0, 1, 1}, {}, {}},
        {{eng::Garch, eng::Normal, eng::Constant, 1, 0, 1, 10000, true, true, 0, 0, 0}, {}, {NAN, NAN, NAN, 0.85}},
        {{eng::Garch, eng::StudentT, eng::Constant, 1, 0, 1, 100, false, true, 0, 0, 0}, {0.0, 0.01, 0.1, 0.85, 6}, {}},
    };
    for (const Case &c : cases) {
        const Vec setup = c.setup.vec();
        std::vector<Result> batches;
        for (const int threads : {1, 3, 16})
            batches.push_back(call("volengine", 6,
                                   args(make(T, N, Y), make(1, eng::setup::count, setup), column(c.theta0), column({}),
                                        column({}), column({}), column(c.fixed), scalar(threads))));
        const Result &b = batches[0];
        ASSERT_TRUE(b.ok()) << b.error;
        for (size_t i = 1; i < batches.size(); ++i)
            for (size_t o = 0; o < 6; ++o)
                EXPECT_TRUE(same_bits(values(batches[i], o), values(b, o))) << "output " << o << ", threads " << i;
        const int n = static_cast<int>(rows(b, 0));
        const Vec th = values(b, 0), info = values(b, 1), V = values(b, 2), Vr = values(b, 3), h = values(b, 4),
                  z = values(b, 5);
        ASSERT_EQ(cols(b, 2), static_cast<size_t>(n * N));
        for (int k = 0; k < N; ++k) {
            const int first = std::find_if(Y.begin() + k * T, Y.begin() + (k + 1) * T, [](double v) { return !std::isnan(v); }) -
                              (Y.begin() + k * T);
            const Vec series(Y.begin() + k * T + std::min(first, T), Y.begin() + (k + 1) * T);
            const Result one = call("volengine", 6,
                                    args(column(series), make(1, eng::setup::count, setup), column(c.theta0), column({}),
                                         column({}), column({}), column(c.fixed)));
            const double status = info[k * eng::info::count + eng::info::status];
            if (!one.ok()) {
                EXPECT_EQ(status, eng::Refused) << "series " << k << ": " << one.error;
                EXPECT_TRUE(c.theta0.empty() ? std::isnan(th[k * n + 1]) : th[k * n + 1] == c.theta0[1]) << k;
                continue;
            }
            const auto part = [](const Vec &v, size_t from, size_t count) {
                return Vec(v.begin() + from, v.begin() + from + count);
            };
            EXPECT_TRUE(same_bits(part(th, k * n, n), values(one, 0))) << k;
            EXPECT_TRUE(same_bits(part(info, k * eng::info::count, eng::info::count), values(one, 1))) << k;
            EXPECT_TRUE(same_bits(part(V, k * n * n, n * n), values(one, 2))) << k;
            EXPECT_TRUE(same_bits(part(Vr, k * n * n, n * n), values(one, 3))) << k;
            const Vec hk = values(one, 4);
            const size_t at = k * T + (T - hk.size());
            EXPECT_TRUE(same_bits(part(h, at, hk.size()), hk)) << k;
            EXPECT_TRUE(same_bits(part(z, at, hk.size()), values(one, 5))) << k;
            EXPECT_TRUE(std::all_of(h.begin() + k * T, h.begin() + at, [](double v) { return std::isnan(v); })) << k;
        }
        if (c.setup.optimise) {
            EXPECT_EQ(info[4 * eng::info::count + eng::info::status], eng::Refused) << "the constant series";
        }
    }
    // What a batch refuses as a whole.
    const Args valid = args(make(T, 2, Vec(Y.begin(), Y.begin() + 2 * T)),
                            make(1, eng::setup::count, EngineSetup{}.vec()), column({}), column({}), column({}),
                            column({}), column({}), scalar(2));
    expect_refusals("volengine", 1, valid,
                    {{4, Vec(2 * T, 1.0), "Mean and variance regressors must be empty in a batch."},
                     {7, {0}, "Threads must be from 1 to 1024."},
                     {7, {1025}, "Threads must be from 1 to 1024."}});
    expect_count_errors("volengine", valid, {{8, 7, "One to six outputs required for a batch."}});
}
