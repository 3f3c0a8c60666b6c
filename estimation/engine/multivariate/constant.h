// The constant conditional correlation: R = L L', with L the rows of a
// unit lower-triangular matrix C (C_ii = 1, below the diagonal the
// parameters, packed column by column) each scaled to unit length.  Every
// parameter vector gives a valid correlation matrix and every correlation
// matrix has one: c_ij = F_ij / F_ii from its Cholesky factor F.  L is
// then R's Cholesky factor itself.
#ifndef VOLK_ENGINE_MULTIVARIATE_CONSTANT_H
#define VOLK_ENGINE_MULTIVARIATE_CONSTANT_H

#include <algorithm>
#include <vector>

#include "linalg.h"
#include "model.h"

namespace mv {

struct ConstantCorrelation {
    static constexpr bool dynamic = false;  // one factor for every observation
    static void bounds(const Model &md, double *lower, double *upper)
    {
        for (int i = 0; i < md.n_corr(); ++i) {
            lower[i] = -1e3;
            upper[i] = 1e3;
        }
    }
    // No constraint beyond the bounds.
    static int linear_rows(const Model &) { return 0; }
    static void linear_row(const Model &, int, double *, double &) {}
    // No flat ridge to climb off (see the dynamic correlation's).
    static int ridge_points(const Model &, const double *) { return 0; }
    static void ridge_point(const Model &, int, double *) {}

    template <class R, class U = R>
    struct Run {
        int K;
        std::vector<R> L, Rt;  // Rt = L L', its lower triangle (row-major), made at step(0)
        Run(const Model &md, const R *c, const U *, int)
                : K(md.K), L(static_cast<size_t>(md.K) * md.K, R(0.0)), Rt(L.size(), R(0.0))
        {
            int p = 0;
            std::vector<R> C(L.size(), R(0.0));
            for (int j = 0; j < K; ++j) {
                C[j * K + j] = R(1.0);
                for (int i = j + 1; i < K; ++i)
                    C[i * K + j] = c[p++];
            }
            for (int i = 0; i < K; ++i) {
                R s(0.0);
                for (int j = 0; j <= i; ++j)
                    s += C[i * K + j] * C[i * K + j];
                const R norm = sqrt(s);
                for (int j = 0; j <= i; ++j)
                    L[i * K + j] = C[i * K + j] / norm;
            }
        }
        // The factor of observation t's correlation (always the same), and
        // the step past it.
        const R *factor(int) const { return L.data(); }
        // Observation t's correlation (always the same), its lower triangle.
        const R *step(int t)
        {
            for (int i = 0; t == 0 && i < K; ++i) {
                for (int j = 0; j < i; ++j)
                    Rt[i * K + j] = dot(L.data() + i * K, L.data() + j * K, j + 1);
                Rt[i * K + i] = R(1.0);
            }
            return Rt.data();
        }
        bool ok() const { return true; }
        void last(int, double *) const {}  // no state beyond R
        void next(int, const R *) {}
        void correlation(double *out) const { product(L.data(), K, out); }
    };

    // R does not move with the residuals: no row of it moves with a
    // series' (the dynamic correlation's tangent has this form).
    struct Tangent {
        Tangent(const Model &, const double *, const double *, int, int) {}
        template <class Run>
        void step(const Run &run, int, const double *, double *dR) const
        {
            std::fill(dR, dR + run.K, 0.0);
        }
    };

    // R = L L' into out (K x K, doubles).
    template <class R>
    static void product(const R *L, int K, double *out)
    {
        for (int i = 0; i < K; ++i)
            for (int j = 0; j < K; ++j) {
                double s = 0.0;
                for (int k = 0; k <= (i < j ? i : j); ++k)
                    s += value(L[i * K + k]) * value(L[j * K + k]);
                out[i + j * K] = i == j ? 1.0 : s;
            }
    }
};

}  // namespace mv

#endif
