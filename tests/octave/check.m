function check(ok, what)
% CHECK  A test's check: counts a failure in the global `failed` and says what failed.
  global failed
  if ~ok
    failed = failed + 1;
    printf('FAIL %s\n', what);
  end
end
