function fails(fn, msg, what)
% FAILS  A test's check that fn() stops with exactly the error message msg.
  try
    fn();
    check(false, [what ': no error']);
  catch err
    check(strcmp(err.message, msg), sprintf('%s: got "%s", want "%s"', what, err.message, msg));
  end
end
