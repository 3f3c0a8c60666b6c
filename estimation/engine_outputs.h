// The estimation gateways' outputs: an Eigen matrix, or a vector as a
// matrix of given shape, copied into a new output.
#ifndef VOLK_ENGINE_OUTPUTS_H
#define VOLK_ENGINE_OUTPUTS_H

#include <Eigen/Dense>
#include <cstring>
#include <vector>

#include "gateway.h"

namespace {

inline void put(mxArray **slot, const Eigen::MatrixXd &M)
{
    double *out = gw::create(slot, static_cast<int>(M.rows()), static_cast<int>(M.cols()));
    for (Eigen::Index j = 0; j < M.cols(); ++j)
        for (Eigen::Index i = 0; i < M.rows(); ++i)
            out[i + j * M.rows()] = M(i, j);
}

// v as rows x cols (a column by default).
inline void put(mxArray **slot, const std::vector<double> &v, int rows = -1, int cols = 1)
{
    double *out = gw::create(slot, rows < 0 ? static_cast<int>(v.size()) : rows, cols);
    if (!v.empty())
        std::memcpy(out, v.data(), sizeof(double) * v.size());
}

}  // namespace

#endif
