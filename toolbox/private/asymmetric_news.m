function yes = asymmetric_news(fit)
% Whether a multivariate fit's dynamic correlation has asymmetric news
% (fits made before the option have no such field: they have none).
yes = isfield(fit, 'asymmetric') && ~isempty(fit.asymmetric) && fit.asymmetric;
end
