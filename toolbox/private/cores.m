function n = cores()
% The machine's cores.
if exist('nproc')
  n = nproc();
else
  n = feature('numcores');
end
end
