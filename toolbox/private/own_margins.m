function yes = own_margins(fit)
% Whether a multivariate fit of MVOLFIT has each series' own VOLFIT model
% ('Margins', or a copula: the margins in fit.first) rather than the
% engine's GARCH variances.
yes = isfield(fit, 'margins') && ~isempty(fit.margins);
end
