% INNOVFILTER  Innovations of a moving-average model and their sum of squares.
%
%   [e, S] = innovfilter(x, theta, q, T)
%
%   e(t) = x(t) - sum_j theta(j) e(t-j), for the 0-based indices t = q .. T-1,
%   with e(0 .. q-1) = 0; S is the sum of e(t)^2 over the filtered entries.
%
%   Inputs
%     x         series, any M x N array
%     theta     q moving-average coefficients (lag 1 first)
%     q         order, also the number of presample zeros (negative counts as 0)
%     T         end of the filtered range (T <= numel(x))
%
%   Outputs
%     e         innovations, the shape of x;  S  1 x 1 sum of squares
%
%   Example
%     [e, S] = innovfilter([9; 9; 1; 2; 3], [0.5 -0.25], 2, 5)
%     % e = [0; 0; 1; 1.5; 2.5], S = 9.5
