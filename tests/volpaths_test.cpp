// The simulation: its generator against the published known answers, its
// draws against each distribution's moments in closed form, its variances
// against the variance filter modules run on its residuals (to the bit),
// the paths' independence of their number, given and resampled shocks,
// and its refusals.
#include <cmath>
#include <string>
#include <vector>

#include "engine/distribution/all.h"
#include "engine/random.h"
#include "engine_setup.h"
#include "reference.h"
#include "harness.h"

#if __has_include(<Random123/philox.h>)
#include <Random123/philox.h>
#define VOLK_HAVE_RANDOM123 1
#endif

using namespace th;

namespace {

// control = [T N burn seed source]
Args sim_call(const EngineSetup &s, const Vec &theta, Vec control, Array start, const Vec &shocks = {})
{
    return args(make(1, eng::setup::count, s.vec()), column(theta), make(1, 5, control), std::move(start),
                column(shocks));
}

}  // namespace

// Salmon et al.'s known answers for Philox4x32-10 (counter, key, output).
TEST(volpaths, PhiloxKnownAnswers)
{
    const std::uint32_t ones = 0xffffffffu;
    const struct {
        std::uint32_t c[4], k[2], out[4];
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}},
        {{ones, ones, ones, ones}, {ones, ones}, {0x408f276du, 0x41c83b0eu, 0xa20bc7c6u, 0x6d5451fdu}},
        {{0x243f6a88u, 0x85a308d3u, 0x13198a2eu, 0x03707344u},
         {0xa4093822u, 0x299f31d0u},
         {0xd16cfe09u, 0x94fdccebu, 0x5001e420u, 0x24126ea1u}},
    };
    for (const auto &c : cases) {
        const auto b = eng::random::philox(c.c[0], c.c[1], c.c[2], c.c[3], c.k[0], c.k[1]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b.w[i], c.out[i]) << "word " << i;
    }
#ifdef VOLK_HAVE_RANDOM123
    // And the authors' own implementation on a thousand other counters.
    eng::random::Stream pick(12345, 0);
    r123::Philox4x32 theirs;
    for (int n = 0; n < 1000; ++n) {
        std::uint32_t w[6];
        for (std::uint32_t &x : w)
            x = static_cast<std::uint32_t>(pick.uniform() * 4294967296.0);
        const auto b = eng::random::philox(w[0], w[1], w[2], w[3], w[4], w[5]);
        const auto r = theirs({{w[0], w[1], w[2], w[3]}}, {{w[4], w[5]}});
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(b.w[i], r[i]) << "counter " << n << " word " << i;
    }
#endif
}

// 10^6 draws of each distribution (a constant variance of 1: the shocks
// are the observations): mean 0, variance 1, and E|z| and P(z < 0) from
// the density written out from its definition; each within 5 standard
// errors of the estimate.
TEST(volpaths, DrawsHaveTheirMoments)
{
    const int n = 1000000;
    struct Case {
        eng::Distribution dist;
        Vec shape;
    };
    std::vector<Case> cases = {{eng::StudentT, {5.0}},
                               {eng::StudentT, {30.0}},
                               {eng::Ged, {0.8}},
                               {eng::Ged, {4.0}},
                               {eng::SkewT, {12.0, 0.3}},
                               {eng::Nig, {0.3, 0.6}},
                               {eng::Nig, {20.0, -0.5}},
                               {eng::GhSkewT, {20.0, 1.0}},
                               {eng::GhSkewT, {5.0, -2.0}}};
    for (const eng::DistributionCode &d : eng::kDistributionCodes)  // and the registry's, typical
        cases.push_back({d.code, reference(d.code).typical});
    for (const auto &c : cases) {
        Vec theta = {1.0};  // omega; no news, no lags
        theta.insert(theta.end(), c.shape.begin(), c.shape.end());
        const EngineSetup s{eng::Garch, c.dist, eng::Zero, 0, 0, 0};
        const Result r = call("volpaths", 4, sim_call(s, theta, {n, 1, 0, 7, 0}, scalar(1.0)));
        ASSERT_TRUE(r.ok()) << r.error;
        const Vec z = values(r, 3);
        EXPECT_TRUE(same_bits(values(r, 0), z));
        double m1 = 0, m2 = 0, a1 = 0, a2 = 0, m4 = 0;
        for (double x : z) {
            m1 += x;
            m2 += x * x;
            m4 += x * x * x * x;
            a1 += std::fabs(x);
            a2 += x * x;
        }
        m1 /= n;
        m2 /= n;
        m4 /= n;
        a1 /= n;
        const double sd2 = std::sqrt(std::max(m4 - m2 * m2, 1e-12) / n), sd1 = std::sqrt((m2 - a1 * a1) / n);
        // E|z| and P(z < 0) from the density written out from the
        // definition (midpoints over [-60, 60]).
        double abs1 = 0, p = 0;
        const double dz = 1e-3;
        for (double x = -60 + dz / 2; x < 60; x += dz) {
            const double f = std::exp(reference(c.dist).log_density(x, c.shape.data())) * dz;
            abs1 += std::fabs(x) * f;
            p += x < 0 ? f : 0.0;
        }
        int below = 0;
        for (double x : z)
            below += x < 0;
        const std::string what = std::string(eng::kDistributionCodes[c.dist].name);
        EXPECT_LT(std::fabs(m1), 5 * std::sqrt(m2 / n)) << what << " mean " << m1;
        EXPECT_LT(std::fabs(m2 - 1), 5 * sd2) << what << " variance " << m2;
        EXPECT_LT(std::fabs(a1 - abs1), 5 * sd1) << what << " E|z| " << a1 << " want " << abs1;
        EXPECT_LT(std::fabs(static_cast<double>(below) / n - p), 5 * std::sqrt(p * (1 - p) / n))
            << what << " P(z < 0) " << static_cast<double>(below) / n << " want " << p;
    }
}

// EGARCH's forecasts take E exp(a z + b |z|): the normal's against its
// closed form, exp((a+b)^2/2) Phi(a+b) + exp((a-b)^2/2) Phi(b-a), to 1e-11;
// the GED's against a fine midpoint sum of its density; infinite for the
// t's where a slope is positive, and for the GED below a shape of 1.
TEST(volpaths, NewsMomentGeneratingFunction)
{
    auto Phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    for (const auto &[a, b] : {std::pair{0.0, 0.0}, {-0.1, 0.2}, {0.05, 0.3}, {-0.4, 0.1}, {0.0, -0.2}}) {
        const double want = std::exp((a + b) * (a + b) / 2) * Phi(a + b) + std::exp((a - b) * (a - b) / 2) * Phi(b - a);
        EXPECT_NEAR(eng::news_mgf(eng::Normal, nullptr, a, b) / want, 1.0, 1e-11) << a << " " << b;
        for (double nu : {1.2, 1.5, 3.0}) {
            const double lambda = std::sqrt(std::pow(2.0, -2.0 / nu) * std::tgamma(1 / nu) / std::tgamma(3 / nu));
            const double c = nu / (lambda * std::pow(2.0, 1 + 1 / nu) * std::tgamma(1 / nu));
            double sum = 0.0;
            const double dz = 5e-4;
            for (double z = -40 + dz / 2; z < 40; z += dz)
                sum += std::exp(a * z + b * std::fabs(z) - 0.5 * std::pow(std::fabs(z / lambda), nu)) * c * dz;
            EXPECT_NEAR(eng::news_mgf(eng::Ged, &nu, a, b) / sum, 1.0, 1e-6) << "GED " << nu << ": " << a << " " << b;
        }
    }
    const double t[2] = {8.0, -0.2}, ged[1] = {0.8};
    EXPECT_TRUE(std::isinf(eng::news_mgf(eng::StudentT, t, -0.1, 0.2)));
    EXPECT_TRUE(std::isinf(eng::news_mgf(eng::SkewT, t, 0.1, 0.0)));
    EXPECT_TRUE(std::isinf(eng::news_mgf(eng::Ged, ged, 0.0, 0.1)));
    EXPECT_NEAR(eng::news_mgf(eng::StudentT, t, 0.0, 0.0), 1.0, 1e-9);  // no news: the density's mass
}

// The normal inverse Gaussian's Bessel functions against the C++
// library's, over the three methods' ranges and their joins (1e-14
// relative); its news moment finite on each side up to that side's tail
// rate, alpha -+ beta, and infinite beyond.
TEST(volpaths, ScaledBesselFunctionsAndNigTails)
{
    std::vector<double> xs = {2.0, std::nextafter(2.0, 3.0), std::nextafter(20.0, 0.0), 20.0};
    for (double x = 1e-6; x < 700.0; x *= 1.0137)
        xs.push_back(x);
    double worst = 0.0;
    for (double x : xs) {
        const eng::distribution::ScaledK01 k = eng::distribution::bessel_k01_scaled(x);
        worst = std::fmax(worst, std::fabs(k.k0 / (std::cyl_bessel_k(0.0, x) * std::exp(x)) - 1.0));
        worst = std::fmax(worst, std::fabs(k.k1 / (std::cyl_bessel_k(1.0, x) * std::exp(x)) - 1.0));
    }
    EXPECT_LT(worst, 1e-14);
    const double shape[2] = {1.2, 0.4};
    const double alpha = std::sqrt(1.2) / (1 - 0.16), beta = 0.4 * alpha;
    EXPECT_TRUE(std::isfinite(eng::news_mgf(eng::Nig, shape, 0.0, 0.99 * (alpha - beta))));
    EXPECT_TRUE(std::isinf(eng::news_mgf(eng::Nig, shape, 0.0, 1.01 * (alpha - beta))));
    EXPECT_TRUE(std::isfinite(eng::news_mgf(eng::Nig, shape, -0.5 * (alpha + beta), 0.49 * (alpha + beta))));
    EXPECT_TRUE(std::isinf(eng::news_mgf(eng::Nig, shape, -0.5 * (alpha + beta), 0.51 * (alpha + beta))));
    EXPECT_NEAR(eng::news_mgf(eng::Nig, shape, 0.0, 0.0), 1.0, 1e-9);
}

// The variance filter modules, run on a simulated path's residuals (the
// start's residuals before them, the start's variance as back-cast value),
// give its variances to the bit: every variance model with every
// distribution.  The start's variance 1.5625 = 1.25^2, so that the
// filters that take its root as back-cast value start from it exactly.
TEST(volpaths, FiltersReproduceTheVariances)
{
    const double v = 1.5625, root = 1.25;
    const int T = 400, N = 2, k = 3;
    struct Case {
        eng::Variance variance;
        int P, O, Q;
        Vec block;         // omega, alphas, gammas, betas
        double delta = 0;  // APARCH's fixed power; 0: estimated (then `own`)
        Vec own;
        eng::Mean mean = eng::Constant;
        int AR = 0, MA = 0;
    };
    const Case cases[] = {
        {eng::Garch, 1, 0, 1, {0.05, 0.08, 0.9}, 0, {}, eng::Constant, 0, 0},
        {eng::Garch, 2, 0, 2, {0.05, 0.05, 0.03, 0.5, 0.4}, 0, {}, eng::Arma, 1, 1},
        {eng::Gjr, 1, 1, 1, {0.05, 0.03, 0.1, 0.88}, 0, {}, eng::Constant, 0, 0},
        {eng::Gjr, 2, 1, 2, {0.05, 0.03, 0.02, 0.1, 0.5, 0.38}, 0, {}, eng::Constant, 0, 0},
        {eng::Tarch, 1, 1, 1, {0.03, 0.05, 0.08, 0.9}, 0, {}, eng::Constant, 0, 0},
        {eng::Egarch, 1, 1, 1, {0.01, -0.06, 0.12, 0.97}, 0, {}, eng::Constant, 0, 0},
        {eng::Aparch, 1, 1, 1, {0.04, 0.06, 0.05, 0.9}, 1.4, {}, eng::Constant, 0, 0},
        {eng::Aparch, 1, 1, 1, {0.04, 0.06, 0.05, 0.9}, 0, {2.0}, eng::Constant, 0, 0},
        {eng::Garchm, 1, 0, 1, {0.05, 0.08, 0.9}, 0, {0.1}, eng::Constant, 0, 0},
    };
    const struct {
        eng::Distribution dist;
        Vec shape;
    } dists[] = {{eng::Normal, {}}, {eng::StudentT, {6.0}}, {eng::Ged, {1.3}}, {eng::SkewT, {7.0, -0.3}}};
    for (const Case &c : cases)
        for (const auto &d : dists) {
            const EngineSetup s{c.variance, d.dist, c.mean, c.P, c.O, c.Q, 1, false, true, c.delta, c.AR, c.MA};
            Vec theta = {0.02};  // mu
            for (int i = 0; i < c.AR + c.MA; ++i)
                theta.push_back(i < c.AR ? 0.3 : -0.2);
            theta.insert(theta.end(), c.block.begin(), c.block.end());
            theta.insert(theta.end(), c.own.begin(), c.own.end());
            theta.insert(theta.end(), d.shape.begin(), d.shape.end());
            // Start: three observations at 0.02, residuals at the root of the variance.
            const Array start = make(k, 3, {0.02, 0.02, 0.02, root, root, root, v, v, v});
            const Result r = call("volpaths", 4, sim_call(s, theta, {T, N, 0, 11, 0}, copy(start.get())));
            ASSERT_TRUE(r.ok()) << r.error;
            const Vec y = values(r, 0), h = values(r, 1), e = values(r, 2);
            const std::string what =
                std::string(eng::kVarianceCodes[c.variance - 1].name) + "/" + eng::kDistributionCodes[d.dist].name;
            const int m = k, L = m + T;
            const double *block = theta.data() + 1 + c.AR + c.MA;
            for (int j = 0; j < N; ++j) {
                Vec ej(L, root), hj(L, v);
                for (int t = 0; t < T; ++t) {
                    ej[m + t] = e[t + j * T];
                    hj[m + t] = h[t + j * T];
                }
                Vec x(L), yneg(L);
                const double power = c.variance == eng::Tarch ? 1.0
                                     : c.delta > 0            ? c.delta
                                     : c.own.empty()          ? 2.0
                                                              : c.own[0];
                for (int t = 0; t < L; ++t) {
                    x[t] = c.variance == eng::Tarch ? std::fabs(ej[t]) : ej[t] * ej[t];
                    yneg[t] = ej[t] < 0 ? x[t] : 0.0;
                }
                const Vec b = {v}, broot = {root}, th(block, block + 1 + c.P + c.O + c.Q);
                const Vec orders = {double(c.P), double(c.O), double(c.Q), double(m), double(L)};
                Result f;
                switch (c.variance) {
                    case eng::Garch:
                        f = call(
                            "linvarfilter", 1,
                            args(column(ej), column(th), column(b), scalar(c.P), scalar(c.Q), scalar(m), scalar(L)));
                        break;
                    case eng::Gjr:
                    case eng::Tarch:
                        f = call("threshvarfilter", 1,
                                 args(column(x), column(yneg), column(th), column(c.variance == eng::Tarch ? broot : b),
                                      scalar(c.P), scalar(c.O), scalar(c.Q), scalar(m), scalar(L)));
                        break;
                    case eng::Egarch:
                        f = call("logvarfilter", 1,
                                 args(column(ej), column(th), column(broot), scalar(c.P), scalar(c.O), scalar(c.Q),
                                      scalar(m), scalar(L)));
                        break;
                    case eng::Aparch: {
                        Vec a(L), an(L);
                        for (int t = 0; t < L; ++t) {
                            a[t] = std::fabs(ej[t]);
                            an[t] = ej[t] < 0 ? a[t] : 0.0;
                        }
                        f = call("powvarfilter", 1,
                                 args(column(a), column(an), column(th), scalar(power), scalar(power), empty(),
                                      scalar(c.P), scalar(c.O), scalar(c.Q), scalar(m), scalar(L), column(broot)));
                        break;
                    }
                    case eng::Garchm: {
                        // The observations less mu, as a fit takes them.
                        Vec yy(L, 0.0);
                        for (int t = 0; t < T; ++t)
                            yy[m + t] = y[t + j * T] - theta[0];
                        const Vec ma = {}, om = {th[0]}, lam = {c.own[0]}, al = {th[1]}, be = {th[2]};
                        f = call(
                            "riskpremfilter", 2,
                            args(column(yy), empty(), column(broot), column(ma), column(om), column(lam), column(al),
                                 column(be), scalar(m), scalar(0), scalar(c.P), scalar(c.Q), scalar(L)));
                        break;
                    }
                    default:  // no module filters the model's recursion (NAGARCH's is the engine's alone)
                        FAIL() << what << ": no module to filter the simulated residuals with";
                }
                ASSERT_TRUE(f.ok()) << what << ": " << f.error;
                Vec got = values(f, c.variance == eng::Garchm ? 1 : 0);
                if (c.variance == eng::Tarch || c.variance == eng::Aparch)
                    for (int t = m; t < L; ++t)
                        got[t] = got[t] * got[t];
                if (c.variance == eng::Garchm) {
                    const Vec res = values(f, 0);
                    EXPECT_TRUE(
                        same_bits(Vec(res.begin() + m, res.end()), Vec(e.begin() + j * T, e.begin() + (j + 1) * T)))
                        << what << " residuals, path " << j;
                }
                EXPECT_TRUE(same_bits(Vec(got.begin() + m, got.end()), Vec(hj.begin() + m, hj.end())))
                    << what << ", path " << j;
            }
        }
}

// A path is a function of the seed and its number alone: the first three
// of five paths are the three paths of a call for three, and another seed
// gives other paths.  Given shocks are the shocks; resampled ones come
// from the pool.
TEST(volpaths, PathsSeedsAndShocks)
{
    const EngineSetup s{eng::Gjr, eng::StudentT, eng::Constant, 1, 1, 1};
    const Vec theta = {0.01, 0.02, 0.03, 0.1, 0.85, 7.0};
    const Result five = call("volpaths", 4, sim_call(s, theta, {50, 5, 100, 3, 0}, scalar(1.0)));
    const Result three = call("volpaths", 4, sim_call(s, theta, {50, 3, 100, 3, 0}, scalar(1.0)));
    const Result other = call("volpaths", 4, sim_call(s, theta, {50, 3, 100, 4, 0}, scalar(1.0)));
    ASSERT_TRUE(five.ok() && three.ok() && other.ok()) << five.error;
    for (int k = 0; k < 4; ++k) {
        const Vec a = values(five, k), b = values(three, k);
        EXPECT_TRUE(same_bits(Vec(a.begin(), a.begin() + 150), b)) << "output " << k;
    }
    EXPECT_NE(values(three, 0), values(other, 0));

    Vec given(60);
    for (int i = 0; i < 60; ++i)
        given[i] = std::sin(0.7 * i);
    const Result g = call("volpaths", 4, sim_call(s, theta, {20, 2, 10, 3, 1}, scalar(1.0), given));
    ASSERT_TRUE(g.ok()) << g.error;
    const Vec z = values(g, 3);
    for (int j = 0; j < 2; ++j)
        for (int t = 0; t < 20; ++t)
            ASSERT_EQ(z[t + 20 * j], given[10 + t + 30 * j]);
    const Vec pool = {-1.5, 0.25, 2.0};
    const Result p = call("volpaths", 4, sim_call(s, theta, {300, 1, 0, 3, 2}, scalar(1.0), pool));
    ASSERT_TRUE(p.ok()) << p.error;
    int seen[3] = {0, 0, 0};
    for (double x : values(p, 3)) {
        const int i = x == pool[0] ? 0 : x == pool[1] ? 1 : x == pool[2] ? 2 : -1;
        ASSERT_GE(i, 0) << x;
        ++seen[i];
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(seen[i], 60) << "pool value " << i;
}

TEST(volpaths, Refusals)
{
    const EngineSetup s{eng::Garch, eng::StudentT, eng::Constant, 1, 0, 1};
    const Args valid = sim_call(s, {0.0, 0.05, 0.1, 0.85, 6.0}, {10, 2, 0, 1, 0}, scalar(1.0));
    ASSERT_TRUE(call("volpaths", 4, valid).ok());
    expect_count_errors("volpaths", valid,
                        {{4, 1, "Five to seven inputs required."}, {5, 6, "One to five outputs required."}});
    expect_refusals(
        "volpaths", 4, valid,
        {{1, {0.0, 0.05, 0.1, 0.85}, "Parameter vector must have 5 elements for this model."},
         {1, {0.0, 0.05, 0.1, 0.85, 2.0}, "The t distributions' nu must be above 2."},
         {1, {0.0, 0.05, NAN, 0.85, 6.0}, "Parameter vector must hold finite values only."},
         {2, {10, 2, 0, 1}, "Control vector must have 5 elements: T, N, burn, seed and source."},
         {2, {10, 0, 0, 1, 0}, "Control vector's T and N must be positive."},
         {2, {10, 2, 0, 1.5, 0}, "Control vector must hold integers from 0 to 2^53 - 1."},
         {2, {10, 2, 0, -1, 0}, "Control vector must hold integers from 0 to 2^53 - 1."},
         {2, {10, 2, 0, 1, 3}, "Control vector's source must be 0 (drawn), 1 (given) or 2 (resampled)."},
         {2, {65536, 8192, 0, 1, 0}, "Control vector asks for more than 2^28 values in a path or an output."},
         {2, {1, 65536, 100000, 1, 0}, "Control vector asks for more than 2^32 steps: N (burn + T)."},
         {3, {}, "Starting state must be a variance or a k x 3 matrix [y e h]."},
         {3, {-1.0}, "Starting state's variance must be positive and finite."},
         {3, {1.0, 2.0, 3.0}, "Starting state must be a variance or a k x 3 matrix [y e h] with k at least 1."}});
    // Given shocks of the wrong size, an empty pool.
    expect_error(call("volpaths", 4, sim_call(s, {0.0, 0.05, 0.1, 0.85, 6.0}, {10, 2, 0, 1, 1}, scalar(1.0), {1.0})),
                 "Shocks must be a (burn + T) x N matrix when given.");
    expect_error(call("volpaths", 4, sim_call(s, {0.0, 0.05, 0.1, 0.85, 6.0}, {10, 2, 0, 1, 2}, scalar(1.0))),
                 "Shocks must hold at least one value to resample.");
    expect_error(
        call("volpaths", 1, sim_call(s, {0.0, 0.05, 0.1, 0.85, 6.0}, {10, 2, 0, 1, 0}, make(1, 3, {0.0, 0.0, -1.0}))),
        "Starting state's variances must be positive.");
    // Storage beyond half of the machine's memory (outputs and scratch
    // 2^28 values each, and the host's copies) is refused with the amount.
    const Result huge =
        call("volpaths", 4, sim_call(s, {0.0, 0.05, 0.1, 0.85, 6.0}, {16384, 16384, 0, 1, 0}, scalar(1.0)));
    EXPECT_EQ(huge.error.rfind("The paths would need 17.2 GB, more than half of this machine's memory (", 0), 0u)
        << huge.error;
    // The host's interrupt stops a call; with the flag down it runs.
    mexhost::interrupt(true);
    const Result stopped = call("volpaths", 4, valid);
    mexhost::interrupt(false);
    expect_error(stopped, "Interrupted.");
    EXPECT_TRUE(call("volpaths", 4, valid).ok());
    // Any positive GED shape is served (the tiniest ones with infinite draws).
    const EngineSetup ged{eng::Garch, eng::Ged, eng::Constant, 1, 0, 1};
    expect_error(call("volpaths", 1, sim_call(ged, {0.0, 0.05, 0.1, 0.85, 0.0}, {10, 2, 0, 1, 0}, scalar(1.0))),
                 "The GED's nu must be positive.");
    for (double nu : {0.01, 1e-300})
        EXPECT_TRUE(call("volpaths", 4, sim_call(ged, {0.0, 0.05, 0.1, 0.85, nu}, {10, 2, 0, 1, 0}, scalar(1.0))).ok())
            << nu;
}
