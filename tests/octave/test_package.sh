#!/usr/bin/env bash
# Makes the Octave package archive, installs it with pkg install -local into a
# throwaway home in a fresh Octave, loads it, calls every module once (one
# result and one error message each), shows one help text, and uninstalls it.
# The installed modules are built by the package's own Makefile.
#   test_package.sh <repository root>
set -euo pipefail
root=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
archive=$("$root/scripts/package.sh" "$home")
cd "$home"
HOME=$home octave-cli --no-gui --norc --no-history --eval "
  pkg('install', '-local', '$archive');
  pkg('load', 'volatilitykernels');
  where = fileparts(which('linvarfilter'));
  assert(strncmp(where, '$home', numel('$home')), 'modules not from the installed package: %s', where);
  assert(! isempty(dir(fullfile(where, 'linvarfilter.mex'))) || ! isempty(dir(fullfile(where, '*', 'linvarfilter.mex'))));
  function fails(fn, msg)
    try
      x = fn();
      error('no error for %s', msg);
    catch err
      assert(strcmp(err.message, msg), 'got \"%s\", want \"%s\"', err.message, msg);
    end
  end
  assert(isequal(linvarfilter([1; -1; 2; 0.5; 3], [0.05 0.1 0.05 0.6 0.2], 0.4, 2, 2, 2, 4)([1 2 5]), [0.4; 0.4; 0]));
  fails(@() linvarfilter(1), 'linvarfilter: Seven inputs required.');
  assert(isequal(threshvarfilter([1; 0.5; 2; 4], [0; 0.5; 0; 4], [0.1 0.2 0.1 0.4 0.5], 0.8, 2, 1, 1, 2, 4)(1), 0.8));
  fails(@() threshvarfilter(1), 'threshvarfilter: Nine inputs required.');
  assert(abs(powvarfilter([1 2 9], [0 -1 9], [0.1 0.2 0.1 0.6], 2, 2, [], 1, 1, 1, 1, 3, 1)(3) - 1.2409674) < 1e-7);
  fails(@() powvarfilter(1), 'powvarfilter: At least twelve inputs required.');
  assert(abs(logvarfilter([1; -0.5; 7], [0.1 -0.2 0.3 0.9], 0.5, 1, 1, 1, 1, 3)(3) - 0.7037276) < 1e-7);
  fails(@() logvarfilter(1), 'logvarfilter: Eight inputs required.');
  assert(abs(logvarexogfilter([1; -0.5; 0.8; 7], [0.1 -0.2 0.3 0.1 0.9], 0.5, 1, 2, 1, 2, 4, [0; 0; 0.05; -0.1])(4) - 1.7010212) < 1e-7);
  fails(@() logvarexogfilter(1), 'logvarexogfilter: Nine inputs required.');
  [r, v, L] = riskpremfilter([0.5; 1; -0.2], [], 0.5, 0.4, 0.1, 0.2, 0.3, 0.6, 1, 1, 1, 1, 3);
  assert(abs(L - 3.3391166) < 1e-7);
  fails(@() riskpremfilter(1), 'riskpremfilter: Thirteen inputs required.');
  [dO, dA, dB] = varderiv([0.5 0.25], 1, 2, (1:5)', [1 1 2 3 4]', 2, 4, 2);
  assert(isequal(dO, [1; 1; 1.75; 2.125; 0]));
  fails(@() varderiv(1), 'varderiv: Eight inputs required.');
  assert(isequal(crossvarfilter([1 4; 2 5; 3 6], [0.5 1], [0.25 0.5 0.125 0.25], [0.5 0 0 0.25], 1, 2, [], 1, [], [1 2]), [1 2; 3.25 2.625; 5.125 3.15625]));
  fails(@() crossvarfilter(1), 'crossvarfilter: Ten inputs required.');
  [e, S] = innovfilter([9; 9; 1; 2; 3], [0.5 -0.25], 2, 5);
  assert(S == 9.5);
  fails(@() innovfilter(1), 'innovfilter: Four inputs required.');
  assert(isequal(lagrecursion([1 10; 2 0; 3 0; 4 0], [0.5 2], 1, []), [1 10; 2.5 20; 4.25 40; 6.125 80]));
  fails(@() lagrecursion(1), 'lagrecursion: Four inputs required.');
  assert(isequal(trilpack([1 2 3; 4 5 6; 7 8 9]), [1; 4; 7; 5; 8; 9]));
  fails(@() trilpack(ones(2, 3)), 'trilpack: Square Matrix required.');
  assert(isequal(trilunpack([1; 4; 7; 5; 8; 9]), [1 0 0; 4 5 0; 7 8 9]));
  fails(@() trilunpack(ones(1, 3)), 'trilunpack: Column vector required.');
  for name = strsplit(strtrim(fileread('$root/modules.list')), char(10))
    name = regexp(name{1}, '^[a-z][a-z0-9_]*', 'match');
    if ! isempty(name)
      assert(exist(name{1}) == 3, '%s is not installed as a module', name{1});
      assert(numel(evalc(['help ' name{1}])) > 200, '%s has no help text', name{1});
    end
  end
  text = evalc('help trilunpack');
  assert(! isempty(strfind(text, 'lower-triangular')), 'help text missing');
  assert(! isempty(which('garch_dem')));
  fit = volfit(dlmread(fullfile(fileparts(which('garch_dem')), 'dem-gbp-returns.csv'), ',', 1, 0));
  assert(fit.converged && abs(fit.loglik + 1106.607881041288) < 1e-8, 'volfit from the package');
  assert(! isempty(strfind(evalc('volsummary(fit)'), 'beta1')));
  pkg('unload', 'volatilitykernels');
  pkg('uninstall', '-local', 'volatilitykernels');
  assert(! any(cellfun(@(p) strcmp(p.name, 'volatilitykernels'), pkg('list'))), 'still installed');
  assert(isempty(which('linvarfilter')), 'still on the path');
  disp('package installed, loaded, called and uninstalled');
"
