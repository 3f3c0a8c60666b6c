% INNOVFILTER  Innovations of a moving-average model and their sum of squares.
%
%   [e, S] = innovfilter(x, theta, q, T)
%
%   For t = q+1 .. T (indices from 1, as Octave counts):
%
%     e(t) = x(t) - theta(1) e(t-1) - ... - theta(q) e(t-q)
%
%   e(1 .. q) = 0: the presample innovations are zero, and x(1 .. q) is
%   not read.  S is the sum of e(t)^2 for t = q+1 .. T.
%
%   Presample.  Put q values (any, for example zeros) in front of your
%   series and ask for T = q + the number of observations; the
%   innovations before the sample are taken as 0.
%
%   Inputs
%     x         series, any array
%     theta     q moving-average coefficients (lag 1 first)
%     q         order and number of presample entries (a negative order counts as 0)
%     T         last filtered entry, at most numel(x)
%
%   Outputs
%     e         innovations, the shape of x;  S  their sum of squares
%
%   Example: the conditional sum of squares of an MA(2)
%     x = randn(300, 1);
%     [e, S] = innovfilter([0; 0; x], [0.4 -0.2], 2, 302);
%
%   A small case
%     [e, S] = innovfilter([9; 9; 1; 2; 3], [0.5 -0.25], 2, 5)
%     % e = [0; 0; 1; 1.5; 2.5], S = 9.5
