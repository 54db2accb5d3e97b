#pragma once
// Two-dimensional gradient noise (improved noise in the plane z = 0), behind the
// script-side Perlin noise function. Pure and reentrant.

class PerlinNoise
{
public:
    // Roughly in [-1, 1]; 0 at every integer lattice point, mirror-symmetric about
    // both axes. Non-finite input gives 0.
    static float Noise(float x, float y);
    // (Noise + 0.69) / 1.483: about 0 to 1, the value scripts see.
    static float NoiseNormalized(float x, float y);
};
