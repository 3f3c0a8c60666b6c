// Written by scripts/gen_codes.sh from codes.txt: edit the table, not this file.
#ifndef VOLK_ENGINE_CODES_H
#define VOLK_ENGINE_CODES_H

namespace eng {

enum Variance { Garch = 1, Gjr = 2, Tarch = 3, Egarch = 4, Aparch = 5, Garchm = 6, Nagarch = 7, Cgarch = 8, Igarch = 9, Figarch = 10 };
enum Distribution { Normal = 0, StudentT = 1, Ged = 2, SkewT = 3, SkewNormal = 4, SkewStd = 5, SkewGed = 6, JohnsonSu = 7, Nig = 8, GhSkewT = 9 };
enum Mean { Zero = 0, Constant = 1, Arma = 2 };
enum Status { Converged = 0, IterationLimit = 1, OptimiserFailed = 2, NotConcave = 3, StoppedShort = 4, Evaluated = 5, Infeasible = 6, OutsideSpace = 7, FixedOutside = 8, Refused = 9 };

// volengine's model setup (its second input): 0-based positions, and the count.
namespace setup {
enum Entry { variance = 0, dist = 1, mean = 2, P = 3, O = 4, Q = 5, maxeval = 6, optimise = 7, stationary = 8, delta = 9, AR = 10, MA = 11, count = 12 };
}
// volengine's info (its second output): 0-based positions, and the count.
namespace info {
enum Entry { loglik = 0, evaluations = 1, newton_steps = 2, status = 3, decrement = 4, binding = 5, held = 6, persistence = 7, unconditional = 8, on_bounds = 9, persistence_binds = 10, count = 11 };
}

// Each variance model: its name, label, whether it has asymmetric terms
// (order O), the name of its own parameter ("": none), the number
// of presample values it uses and of the equalities its parameters keep.
struct VarianceCode {
    Variance code;
    const char *name, *label;
    bool asymmetric;
    const char *own;
    int presamples, equalities;
};
inline constexpr VarianceCode kVarianceCodes[] = {
    {Garch, "garch", "GARCH", false, "", 2, 0},
    {Gjr, "gjr", "GJR", true, "", 3, 0},
    {Tarch, "tarch", "TARCH", true, "", 3, 0},
    {Egarch, "egarch", "EGARCH", true, "", 1, 0},
    {Aparch, "aparch", "APARCH", true, "delta", 3, 0},
    {Garchm, "garch-m", "GARCH-M", false, "lambda", 1, 0},
    {Nagarch, "nagarch", "NAGARCH", false, "theta", 2, 0},
    {Cgarch, "cgarch", "CGARCH", false, "rho,phi", 2, 0},
    {Igarch, "igarch", "IGARCH", false, "", 2, 1},
    {Figarch, "figarch", "FIGARCH", false, "d", 1, 0},
};

// Each distribution: its name, label, number of shape parameters, and
// the symmetric distribution it skews ("": none).
struct DistributionCode {
    Distribution code;
    const char *name, *label;
    int shapes;
    const char *skews;
};
inline constexpr DistributionCode kDistributionCodes[] = {
    {Normal, "normal", "normal", 0, ""},
    {StudentT, "t", "Student's t", 1, ""},
    {Ged, "ged", "generalised error", 1, ""},
    {SkewT, "skewt", "Hansen's skewed t", 2, "t"},
    {SkewNormal, "snorm", "skewed normal (halves' scale ratio xi)", 1, "normal"},
    {SkewStd, "sstd", "skewed t (halves' scale ratio xi)", 2, "t"},
    {SkewGed, "sged", "skewed GED (halves' scale ratio xi)", 2, "ged"},
    {JohnsonSu, "jsu", "Johnson's SU", 2, ""},
    {Nig, "snig", "normal inverse Gaussian", 2, ""},
    {GhSkewT, "ghst", "generalised hyperbolic skewed t", 2, ""},
};

#define VOLK_VARIANCE_MODELS(X) X(Garch) X(Gjr) X(Tarch) X(Egarch) X(Aparch) X(Garchm) X(Nagarch) X(Cgarch) X(Igarch) X(Figarch)
#define VOLK_DISTRIBUTIONS(X) X(Normal) X(StudentT) X(Ged) X(SkewT) X(SkewNormal) X(SkewStd) X(SkewGed) X(JohnsonSu) X(Nig) X(GhSkewT)

}  // namespace eng

#endif
