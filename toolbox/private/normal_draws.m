function Z = normal_draws(n, R, seed)
% n x R standard normal draws of our generator from the seed (the shocks
% of a unit-variance model without dynamics): the same on every machine.
noise = volsimulate(struct('model', 'garch', 'params', [0 1 0 0]), n, R, 'Start', 'unconditional', 'Burn', 0, ...
                    'Seed', seed);
Z = noise.z;
end
