// The values before the sample, on the variance scale: those given, or
// else the sample mean of the squared residuals at the current mean.
#ifndef VOLK_ENGINE_PRESAMPLE_H
#define VOLK_ENGINE_PRESAMPLE_H

#include "layout.h"

namespace eng {

// The squared residuals' value before the sample (news) and the
// variances' (variance).  R is any number type constructible from a
// double: the likelihood's, or one carrying derivatives in mu.
template <class R>
struct Backcast {
    R news, variance;
};

// mean_square: the sample mean of the squared residuals.  One value given
// serves both; a second sets the variances apart.
template <class R>
Backcast<R> backcast(const Model &model, const R &mean_square)
{
    const R news = model.presamples > 0 ? R(model.presample[0]) : mean_square;
    const R variance = model.presamples > 1 ? R(model.presample[1]) : news;
    return {news, variance};
}

}  // namespace eng

#endif
