function v = voldist(what, dist, shape, x)
% VOLDIST  Density, distribution function and quantiles of VOLFIT's errors.
%
%   f = voldist('pdf', dist, shape, z)
%   p = voldist('cdf', dist, shape, z)
%   z = voldist('quantile', dist, shape, p)
%   s = voldist('es', dist, shape, p)
%
%   The standardised error distributions of VOLFIT (zero mean, unit
%   variance): dist is 'normal' (shape []), 't' (Student's t, shape nu > 2),
%   'ged' (generalised error, shape nu > 0: 2 is the normal, below 2
%   heavier tails) or 'skewt' (Hansen's skewed t, shape [nu, skew],
%   -1 < skew < 1).  x may be an array; the result has its size.
%   'es' gives the expected shortfall at level p, E[z | z < quantile(p)],
%   in closed form (the t's and the GED's partial moments by the
%   incomplete beta and gamma functions).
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
    v = partial(lower(dist), shape, quantile(lower(dist), shape, x)) ./ x;
  otherwise
    error('vol:voldist:usage', 'voldist: what is ''pdf'', ''cdf'', ''quantile'' or ''es''.');
end
end

function f = pdf(dist, shape, z)
switch dist
  case 'normal'
    f = exp(-0.5 * z .^ 2) / sqrt(2 * pi);
  case 't'
    nu = shape(1);
    f = gamma((nu + 1) / 2) / (sqrt(pi * (nu - 2)) * gamma(nu / 2)) * (1 + z .^ 2 / (nu - 2)) .^ (-(nu + 1) / 2);
  case 'ged'
    nu = shape(1);
    lambda = ged_lambda(nu);
    f = nu / (lambda * 2 ^ (1 + 1 / nu) * gamma(1 / nu)) * exp(-0.5 * abs(z / lambda) .^ nu);
  otherwise
    [base, w, skew, a, b] = stretch(dist, shape);
    s = 1 + skew * sign(z + a / b);
    f = b * pdf(base, w, (b * z + a) ./ s);
end
end

function p = cdf(dist, shape, z)
switch dist
  case 'normal'
    p = 0.5 * erfc(-z / sqrt(2));
  case 't'
    % The unit-variance t: z sqrt(nu / (nu - 2)) is Student's t_nu.
    nu = shape(1);
    t = z * sqrt(nu / (nu - 2));
    tail = 0.5 * betainc(nu ./ (nu + t .^ 2), nu / 2, 0.5);
    p = tail;
    p(t > 0) = 1 - tail(t > 0);
  case 'ged'
    % |z / lambda|^nu / 2 is Gamma(1 / nu).
    nu = shape(1);
    half = 0.5 * gammainc(0.5 * abs(z / ged_lambda(nu)) .^ nu, 1 / nu);
    p = 0.5 - half;
    p(z > 0) = 0.5 + half(z > 0);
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
  case 'normal'
    z = -sqrt(2) * erfcinv(2 * p);
  case 't'
    nu = shape(1);
    q = min(p, 1 - p);
    z = t_lower(nu, q) * sqrt((nu - 2) / nu);
    z(p > 0.5) = -z(p > 0.5);
  case 'ged'
    nu = shape(1);
    q = min(p, 1 - p);
    z = -ged_lambda(nu) * (2 * gammaincinv(1 - 2 * q, 1 / nu)) .^ (1 / nu);
    z(p > 0.5) = -z(p > 0.5);
  otherwise
    [base, w, skew, a, b] = stretch(dist, shape);
    low = p < (1 - skew) / 2;
    z = zeros(size(p));
    z(low) = ((1 - skew) * quantile(base, w, p(low) / (1 - skew)) - a) / b;
    z(~low) = ((1 + skew) * quantile(base, w, 0.5 + (p(~low) - (1 - skew) / 2) / (1 + skew)) - a) / b;
end
end

% E[z; z < q], the partial first moment below q.  The symmetric
% distributions by their upper tails, -int_|q|^Inf x f(x) dx: the normal's
% -phi(q); the t's -s (nu + t^2) / (nu - 1) f_nu(t), t = |q| / s,
% s = sqrt((nu - 2) / nu); the GED's -K Q(2 / nu, |q / lambda|^nu / 2),
% K = lambda 2^(1/nu - 1) Gamma(2/nu) / Gamma(1/nu), Q the regularised
% upper incomplete gamma function.  A skewed distribution by its two
% sides, each a scaled |w| of its symmetric distribution.
function m = partial(dist, shape, q)
switch dist
  case 'normal'
    m = -exp(-0.5 * q .^ 2) / sqrt(2 * pi);
  case 't'
    m = -tail_moment(shape(1), abs(q));
  case 'ged'
    nu = shape(1);
    lambda = ged_lambda(nu);
    K = lambda * 2 ^ (1 / nu - 1) * gamma(2 / nu) / gamma(1 / nu);
    m = -K * gammainc(0.5 * abs(q / lambda) .^ nu, 2 / nu, 'upper');
  otherwise
    % z = (x - a) / b, x = -(1 - skew) |w| with probability (1 - skew) / 2,
    % else (1 + skew) |w|.  Below the mode's side only the left part
    % counts; above it, E z = 0 less the right part above q.
    [base, w, skew, a, b] = stretch(dist, shape);
    x = b * q + a;
    m = zeros(size(q));
    left = x < 0;
    c = -x(left) / (1 - skew);
    m(left) = (1 - skew) / 2 / b * (-(1 - skew) * 2 * upper(base, w, c) - a * 2 * (1 - cdf(base, w, c)));
    c = x(~left) / (1 + skew);
    m(~left) = -(1 + skew) / 2 / b * ((1 + skew) * 2 * upper(base, w, c) - a * 2 * (1 - cdf(base, w, c)));
end
end

% int_c^Inf x f(x) dx of a symmetric distribution, c >= 0.
function m = upper(dist, shape, c)
m = -partial(dist, shape, -c);
end

% int_c^Inf x f(x) dx for the unit-variance t, c >= 0.
function m = tail_moment(nu, c)
s = sqrt((nu - 2) / nu);
t = c / s;
f = gamma((nu + 1) / 2) / (sqrt(pi * nu) * gamma(nu / 2)) * (1 + t .^ 2 / nu) .^ (-(nu + 1) / 2);
m = s * (nu + t .^ 2) / (nu - 1) .* f;
end

% Student's t_nu quantile at q <= 1/2: Newton's steps on log F from the
% normal quantile's Cornish-Fisher correction (Hill's start), F by the
% incomplete beta function, until a step below 1e-12 (the next one's
% error its square).  (The inverse incomplete beta function is an order
% slower here, and in the far tails of a large nu wrong: at nu = 30 and
% q = 1e-8 it gives -2.2 for -5.7.)
function t = t_lower(nu, q)
x = -sqrt(2) * erfcinv(2 * q);
t = x + (x .^ 3 + x) / (4 * nu) + (5 * x .^ 5 + 16 * x .^ 3 + 3 * x) / (96 * nu ^ 2);
t = min(t, 0);
c = gammaln((nu + 1) / 2) - gammaln(nu / 2) - 0.5 * log(pi * nu);
done = false(size(q));
for it = 1:30
  F = 0.5 * betainc(nu ./ (nu + t .^ 2), nu / 2, 0.5);
  F(t >= 0) = 1 - F(t >= 0);
  logf = c - (nu + 1) / 2 * log1p(t .^ 2 / nu);
  step = (log(F) - log(q)) ./ exp(logf - log(F));
  step(done) = 0;
  t = t - step;
  done = done | abs(step) <= 1e-12 * max(abs(t), 1) | q == 0.5;
  if all(done(:))
    break
  end
end
t(q == 0.5) = 0;
end

% GED's lambda: lambda^2 = 2^(-2/nu) Gamma(1/nu) / Gamma(3/nu).
function lambda = ged_lambda(nu)
lambda = sqrt(2 ^ (-2 / nu) * gamma(1 / nu) / gamma(3 / nu));
end

% A skewed distribution's stretching of its symmetric one (the table's
% skews): the symmetric distribution base with its shapes w, the skew
% (the last shape), and z = (x - a) / b, a = 2 skew E|w|,
% b^2 = 1 + 3 skew^2 - a^2.
function [base, w, skew, a, b] = stretch(dist, shape)
codes = volcodes();
base = codes.skews{strcmp(dist, codes.dists)};
w = shape(1:end - 1);
skew = shape(end);
a = mean_abs(base, w, 2 * skew);
b = sqrt(1 + 3 * skew ^ 2 - a ^ 2);
end

% k E|w| of a symmetric distribution (the t's in closed form).
function m = mean_abs(dist, shape, k)
switch dist
  case 't'
    nu = shape(1);
    c = gamma((nu + 1) / 2) / (sqrt(pi * (nu - 2)) * gamma(nu / 2));
    m = 2 * k * c * (nu - 2) / (nu - 1);
  otherwise
    m = k * 2 * upper(dist, shape, 0);
end
end
