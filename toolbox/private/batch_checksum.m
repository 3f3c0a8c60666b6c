function sum = batch_checksum(file)
% The SHA-256 of a file's bytes, as 64 hexadecimal digits.
fid = fopen(file, 'r');
if fid < 0
  error('vol:volbatch:file', 'cannot read %s', file);
end
bytes = fread(fid, Inf, 'uint8=>uint8');
fclose(fid);
if exist('OCTAVE_VERSION', 'builtin')
  sum = hash('sha256', char(bytes(:)'));
else
  digest = java.security.MessageDigest.getInstance('SHA-256');
  d = typecast(digest.digest(bytes), 'uint8');
  sum = lower(reshape(dec2hex(d, 2)', 1, []));
end
end
