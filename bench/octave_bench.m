% linvarfilter against what an Octave user would write instead: the GARCH(1,1)
% variance recursion as an m-code loop, and as the builtin filter().  Prints
% ns per step and the speed-ups, and writes them as a Markdown table.
%
%   octave-cli octave_bench.m <module dir> <T> [table.md]
1;

% Median seconds of `reps` runs of fn.
function s = timeit(fn, reps)
  t = zeros(reps, 1);
  for k = 1:reps
    tic;
    x = fn();
    t(k) = toc;
  end
  s = median(t);
end

function h = mloop(e, omega, alpha, beta, b)
  T = numel(e);
  h = zeros(T, 1);
  h(1) = b;
  for t = 2:T
    h(t) = omega + alpha * e(t - 1) ^ 2 + beta * h(t - 1);
  end
end

function h = viafilter(e, omega, alpha, beta, b)
  T = numel(e);
  h = [b; filter(1, [1 -beta], omega + alpha * e(1:T-1) .^ 2, beta * b)];
end

args = argv();
addpath(args{1});
T = str2double(args{2});
randn('state', 1);
e = randn(T, 1);
omega = 0.05; alpha = 0.1; beta = 0.85; b = 1;

hv = linvarfilter(e, [omega alpha beta], b, 1, 1, 1, T);
% The same recursion, to rounding (filter sums in its own order).
check = max(abs(viafilter(e, omega, alpha, beta, b) - hv) ./ hv);
reps = max(3, round(2e6 / T));
t_mex = timeit(@() linvarfilter(e, [omega alpha beta], b, 1, 1, 1, T), reps);
t_filter = timeit(@() viafilter(e, omega, alpha, beta, b), reps);
t_loop = timeit(@() mloop(e, omega, alpha, beta, b), 1);

ns = 1e9 / T;
printf('T = %d: linvarfilter %.2f ns/step, filter %.2f ns/step, m-code loop %.0f ns/step\n', ...
       T, t_mex * ns, t_filter * ns, t_loop * ns);
printf('linvarfilter is %.1fx faster than filter and %.0fx faster than the loop (largest relative difference %.1e)\n', ...
       t_filter / t_mex, t_loop / t_mex, check);
if numel(args) >= 3
  f = fopen(args{3}, 'w');
  fprintf(f, '| Octave, T = %d | ns/step | linvarfilter is faster by | goal | met |\n|---|---|---|---|---|\n', T);
  fprintf(f, '| `linvarfilter` | %.2f | | | |\n', t_mex * ns);
  yes = {'no', 'yes'};
  fprintf(f, '| `filter` formulation | %.2f | %.1fx | >= 8x | %s |\n', t_filter * ns, t_filter / t_mex, ...
          yes{1 + (t_filter / t_mex >= 8)});
  fprintf(f, '| m-code loop | %.0f | %.0fx | >= 1000x | %s |\n', t_loop * ns, t_loop / t_mex, ...
          yes{1 + (t_loop / t_mex >= 1000)});
  fclose(f);
end
