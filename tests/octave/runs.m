function yes = runs(name)
% RUNS  Whether a test file runs the cases of the function name: all of
% them, unless the command line names functions after the file's own
% arguments (a fourth argument, comma-separated), for example
%   octave-cli test_forecast.m dist/octave dem-gbp-returns.csv /tmp volbacktest
args = argv();
yes = numel(args) < 4 || any(strcmp(name, strsplit(args{4}, ',')));
end
