function fails(fn, msg, what)
% FAILS  A test's check that fn() stops with exactly the error message msg,
% under an identifier of the form vol:<function>:<what>.
  try
    fn();
    check(false, [what ': no error']);
  catch err
    check(strcmp(err.message, msg), sprintf('%s: got "%s", want "%s"', what, err.message, msg));
    check(~isempty(regexp(err.identifier, '^vol:[a-z]+:[a-z_]+$', 'once')), ...
          sprintf('%s: identifier "%s", not vol:<function>:<what>', what, err.identifier));
  end
end
