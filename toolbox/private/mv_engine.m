function varargout = mv_engine(varargin)
% MVOLENGINE for MVOLFIT: the same call, its refusals in mvolfit's words
% (vol:mvolfit:engine).
varargout = cell(1, max(nargout, 1));
try
  [varargout{:}] = mvolengine(varargin{:});
catch err
  error('vol:mvolfit:engine', 'mvolfit: %s', regexprep(err.message, '^mvolengine: ', ''));
end
end
