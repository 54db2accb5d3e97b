#include "Runtime/Math/SphericalHarmonics.h"

const float SphericalHarmonicsL2::kNormalizationConstants[kCoefficientCount] = {
    0.2820947766F, -0.325734973F, 0.325734973F, -0.325734973F, 0.273137093F,
    -0.273137093F, 0.0788478926F, -0.273137093F, 0.136568546F,
};

void SphericalHarmonicsL2::SetZero()
{
    for (float& c : sh)
        c = 0.0F;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL1& other, float weight)
{
    SphericalHarmonicsL2 expanded;
    expanded.Expand(other);
    AddWeighted(expanded, weight);
}

void SphericalHarmonicsL2::Expand(const SphericalHarmonicsL1& other)
{
    // L1 orders its linear terms x, y, z; L2 orders them y, z, x.
    for (int c = 0; c < kChannelCount; ++c)
    {
        const float* in = other.sh + c * 4;
        float* out = sh + c * kCoefficientCount;
        out[0] = in[0];
        out[1] = 2.0F * in[2];
        out[2] = 2.0F * in[3];
        out[3] = 2.0F * in[1];
        for (int k = 4; k < kCoefficientCount; ++k)
            out[k] = 0.0F;
    }
}

void SphericalHarmonicsL2::AddAmbientLight(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[kCoefficientCount] += color.g;
    sh[2 * kCoefficientCount] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    const float x = direction.x, y = direction.y, z = direction.z;
    const float basis[kCoefficientCount] = {
        0.2820948F,
        -0.48860252F * y,
        0.48860252F * z,
        -0.48860252F * x,
        1.0925485F * x * y,
        -1.0925485F * y * z,
        0.94617468F * (z * z - 0.33333334F),
        -1.0925485F * x * z,
        0.54627424F * (x * x - y * y),
    };
    // 16π/17: the convolution of a directional light with the clamped cosine.
    const float kScale = 2.956793F;
    const float channels[kChannelCount] = {color.r, color.g, color.b};
    for (int c = 0; c < kChannelCount; ++c)
    {
        const float value = channels[c] * kScale;
        for (int k = 0; k < kCoefficientCount; ++k)
            sh[c * kCoefficientCount + k] += value * basis[k] * kNormalizationConstants[k];
    }
}
