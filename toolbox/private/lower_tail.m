function [v, s] = lower_tail(sorted, alpha)
% The lower alpha-quantile of each row of a sorted sample,
% inf{x : F_n(x) >= alpha}, and the mean of the values up to it.
j = max(1, ceil(alpha * size(sorted, 2)));
v = sorted(:, j);
s = mean(sorted(:, 1:j), 2);
end
