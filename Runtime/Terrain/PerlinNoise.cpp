#include "Runtime/Terrain/PerlinNoise.h"

#include <cmath>

namespace
{
// The reference permutation twice over, so that indices up to 511 need no wrap.
struct PermutationTable
{
    int p[512];
    PermutationTable()
    {
        static const int kPermutation[256] = {
            151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142,
            8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117,
            35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71,
            134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41,
            55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89,
            18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226,
            250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182,
            189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43,
            172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97,
            228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107,
            49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138,
            236, 205, 93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};
        for (int i = 0; i < 256; ++i)
            p[i] = p[i + 256] = kPermutation[i];
    }
};

const PermutationTable kTable;

inline float Fade(float t) { return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F); }
inline float LerpNoise(float t, float a, float b) { return a + t * (b - a); }

inline float Grad(int hash, float a, float b)
{
    const int h = hash & 15;
    const float g1 = h < 8 ? a : b;
    const float g2 = h < 4 ? b : (h == 12 || h == 14 ? a : 0.0F);
    return ((h & 1) == 0 ? g1 : -g1) + ((h & 2) == 0 ? g2 : -g2);
}

// The lattice cell (integer part & 255) and the fraction of a non-negative finite value.
// fmod of the truncated value keeps the cell exact without an out-of-range int conversion.
inline void Split(float v, int& cell, float& fraction)
{
    const float whole = std::trunc(v);
    cell = (int)std::fmod(whole, 256.0F);
    fraction = v - whole;
    if (fraction > 1.0F)
        fraction = 1.0F;
}
}

float PerlinNoise::Noise(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0F;
    x = std::fabs(x);
    y = std::fabs(y);

    int X, Y;
    float fx, fy;
    Split(x, X, fx);
    Split(y, Y, fy);
    const float u = Fade(fx);
    const float v = Fade(fy);

    const int* p = kTable.p;
    const int A = p[X] + Y, AA = p[A], AB = p[A + 1];
    const int B = p[X + 1] + Y, BA = p[B], BB = p[B + 1];

    const float row0 = LerpNoise(u, Grad(p[AA], fx, fy), Grad(p[BA], fx - 1.0F, fy));
    const float row1 = LerpNoise(u, Grad(p[AB], fx, fy - 1.0F), Grad(p[BB], fx - 1.0F, fy - 1.0F));
    return LerpNoise(v, row0, row1);
}

float PerlinNoise::NoiseNormalized(float x, float y)
{
    return (Noise(x, y) + 0.69F) / 1.483F;
}
