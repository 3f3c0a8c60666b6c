% Tests of the GNU Octave modules: worked examples, count messages as Octave
% reports them, refusals of out-of-limit calls and of inputs of the wrong
% kind, and bit identity with the linux-x64 build on its random calls.
%
%   octave-cli test_modules.m <module dir> <cases file>
1;

function counts = check(ok, what)
  % The passed and failed checks counted; check() gives both.
  persistent passed failed
  if isempty(passed)
    passed = 0;
    failed = 0;
  end
  if nargin == 0
    counts = [passed failed];
  elseif ok
    passed = passed + 1;
  else
    failed = failed + 1;
    printf('FAIL %s\n', what);
  end
end

function same(got, want, what)
  g = typecast(double(got(:)), 'uint64');
  w = typecast(double(want(:)), 'uint64');
  ok = isequal(size(got), size(want)) && ...
       all(g == w | (isnan(double(got(:))) & isnan(double(want(:)))));
  check(ok, what);
end

function fails(fn, msg, what, nout = 1)
  try
    out = cell(1, nout);
    [out{:}] = fn();
    check(false, [what ': no error']);
  catch err
    check(strcmp(err.message, msg), sprintf('%s: got "%s", want "%s"', what, err.message, msg));
  end
end

args = argv();
addpath(args{1});

% Worked examples, computed in the order the modules compute.
h2 = 0.05 + 0.1 * 1 + 0.05 * 1 + 0.6 * 0.4 + 0.2 * 0.4;
h3 = 0.05 + 0.1 * 4 + 0.05 * 1 + 0.6 * h2 + 0.2 * 0.4;
same(linvarfilter([1; -1; 2; 0.5; 3], [0.05 0.1 0.05 0.6 0.2], 0.4, 2, 2, 2, 4), ...
     [0.4; 0.4; h2; h3; 0], 'linvarfilter example');
t2 = 0.1 + 0.2 * 0.5 + 0.1 * 1 + 0.4 * 0.5 + 0.5 * 0.8;
same(threshvarfilter([1; 0.5; 2; 4], [0; 0.5; 0; 4], [0.1 0.2 0.1 0.4 0.5], 0.8, 2, 1, 1, 2, 4), ...
     [0.8; 0.8; t2; 0.1 + 0.2 * 2 + 0.1 * 0.5 + 0.4 * 0 + 0.5 * t2], 'threshvarfilter example');
h = powvarfilter([1 2 9], [0 -1 9], [0.1 0.2 0.1 0.6], 2, 2, [], 1, 1, 1, 1, 3, 1);
check(abs(h(2) - 0.9486833) < 1e-7 && abs(h(3) - 1.2409674) < 1e-7 && isequal(size(h), [3 1]), ...
      'powvarfilter example');
h = logvarfilter([1; -0.5; 7], [0.1 -0.2 0.3 0.9], 0.5, 1, 1, 1, 1, 3);
check(abs(h(2) - 0.3876451) < 1e-7 && abs(h(3) - 0.7037276) < 1e-7, 'logvarfilter example');
h = logvarexogfilter([1; -0.5; 0.8; 7], [0.1 -0.2 0.3 0.1 0.9], 0.5, 1, 2, 1, 2, 4, [0; 0; 0.05; -0.1]);
check(abs(h(3) - 1.3530145) < 1e-7 && abs(h(4) - 1.7010212) < 1e-7, 'logvarexogfilter example');
[r, v, L] = riskpremfilter([0.5; 1; -0.2], [], 0.5, 0.4, 0.1, 0.2, 0.3, 0.6, 1, 1, 1, 1, 3);
check(abs(L - 3.3391166) < 1e-7 && abs(r(2) - 0.8859825) < 1e-7 && abs(v(3) - 0.5304895) < 1e-7, ...
      'riskpremfilter example');
[dO, dA, dB] = varderiv([0.5 0.25], 1, 2, (1:5)', [1 1 2 3 4]', 2, 4, 2);
same(dO, [1; 1; 1.75; 2.125; 0], 'varderiv dOmega');
same(dA, [4; 4; 7; 13.5; 0], 'varderiv dAlpha');
same(dB, [4 4; 4 4; 4 4; 5 4; 0 0], 'varderiv dBeta');
same(crossvarfilter([1 4; 2 5; 3 6], [0.5 1], [0.25 0.5 0.125 0.25], [0.5 0 0 0.25], 1, 2, [], 1, [], [1 2]), ...
     [1 2; 3.25 2.625; 5.125 3.15625], 'crossvarfilter example');
[e, S] = innovfilter([9; 9; 1; 2; 3], [0.5 -0.25], 2, 5);
same(e, [0; 0; 1; 1.5; 2.5], 'innovfilter e');
same(S, 9.5, 'innovfilter S');
same(lagrecursion([1 10; 2 0; 3 0; 4 0], [0.5 2], 1, []), [1 10; 2.5 20; 4.25 40; 6.125 80], ...
     'lagrecursion example');
same(trilpack([1 2 3; 4 5 6; 7 8 9]), [1; 4; 7; 5; 8; 9], 'trilpack example');
same(trilunpack([1; 4; 7; 5; 8; 9]), [1 0 0; 4 5 0; 7 8 9], 'trilunpack example');

% Count and shape messages, as Octave reports them.
fails(@() linvarfilter(1), 'linvarfilter: Seven inputs required.', 'linvarfilter inputs');
fails(@() threshvarfilter(1, 2), 'threshvarfilter: Nine inputs required.', 'threshvarfilter inputs');
fails(@() powvarfilter(1, 2, 3), 'powvarfilter: At least twelve inputs required.', 'powvarfilter inputs');
fails(@() logvarfilter(1), 'logvarfilter: Eight inputs required.', 'logvarfilter inputs');
fails(@() logvarexogfilter(1), 'logvarexogfilter: Nine inputs required.', 'logvarexogfilter inputs');
fails(@() riskpremfilter(1), 'riskpremfilter: Thirteen inputs required.', 'riskpremfilter inputs');
fails(@() varderiv(1), 'varderiv: Eight inputs required.', 'varderiv inputs');
fails(@() crossvarfilter(1), 'crossvarfilter: Ten inputs required.', 'crossvarfilter inputs');
fails(@() innovfilter(1), 'innovfilter: Four inputs required.', 'innovfilter inputs');
fails(@() lagrecursion(1), 'lagrecursion: Four inputs required.', 'lagrecursion inputs');
fails(@() trilpack(), 'trilpack: One inputs required.', 'trilpack inputs');
fails(@() trilunpack(1, 2), 'trilunpack: One inputs required.', 'trilunpack inputs');
try
  [a, b] = linvarfilter([1; 2], 1, 1, 0, 0, 0, 2);
  check(false, 'linvarfilter outputs');
catch err
  check(strcmp(err.message, 'linvarfilter: One output required.'), 'linvarfilter outputs');
end
try
  [a, b] = varderiv(1, 0, 0, [1; 2], [1; 2], 0, 2, 1);
  check(false, 'varderiv outputs');
catch err
  check(strcmp(err.message, 'varderiv: Three outputs required.'), 'varderiv outputs');
end
fails(@() trilpack(ones(2, 3)), 'trilpack: Square Matrix required.', 'trilpack shape');
fails(@() trilunpack(ones(1, 3)), 'trilunpack: Column vector required.', 'trilunpack shape');

% Calls outside the limits are refused, not run.
fails(@() linvarfilter([1; 2], [1 2 3], 1, 1, 1, 1, 9), ...
      'linvarfilter: End of range T must not exceed the number of elements of the residual series.', ...
      'linvarfilter refusal');
fails(@() innovfilter([1; 2; 3], [], 2, 3), ...
      'innovfilter: Moving-average coefficients must have at least 2 elements.', 'innovfilter refusal');
fails(@() lagrecursion(ones(4, 2), 0.5, 1, 0), ...
      'lagrecursion: Coefficient matrix must have at least 2 elements.', 'lagrecursion refusal');

% Inputs of the wrong kind.
e = [1; -1; 2; 0.5; 3];
theta = [0.05 0.1 0.05 0.6 0.2];
kinds = {single(theta), int32(theta), logical(theta), complex(theta, 1), sparse(theta), 'abcde', num2cell(theta)};
for k = 1:numel(kinds)
  fails(@() linvarfilter(e, kinds{k}, 0.4, 2, 2, 2, 4), ...
        'linvarfilter: Parameter vector must be a real, full array of doubles.', ...
        sprintf('linvarfilter parameter vector of kind %s', class(kinds{k})));
end
fails(@() trilpack(int8(eye(2))), 'trilpack: Matrix must be a real, full array of doubles.', 'trilpack int8');
fails(@() varderiv(single(1), 0, 1, [1; 2], [1; 2], 1, 2, 1), ...
      'varderiv: Lagged-variance coefficients beta must be a real, full array of doubles.', 'varderiv single', 3);
% Orders of any numeric kind are read by value.
same(linvarfilter(e, theta, 0.4, int32(2), uint8(2), single(2), int16(4)), [0.4; 0.4; h2; h3; 0], ...
     'orders of integer kinds');

% Bit identity with linux-x64 on its random calls.
fid = fopen(args{2});
calls = 0;
line = fgetl(fid);
while ischar(line) && ! strcmp(line, 'end')
  w = strsplit(line, ' ');
  name = w{2};
  nlhs = str2double(w{3});
  ins = {};
  outs = {};
  line = fgetl(fid);
  while ischar(line) && ! strncmp(line, 'call', 4) && ! strcmp(line, 'end')
    w = strsplit(line, ' ');
    sz = [str2double(w{2}) str2double(w{3})];
    if numel(w) > 3
      x = reshape(hex2num(w(4:end)), sz);
    else
      x = zeros(sz);
    end
    if strcmp(w{1}, 'in')
      ins{end + 1} = x;
    else
      outs{end + 1} = x;
    end
    line = fgetl(fid);
  end
  got = cell(1, nlhs);
  [got{:}] = feval(name, ins{:});
  for k = 1:nlhs
    same(got{k}, outs{k}, sprintf('%s call %d output %d', name, calls, k));
  end
  calls += 1;
end
fclose(fid);
printf('%d random calls compared with linux-x64\n', calls);
check(calls >= 12 * 250, 'all random calls read');

counts = check();
printf('%d passed, %d failed\n', counts(1), counts(2));
exit(counts(2) > 0);
