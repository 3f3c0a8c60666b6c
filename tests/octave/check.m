function n = check(ok, what)
% CHECK  A test's check: says what failed and counts it.  check() gives
% the number of failures so far.
persistent failed
if isempty(failed)
  failed = 0;
end
if nargin == 0
  n = failed;
  return
end
if ~ok
  failed = failed + 1;
  printf('FAIL %s\n', what);
end
end
