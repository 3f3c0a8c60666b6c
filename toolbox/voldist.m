function [v, q] = voldist(what, dist, shape, x)
% VOLDIST  Density, distribution function and quantiles of VOLFIT's errors.
%
%   f = voldist('pdf', dist, shape, z)
%   p = voldist('cdf', dist, shape, z)
%   z = voldist('quantile', dist, shape, p)
%   s = voldist('es', dist, shape, p)
%   [s, z] = voldist('es', dist, shape, p)
%
%   The standardised error distributions of VOLFIT (zero mean, unit
%   variance): dist is 'normal' (shape []), 't' (Student's t, shape nu > 2),
%   'ged' (generalised error, shape nu > 0: 2 is the normal, below 2
%   heavier tails), 'skewt' (Hansen's skewed t, shape [nu, skew],
%   -1 < skew < 1), or 'snorm' (shape xi), 'sstd' and 'sged' (shape
%   [nu, xi]): the normal, t and GED skewed by xi > 0, the ratio of the
%   right half's scale to the left's (1 symmetric), fGarch's
%   distributions of those names (the family of 'skewt', with
%   skew = (xi^2 - 1) / (xi^2 + 1)); or 'jsu' (Johnson's SU, shape
%   [skew, tail], its gamma and delta: tail > 0, small for heavy tails;
%   skew above 0 a longer left tail), in closed form; or 'snig' (the
%   normal inverse Gaussian, fGarch's snig, shape [zeta, skew], skew its
%   rho: zeta > 0, small for heavy tails, -1 < skew < 1, above 0 a longer
%   right tail; in the usual parametrisation alpha = sqrt(zeta) / (1 - skew^2),
%   beta = skew alpha, delta = zeta / sqrt(alpha^2 - beta^2),
%   mu = -beta delta^2 / zeta); or 'ghst' (the generalised hyperbolic
%   skewed t, shape [nu, skew]: nu > 4, skew any real, 0 Student's t,
%   below 0 a heavy left tail falling as |z|^(-nu/2 - 1) and a right one
%   falling exponentially; z = mu + beta W + sqrt(W) n for W inverse
%   gamma with shape nu / 2 and scale delta^2 / 2, skew = beta delta,
%   delta^2 = (nu - 2)^2 (nu - 4) / ((nu - 2) (nu - 4) + 2 skew^2),
%   mu = -skew delta / (nu - 2)).  These two have their distribution
%   function and shortfall by Gauss-Legendre quadrature in logarithms and
%   their quantile by Newton's steps on them.  x may be an array; the result has its
%   size.
%   'es' gives the expected shortfall at level p, E[z | z < quantile(p)]
%   (and, as a second output, the quantile it is taken at), in closed form (the t's and the GED's partial moments by the
%   incomplete beta and gamma functions).  The tails are worked in
%   logarithms: cdf, quantile and es hold to about 1e-12 relative (against
%   40-digit arithmetic) down to probabilities of 1e-300, and the
%   densities for any nu.
%
%   Example
%     fit = volfit(0.5 * randn(1000, 1), 'garch', 'Dist', 't');
%     voldist('quantile', 't', fit.params(end), [0.01 0.99])
%
%   See also VOLFIT, VOLPLOT, VOLDIAG.

if nargin ~= 4 || ~ischar(what) || ~ischar(dist)
  error('vol:voldist:usage', 'voldist: call voldist(what, dist, shape, x).');
end
if ~isnumeric(x) || ~isreal(x)
  error('vol:voldist:usage', 'voldist: x must be real numbers.');
end
x = double(x);
codes = volcodes();
d = find(strcmpi(dist, codes.dists));
if isempty(d)
  error('vol:voldist:dist', 'voldist: unknown distribution ''%s'': the distributions are %s.', dist, names_list(codes.dists, 'and'));
end
nshape = numel(codes.shapes{d});
if ~isnumeric(shape) || numel(shape) ~= nshape || any(~isfinite(shape(:)))
  error('vol:voldist:shape', 'voldist: the %s distribution takes %d shape parameter(s).', dist, nshape);
end
shape = double(shape(:));
q = [];
switch lower(what)
  case 'pdf'
    v = pdf(lower(dist), shape, x);
  case 'cdf'
    v = cdf(lower(dist), shape, x);
  case 'quantile'
    if any(~(x(:) > 0 & x(:) < 1))
      error('vol:voldist:usage', 'voldist: probabilities must lie strictly between 0 and 1.');
    end
    v = quantile(lower(dist), shape, x);
  case 'es'
    if any(~(x(:) > 0 & x(:) < 1))
      error('vol:voldist:usage', 'voldist: probabilities must lie strictly between 0 and 1.');
    end
    q = quantile(lower(dist), shape, x);
    v = partial(lower(dist), shape, q) ./ x;
  otherwise
    error('vol:voldist:usage', 'voldist: what is ''pdf'', ''cdf'', ''quantile'' or ''es''.');
end
end

function f = pdf(dist, shape, z)
switch dist
  case {'normal', 't', 'ged'}
    f = exp(log_pdf(dist, shape, z));
  case 'jsu'
    [w, o, m, s] = johnson(shape);
    u = s * z + m;
    f = s / w ./ sqrt(1 + u .^ 2) .* exp(-0.5 * ((asinh(u) - o) / w) .^ 2) / sqrt(2 * pi);
  case {'snig', 'ghst'}
    d = numeric_of(dist, shape);
    f = exp(d.logpdf(z));
  otherwise
    [base, w, skew, a, b] = stretch(dist, shape);
    s = 1 + skew * sign(z + a / b);
    f = b * pdf(base, w, (b * z + a) ./ s);
end
end

% The log-density of a symmetric distribution.
function l = log_pdf(dist, shape, z)
switch dist
  case 'normal'
    l = -0.5 * z .^ 2 - 0.5 * log(2 * pi);
  case 't'
    nu = shape(1);
    l = t_constant(nu) - 0.5 * log((nu - 2) / nu) - (nu + 1) / 2 * log1p_square(z / sqrt(nu - 2));
  case 'ged'
    nu = shape(1);
    lambda = ged_lambda(nu);
    l = log(nu) - log(lambda) - (1 + 1 / nu) * log(2) - gammaln(1 / nu) - 0.5 * abs(z / lambda) .^ nu;
end
end

% d log f / dz of a symmetric distribution (the t's written so that z^2
% does not overflow).
function g = log_pdf_slope(dist, shape, z)
switch dist
  case 'normal'
    g = -z;
  case 't'
    nu = shape(1);
    g = -(nu + 1) ./ (z + (nu - 2) ./ z);
  case 'ged'
    nu = shape(1);
    lambda = ged_lambda(nu);
    g = -0.5 * nu / lambda * sign(z) .* abs(z / lambda) .^ (nu - 1);
end
end

% log(1 + x^2), also where x^2 overflows.
function l = log1p_square(x)
l = log1p(x .^ 2);
big = abs(x) > 1e100;
l(big) = 2 * log(abs(x(big))) + log1p(x(big) .^ -2);
end

% log of Student's t_nu density's constant, Gamma((nu + 1) / 2) /
% (sqrt(pi nu) Gamma(nu / 2)).
function c = t_constant(nu)
c = gammaln((nu + 1) / 2) - gammaln(nu / 2) - 0.5 * log(pi * nu);
end

% log F(z) of a symmetric distribution at z <= 0, in logarithms all the
% way (so that the far tail neither cancels nor underflows before the
% double range ends):
%   the normal's by the scaled complementary error function;
%   the t's by the incomplete beta function, and where its argument
%   x = nu / (nu + t^2) is small by the series
%   I_x(a, 1/2) = x^a / (a B(a, 1/2)) sum_n (1/2)_n / Gamma(n + 1) a / (a + n) x^n;
%   the GED's by the upper incomplete gamma function.
function l = lower_log(dist, shape, z)
switch dist
  case 'normal'
    x = -z / sqrt(2);
    l = log(0.5 * erfcx(x)) - x .^ 2;
  case 't'
    nu = shape(1);
    t = z * sqrt(nu / (nu - 2));
    a = nu / 2;
    x = nu ./ (nu + t .^ 2);
    far = abs(t) > 1e100;
    x(far) = nu ./ t(far) .^ 2;
    l = log(0.5 * betainc(x, a, 0.5));
    small = x < 0.05;
    if any(small(:))
      xs = x(small);
      term = ones(size(xs));
      sum_ = ones(size(xs));
      for n = 1:60
        term = term .* (n - 0.5) / n .* xs;
        sum_ = sum_ + term * a / (a + n);
      end
      l(small) = a * log(xs) - log(a) - (gammaln(a) + gammaln(0.5) - gammaln(a + 0.5)) + log(sum_) - log(2);
    end
  case 'ged'
    nu = shape(1);
    a = 1 / nu;
    x = 0.5 * abs(z / ged_lambda(nu)) .^ nu;
    l = log(0.5 * gammainc(x, a, 'upper'));
    % Where Q(a, x) leaves the doubles' range (x beyond about 700), its
    % asymptotic series in logarithms: Q = x^(a-1) e^-x / Gamma(a) (1 +
    % (a-1)/x + (a-1)(a-2)/x^2 + ...), its terms below 1e-17 of the first
    % by the twentieth there.
    far = ~(l > -600);
    if any(far(:))
      xf = x(far);
      term = ones(size(xf));
      sum_ = term;
      for k = 1:20
        term = term .* (a - k) ./ xf;
        sum_ = sum_ + term;
      end
      l(far) = log(0.5) + (a - 1) * log(xf) - xf - gammaln(a) + log(sum_);
    end
end
end

function p = cdf(dist, shape, z)
switch dist
  case {'normal', 't', 'ged'}
    tail = exp(lower_log(dist, shape, -abs(z)));
    p = tail;
    p(z > 0) = 1 - tail(z > 0);
  case 'jsu'
    [w, o, m, s] = johnson(shape);
    p = 0.5 * erfc(-(asinh(s * z + m) - o) / w / sqrt(2));
  case {'snig', 'ghst'}
    % Right of the mode one less the upper tail, to its own precision.
    d = numeric_of(dist, shape);
    up = z > d.mode;
    p = zeros(size(z));
    p(~up) = exp(below(d, z(~up), 0));
    p(up) = -expm1(below(d.flip(), -z(up), 0));
  otherwise
    % Below -a / b, (1 - skew) times the symmetric distribution function F
    % at (b z + a) / (1 - skew); above, (1 - skew) / 2 + (1 + skew) (F - 1/2).
    [base, w, skew, a, b] = stretch(dist, shape);
    low = z < -a / b;
    p = zeros(size(z));
    p(low) = (1 - skew) * cdf(base, w, (b * z(low) + a) / (1 - skew));
    p(~low) = (1 - skew) / 2 + (1 + skew) * (cdf(base, w, (b * z(~low) + a) / (1 + skew)) - 0.5);
end
end

function z = quantile(dist, shape, p)
switch dist
  case {'normal', 't', 'ged'}
    q = min(p, 1 - p);
    z = lower_quantile(dist, shape, q);
    z(p > 0.5) = -z(p > 0.5);
  case 'jsu'
    [w, o, m, s] = johnson(shape);
    z = (sinh(w * -sqrt(2) * erfcinv(2 * p) + o) - m) / s;
  case {'snig', 'ghst'}
    d = numeric_of(dist, shape);
    up = p > exp(below(d, d.mode, 0));
    z = zeros(size(p));
    z(~up) = numeric_lower_quantile(d, p(~up));
    z(up) = -numeric_lower_quantile(d.flip(), 1 - p(up));
  otherwise
    [base, w, skew, a, b] = stretch(dist, shape);
    low = p < (1 - skew) / 2;
    z = zeros(size(p));
    z(low) = ((1 - skew) * quantile(base, w, p(low) / (1 - skew)) - a) / b;
    z(~low) = ((1 + skew) * quantile(base, w, 0.5 + (p(~low) - (1 - skew) / 2) / (1 + skew)) - a) / b;
end
end

% A symmetric distribution's quantile at q <= 1/2: Newton's steps on
% log F in u = log(-z), where a tail's log F is nearly straight (a
% power tail exactly so), from a start near the answer: the normal's by
% the inverse error function; the t's the farther of the normal
% quantile's Cornish-Fisher correction and the power tail's asymptote;
% the GED's by the inverse incomplete gamma function, or where that
% gives up, the exponential tail's asymptote.  Until a step below 1e-14
% (the next one's error its square).  (The inverse incomplete beta
% function is slower, and wrong in the far tails of a large nu.)
function z = lower_quantile(dist, shape, q)
x = -sqrt(2) * erfcinv(2 * q);
switch dist
  case 'normal'
    z = x;
  case 't'
    nu = shape(1);
    % The expansion of the t's quantile in 1 / nu about the normal's, to
    % the fourth power.
    t = x + (x .^ 3 + x) / (4 * nu) + (5 * x .^ 5 + 16 * x .^ 3 + 3 * x) / (96 * nu ^ 2) + ...
        (3 * x .^ 7 + 19 * x .^ 5 + 17 * x .^ 3 - 15 * x) / (384 * nu ^ 3) + ...
        (79 * x .^ 9 + 776 * x .^ 7 + 1482 * x .^ 5 - 1920 * x .^ 3 - 945 * x) / (92160 * nu ^ 4);
    % F(t) ~ c nu^((nu - 1) / 2) |t|^-nu far out; the start the nearer
    % of the two in log F (both in one evaluation).
    far = -exp((t_constant(nu) + (nu - 1) / 2 * log(nu) - log(q)) / nu);
    z = [min(t(:), -eps); min(far(:), -eps)] * sqrt((nu - 2) / nu);
    both = reshape(lower_log(dist, shape, z), [], 2);
    z = reshape(z, [], 2);
    nearer = 1 + (abs(both(:, 2) - log(q(:))) < abs(both(:, 1) - log(q(:))));
    pick = sub2ind(size(z), (1:numel(q))', nearer);
    z = reshape(z(pick), size(q));
    F = reshape(both(pick), size(q));
  case 'ged'
    nu = shape(1);
    g = gammaincinv(2 * q, 1 / nu, 'upper');
    far = -log(2 * q) + (1 / nu - 1) * log(max(-log(2 * q), 1)) - gammaln(1 / nu);
    g(~(g > 0 & isfinite(g))) = far(~(g > 0 & isfinite(g)));
    z = -ged_lambda(nu) * (2 * max(g, eps)) .^ (1 / nu);
end
if ~strcmp(dist, 't')
  F = lower_log(dist, shape, z);
end
u = log(-z);
target = log(q);
done = q >= 0.5;
% Steps on log F in u = log(-z) that take its curvature too, so that the
% error falls as its cube: g = log F - log q, g' = r z with r = f / F,
% g'' / g' = z (f' / f - r) + 1, the step (g / g') / (1 - g g'' / (2 g'^2));
% the plain Newton step where that correction is large.  Done after a
% step of at most 1e-6 of the first kind (what it leaves is of the order
% of its cube), or of 1e-8 of the second (its square).
for it = 1:60
  r = exp(log_pdf(dist, shape, z) - F);
  newton = (F - target) ./ (r .* z);
  curve = 0.5 * newton .* (z .* (log_pdf_slope(dist, shape, z) - r) + 1);
  step = newton ./ (1 - curve);
  plain = ~(abs(curve) < 0.5) | ~isfinite(step);
  step(plain) = newton(plain);
  step(done | ~isfinite(step)) = 0;
  u = u - step;
  done = done | abs(step) <= 1e-6 & ~plain | abs(step) <= 1e-8;
  if all(done(:))
    break
  end
  z = -exp(u);
  F = lower_log(dist, shape, z);
end
z = -exp(u);
z(q >= 0.5) = 0;
end

% E[z; z < q], the partial first moment below q.  The symmetric
% distributions by their upper tails, -int_|q|^Inf x f(x) dx: the normal's
% -phi(q); the t's -s (nu + t^2) / (nu - 1) f_nu(t), t = |q| / s,
% s = sqrt((nu - 2) / nu), in logarithms; the GED's -K Q(2 / nu,
% |q / lambda|^nu / 2), K = lambda 2^(1/nu - 1) Gamma(2/nu) / Gamma(1/nu),
% Q the regularised upper incomplete gamma function.  A skewed
% distribution by its two sides, each a scaled |w| of its symmetric
% distribution.
function m = partial(dist, shape, q)
switch dist
  case 'normal'
    m = -exp(-0.5 * q .^ 2) / sqrt(2 * pi);
  case 't'
    m = -tail_moment(shape(1), abs(q));
  case 'ged'
    nu = shape(1);
    lambda = ged_lambda(nu);
    K = lambda * 2 ^ (1 / nu - 1) * exp(gammaln(2 / nu) - gammaln(1 / nu));
    m = -K * gammainc(0.5 * abs(q / lambda) .^ nu, 2 / nu, 'upper');
  case 'jsu'
    % z = (sinh(w n + o) - m) / s below q, n below c: E[e^(+-w n); n < c]
    % = e^(w^2 / 2) Phi(c -+ w).
    [w, o, m, s] = johnson(shape);
    c = (asinh(s * q + m) - o) / w;
    Phi = @(x) 0.5 * erfc(-x / sqrt(2));
    m = (0.5 * (exp(o + w ^ 2 / 2) * Phi(c - w) - exp(-o + w ^ 2 / 2) * Phi(c + w)) - m * Phi(c)) / s;
  case {'snig', 'ghst'}
    % Right of the mode, E z = 0 less the part above q: the reflected
    % distribution's below -q.
    d = numeric_of(dist, shape);
    m = zeros(size(q));
    up = q > d.mode;
    m(~up) = below(d, q(~up), 1);
    m(up) = below(d.flip(), -q(up), 1);
  otherwise
    % z = (x - a) / b, x = -(1 - skew) |w| with probability (1 - skew) / 2,
    % else (1 + skew) |w|.  Below the mode's side only the left part
    % counts; above it, E z = 0 less the right part above q.
    [base, w, skew, a, b] = stretch(dist, shape);
    x = b * q + a;
    m = zeros(size(q));
    left = x < 0;
    c = -x(left) / (1 - skew);
    m(left) = (1 - skew) / 2 / b * (-(1 - skew) * 2 * upper(base, w, c) - a * 2 * cdf(base, w, -c));
    c = x(~left) / (1 + skew);
    m(~left) = -(1 + skew) / 2 / b * ((1 + skew) * 2 * upper(base, w, c) - a * 2 * cdf(base, w, -c));
end
end

% int_c^Inf x f(x) dx of a symmetric distribution, c >= 0.
function m = upper(dist, shape, c)
m = -partial(dist, shape, -c);
end

% int_c^Inf x f(x) dx for the unit-variance t, c >= 0: s (nu + t^2) /
% (nu - 1) f_nu(t) at t = c / s, in logarithms (nu + t^2 and f_nu(t)
% overflow and underflow far out where their product does not).
function m = tail_moment(nu, c)
s = sqrt((nu - 2) / nu);
L = log1p_square(c / (s * sqrt(nu)));  % log(1 + t^2 / nu)
m = exp(log(s) + log(nu) - log(nu - 1) + t_constant(nu) - (nu - 1) / 2 * L);
end

% GED's lambda: lambda^2 = 2^(-2/nu) Gamma(1/nu) / Gamma(3/nu).
function lambda = ged_lambda(nu)
lambda = sqrt(2 ^ (-2 / nu) * exp(gammaln(1 / nu) - gammaln(3 / nu)));
end

% Johnson's SU with shape [skew, tail]: z = (sinh(w n + o) - m) / s for a
% standard normal n, w = 1 / tail, o = -skew / tail, m and s^2 the mean and
% variance of sinh(w n + o).
function [w, o, m, s] = johnson(shape)
if ~(shape(2) > 0)
  error('vol:voldist:shape', 'voldist: Johnson''s SU''s tail must be above 0.');
end
w = 1 / shape(2);
o = -shape(1) / shape(2);
m = exp(w ^ 2 / 2) * sinh(o);
s = sqrt((exp(w ^ 2) - 1) * (exp(w ^ 2) * cosh(2 * o) + 1) / 2);
end

% The normal inverse Gaussian with shape [zeta, skew] in the usual
% parametrisation, alpha, beta, delta, mu (delta gamma = zeta), and its
% mode.
function n = nig(shape)
if ~(shape(1) > 0)
  error('vol:voldist:shape', 'voldist: the normal inverse Gaussian''s zeta must be above 0.');
end
if ~(abs(shape(2)) < 1)
  error('vol:voldist:shape', 'voldist: the normal inverse Gaussian''s skew must lie between -1 and 1.');
end
n.zeta = shape(1);
n.al = sqrt(shape(1)) / (1 - shape(2) ^ 2);
n.be = shape(2) * n.al;
ga = sqrt(shape(1)) / sqrt(1 - shape(2) ^ 2);
n.de = shape(1) / ga;
n.mu = -n.be * n.de / ga;
n.mode = nig_mode(n);
end

% The distribution of -z: beta, mu and the mode of the other sign.
function r = nig_reflected(n)
r = n;
r.be = -n.be;
r.mu = -n.mu;
r.mode = -n.mode;
end

% log f(z) = log(alpha delta / (pi r)) + log K1(alpha r) + zeta + beta x,
% x = z - mu, r = sqrt(delta^2 + x^2), through the scaled Bessel function.
function l = nig_log_pdf(n, z)
x = z - n.mu;
r = hypot(n.de, x);
l = log(n.al * n.de / pi) + n.zeta + log(besselk(1, n.al * r, 1)) - n.al * r - log(r) + n.be * x;
end

% d log f / dz = beta - x / r (alpha K0(alpha r) / K1(alpha r) + 2 / r).
function g = nig_slope(n, z)
x = z - n.mu;
r = hypot(n.de, x);
g = n.be - x ./ r .* (n.al * besselk(0, n.al * r, 1) ./ besselk(1, n.al * r, 1) + 2 ./ r);
end

% The mode, where the slope (falling from beta + alpha to beta - alpha)
% is 0, to a millionth of the bracket that has it: on beta's side of mu
% (mu itself for beta = 0), narrowed on grids of 33 points four times.  It
% only splits the line between the tails' quadratures: any point near it
% does.
function m = nig_mode(n)
m = n.mu;
if n.be == 0
  return
end
side = sign(n.be);
step = side * max(n.de, 1);
lo = n.mu;
hi = n.mu + step;
while sign(nig_slope(n, hi)) == side
  lo = hi;
  step = 2 * step;
  hi = n.mu + step;
end
for pass = 1:4
  x = linspace(lo, hi, 33);
  k = find(sign(nig_slope(n, x)) == side, 1, 'last');
  lo = x(k);
  hi = x(k + 1);
end
m = 0.5 * (lo + hi);
end

% The distributions whose distribution function is a quadrature, as the
% functions below take them: the log-density, the mode, the distribution
% of -z (flip) and the quadrature's nodes and weights for points q
% (nodes: int_0^Inf g(s) ds = sum W g(S), one column per point).
function d = numeric_of(dist, shape)
switch dist
  case 'snig'
    d = nig_numeric(nig(shape));
  case 'ghst'
    d = ghst_numeric(ghst(shape));
end
end

function d = nig_numeric(n)
d.logpdf = @(z) nig_log_pdf(n, z);
d.mode = n.mode;
d.flip = @() nig_numeric(nig_reflected(n));
d.nodes = @(q) nig_nodes(n, q);
end

% The normal inverse Gaussian's log-density is concave: left of the mode
% f(q - s) / f(q) falls at least as fast as exp(-s f'(q) / f(q)), within
% the core over a few standard deviations (1), and far out as
% exp(-(alpha + beta) s).  Gauss-Legendre rules of 24 points on the panels
% [0, c / 256], [c / 256, c / 64], ... up to 256 c and 64 at least,
% c = 1 / (alpha + beta), beyond which it is below exp(-64) of f(q).
function [S, W] = nig_nodes(nd, q)
c = 1 / (nd.al + nd.be);
[s, ws] = panel_nodes([0, c * 4 .^ (-4:max(4, ceil(log(64 / c) / log(4))))]);
S = repmat(s, 1, numel(q));
W = repmat(ws, 1, numel(q));
end

% Gauss-Legendre rules of 24 points on the panels between the edges.
function [s, ws] = panel_nodes(edges)
n = 24;
b = (1:n - 1) ./ sqrt(4 * (1:n - 1) .^ 2 - 1);
[V, D] = eig(diag(b, 1) + diag(b, -1));
x = diag(D);
w = 2 * V(1, :)' .^ 2;
s = zeros(n * (numel(edges) - 1), 1);
ws = s;
for j = 1:numel(edges) - 1
  half = (edges(j + 1) - edges(j)) / 2;
  s((j - 1) * n + (1:n)) = edges(j) + half * (1 + x);
  ws((j - 1) * n + (1:n)) = half * w;
end
end

% At q left of the mode, int_-Inf^q z^k f(z) dz: for k = 0 its log, for
% k = 1 itself, in s = q - z, the integrand f(q - s) / f(q) on the
% distribution's nodes, f(q) put back in logarithms (far in a power tail
% it underflows where the integral does not).  By blocks of points, for
% the memory.
function v = below(d, q, k)
v = zeros(size(q));
block = 2000;
for first = 1:block:numel(q)
  at = first:min(first + block - 1, numel(q));
  qs = reshape(q(at), 1, []);
  [S, W] = d.nodes(qs);
  lq = d.logpdf(qs);
  Z = repmat(qs, size(S, 1), 1) - S;
  E = exp(d.logpdf(Z) - repmat(lq, size(S, 1), 1)) .* W;
  if k == 0
    v(at) = lq + log(sum(E, 1));
  else
    m = sum(Z .* E, 1);
    v(at) = sign(m) .* exp(lq + log(abs(m)));
  end
end
end

% The quantile at p <= F(mode): Newton's steps on G(u) = log F(mode -
% e^u), which falls from log F(mode) to -Inf (nearly straight in a power
% tail, convex in an exponential one), each at most 2 + |u| long (so
% that a first step does not leap into a far tail, where log F's
% differences are lost to its size), kept inside a bracket of the root (a
% step that leaves it halves the bracket instead), until one below
% 1e-14.
function z = numeric_lower_quantile(d, p)
target = log(p);
u = zeros(size(p));
lo = repmat(-60, size(p));
hi = repmat(log(realmax), size(p));
done = false(size(p));
for it = 1:200
  z = d.mode - exp(u);
  F = below(d, z, 0);
  left = F > target;  % the root lies beyond u
  lo(left) = u(left);
  hi(~left) = u(~left);
  step = (F - target) ./ (-exp(d.logpdf(z) - F + u));
  reach = 2 + abs(u);
  next = u - max(min(step, reach), -reach);
  out = ~(next > lo & next < hi);
  next(out) = 0.5 * (lo(out) + hi(out));
  next(done) = u(done);
  done = done | abs(next - u) <= max(1e-14, 4 * eps(u)) | hi - lo <= max(1e-14, 4 * eps(u));
  u = next;
  if all(done(:))
    break
  end
end
z = d.mode - exp(u);
end

% The generalised hyperbolic skewed t with shape [nu, skew]: delta, beta
% and mu that give it mean 0 and variance 1 (skew = beta delta), its
% order v = (nu + 1) / 2, the log of its density's constant
% k0 = nu log delta - log Gamma(nu / 2) - log(pi) / 2, its mode, the core's
% width c and the left tail's exponential rate (0 where the left tail is
% the heavy one).
function g = ghst(shape)
if ~(shape(1) > 4)
  error('vol:voldist:shape', 'voldist: the generalised hyperbolic skewed t''s nu must be above 4.');
end
g.nu = shape(1);
g.b = shape(2);
g.de = sqrt((g.nu - 2) ^ 2 * (g.nu - 4) / ((g.nu - 2) * (g.nu - 4) + 2 * g.b ^ 2));
g.be = g.b / g.de;
g.mu = -g.b * g.de / (g.nu - 2);
g.v = (g.nu + 1) / 2;
g.k0 = g.nu * log(g.de) - gammaln(g.nu / 2) - 0.5 * log(pi);
g.c = min(1, g.de);
g.mode = 0;
g.mode = ghst_mode(g);
g.rate = 2 * max(g.be, 0);
end

function r = ghst_reflected(g)
r = g;
r.b = -g.b;
r.be = -g.be;
r.mu = -g.mu;
r.mode = -g.mode;
r.rate = 2 * max(r.be, 0);
end

function d = ghst_numeric(g)
d.logpdf = @(z) ghst_log_pdf(g, z);
d.mode = g.mode;
d.flip = @() ghst_numeric(ghst_reflected(g));
d.nodes = @(q) ghst_nodes(g, q);
end

% log f(z) = k0 + log(a^v K_v(a) 2^(1 - v)) + beta x - (nu + 1) log r,
% x = z - mu, r = sqrt(delta^2 + x^2), a = |beta| r, through the scaled
% Bessel function, e^a K_v(a); near a = 0 by its series,
% a^v K_v(a) 2^(1 - v) = Gamma(v) (1 - a^2 / (4 (v - 1)) + a^4 / (32 (v - 1) (v - 2))),
% far out by its asymptotic series.  beta x - a, where beta x > 0, as
% -skew^2 / (a + beta x): the heavy tail does not cancel.
function l = ghst_log_pdf(g, z)
x = z - g.mu;
r = hypot(g.de, x);
a = abs(g.be) * r;
bx = g.be * x;
near = bx - a;
heavy = bx > 0;
near(heavy) = -g.b ^ 2 ./ (a(heavy) + bx(heavy));
v = g.v;
K = zeros(size(a));  % log(a^v e^a K_v(a) 2^(1 - v))
small = a < 1e-3;
K(small) = gammaln(v) + log1p(-a(small) .^ 2 / (4 * (v - 1)) + a(small) .^ 4 / (32 * (v - 1) * (v - 2))) + a(small);
far = ~small & a >= max(3e4, 4 * v ^ 2);
K(far) = v * log(a(far)) + log(bessel_asymptotic(v, a(far))) + (1 - v) * log(2);
mid = ~small & ~far;
K(mid) = v * log(a(mid)) + log(besselk(v, a(mid), 1)) + (1 - v) * log(2);
% Orders far above the fits' (nu beyond 100), where K_v overflows.
over = mid & ~isfinite(K);
K(over) = bessel_power(v, a(over) .^ 2 / 4) + a(over);
l = g.k0 + K + near - (g.nu + 1) * log(r);
end

% e^a K_v(a) ~ sqrt(pi / (2 a)) sum_k prod_{j <= k} (4 v^2 - (2 j - 1)^2) / (gamma(k + 1) (8 a)^k),
% for a >= 4 v^2 (its terms fall from the first).
function k = bessel_asymptotic(v, a)
term = ones(size(a));
k = term;
for j = 1:30
  term = term .* (4 * v ^ 2 - (2 * j - 1) ^ 2) ./ (j * 8 * a);
  k = k + term;
end
k = sqrt(pi ./ (2 * a)) .* k;
end

% log int_0^Inf s^(v - 1) exp(-s - q / s) ds by the trapezoidal rule in
% log s about its peak (a^v K_v(a) = 2^(v - 1) times it at q = a^2 / 4).
function l = bessel_power(v, q)
shape = size(q);
q = reshape(q, 1, []);
root = sqrt(v ^ 2 + 4 * q);
s = (v + root) / 2;
h = min(1 / 8, 0.5 ./ sqrt(root));
U = (-400:100)' * h;
G = v * (U + exp(-U) - 1) - repmat(s, size(U, 1), 1) .* (2 * cosh(U) - 2);
l = reshape(v * log(s) - root + log(h .* sum(exp(G), 1)), shape);
end

% The mode, on grids of 801 points about the best point so far, each
% 40 times finer than the last (any point near it does: it only splits
% the line between the two sides' quadratures).
function m = ghst_mode(g)
m = g.mu;
width = 4;
for pass = 1:3
  x = m + linspace(-width, width, 801);
  [~, k] = max(ghst_log_pdf(g, x));
  m = x(k);
  width = width / 40;
end
end

% Left of the mode, s = q - z on panels [0, L 4^-12], [L 4^-12, L 4^-11],
% ..., up to L 4^15, L the scale on which f(q - s) / f(q) falls: the
% distance from the mode and the core's width (a power tail), or the
% exponential rate's 1 / rate where that is shorter.
function [S, W] = ghst_nodes(g, q)
[s, ws] = panel_nodes([0, 4 .^ (-12:15)]);
L = min(abs(q - g.mode) + g.c, 1 / g.rate);
S = s * L;
W = ws * L;
end

% A skewed distribution's stretching of its symmetric one (the table's
% skews): the symmetric distribution base with its shapes w, the skew
% (the last shape, or from xi, the halves' scale ratio, where that is
% the last), and z = (x - a) / b, a = 2 skew E|w|, b^2 = 1 + 3 skew^2 - a^2.
function [base, w, skew, a, b] = stretch(dist, shape)
codes = volcodes();
d = strcmp(dist, codes.dists);
base = codes.skews{d};
w = shape(1:end - 1);
skew = shape(end);
if strcmp(codes.shapes{d}{end}, 'xi')
  if ~(skew > 0)
    error('vol:voldist:shape', 'voldist: xi must be above 0.');
  end
  skew = (skew ^ 2 - 1) / (skew ^ 2 + 1);
end
a = mean_abs(base, w, 2 * skew);
b = sqrt(1 + 3 * skew ^ 2 - a ^ 2);
end

% k E|w| of a symmetric distribution (the t's in closed form).
function m = mean_abs(dist, shape, k)
switch dist
  case 't'
    nu = shape(1);
    c = exp(t_constant(nu)) * sqrt(nu / (nu - 2));
    m = 2 * k * c * (nu - 2) / (nu - 1);
  otherwise
    m = k * 2 * upper(dist, shape, 0);
end
end
