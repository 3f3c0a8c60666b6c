function R = corr_of(u)
% The uncentred correlation of the columns of u: their mean cross
% products scaled to unit diagonal.
S = u' * u;
d = sqrt(diag(S));
R = S ./ (d * d');
R(1:size(R, 1) + 1:end) = 1;
end
