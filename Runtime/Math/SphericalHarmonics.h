#pragma once
// Second-order spherical harmonics of ambient and probe lighting: three colour
// channels of nine coefficients each, channel-major (red 0-8, green 9-17,
// blue 18-26). Within a channel the basis functions are: constant; y; z; x;
// xy; yz; z² - 1/3; xz; x² - y².

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// First-order form: three channels of four coefficients (constant, x, y, z).
struct SphericalHarmonicsL1
{
    float sh[12];
};

struct SphericalHarmonicsL2
{
    enum { kCoefficientCount = 9, kChannelCount = 3, kFloatCount = 27 };

    static const float kNormalizationConstants[kCoefficientCount];

    float sh[kFloatCount];

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    // this += other · weight
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    void AddWeighted(const SphericalHarmonicsL1& other, float weight);
    // Replaces this with the second-order form of an L1 (the quadratic terms zero).
    void Expand(const SphericalHarmonicsL1& other);
    // Adds the colour to the constant term of each channel.
    void AddAmbientLight(const ColorRGBAf& color);
    // Adds a directional light from the unit direction.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);

    float& GetCoefficient(int channel, int index) { return sh[channel * kCoefficientCount + index]; }
    float GetCoefficient(int channel, int index) const { return sh[channel * kCoefficientCount + index]; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template<class TransferFunction>
void SphericalHarmonicsL2::Transfer(TransferFunction& transfer)
{
    // Field names right-align the index in two characters: "sh[ 0]" ... "sh[26]".
    static const char* const kNames[kFloatCount] = {
        "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
        "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
        "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]",
    };
    for (int i = 0; i < kFloatCount; ++i)
        transfer.Transfer(sh[i], kNames[i], 0);
}
