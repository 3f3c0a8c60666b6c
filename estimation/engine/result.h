// What a fit is asked (its options) and what it gives back.
#ifndef VOLK_ENGINE_RESULT_H
#define VOLK_ENGINE_RESULT_H

#include <Eigen/Dense>
#include <limits>
#include <vector>

#include "codes.h"

namespace eng {

struct Options {
    int max_evaluations = 10000;  // gradient evaluations of the whole search
    bool optimise = true;
    double decrement_tolerance = 1e-10;  // on the Newton decrement, in log-likelihood units
    bool scores = false;                 // each observation's score at the end
};

struct Result {
    std::vector<double> theta;
    double loglik = std::numeric_limits<double>::quiet_NaN();
    int evaluations = 0;  // likelihood evaluations with gradient
    int newton_steps = 0;
    Status status = OptimiserFailed;
    double decrement = std::numeric_limits<double>::quiet_NaN();
    int active = 0;  // constraints binding at the end (not counting parameters held)
    int held = -1;   // a parameter held on a cusp, which has no variance
    // Parameters on one of their bounds, and those and a held one: no
    // variances there.
    std::vector<int> on_bounds, fixed;
    bool persistence_binds = false;
    // The persistence at the estimates (the news terms weighted by the
    // errors' moments) and the unconditional variance (NaN where the model
    // has none in closed form).
    double persistence = std::numeric_limits<double>::quiet_NaN();
    double unconditional = std::numeric_limits<double>::quiet_NaN();
    Eigen::MatrixXd vcov, vcov_robust;
    std::vector<double> h, z;  // T entries each
    Eigen::MatrixXd scores;    // each observation's score, when asked for
};

}  // namespace eng

#endif
