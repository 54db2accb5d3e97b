#include "Platform/Razeradov/RazeradovLights.h"

#include "Platform/Razeradov/RazeradovSolverPrivate.h"

#include <algorithm>
#include <cmath>

namespace Razeradov
{
const float InputLightFalloffTable::g_TableSampleIndices[16] = {
    0.0F, 0.0F,
    0.0F / 13, 1.0F / 13, 2.0F / 13, 3.0F / 13, 4.0F / 13, 5.0F / 13, 6.0F / 13,
    7.0F / 13, 8.0F / 13, 9.0F / 13, 10.0F / 13, 11.0F / 13, 12.0F / 13, 13.0F / 13};

// The default falloff: 1 − t², zero at the radius.
InputLightFalloffTable::InputLightFalloffTable()
{
    m_Table[0] = m_Table[1] = 0.0F;
    for (int i = 2; i < 16; ++i)
        m_Table[i] = 1.0F - g_TableSampleIndices[i] * g_TableSampleIndices[i];
    m_Table[15] = 0.0F;
}

float InputLightFalloffTable::Sample(float t) const
{
    if (!(t >= 0.0F) || t >= 1.0F)
        return 0.0F;
    const float position = t * 13.0F;
    const int i = std::min(static_cast<int>(position), 12);
    const float f = position - static_cast<float>(i);
    return m_Table[2 + i] + (m_Table[3 + i] - m_Table[2 + i]) * f;
}

namespace
{
void Copy3(const float* from, float* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Normalise(float* v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

// Ray against the triangle a, b, c (Moller-Trumbore); the hit distance or -1.
float RayTriangle(const float* origin, const float* direction, const float* a, const float* b, const float* c)
{
    float e1[3], e2[3], p[3], s[3], q[3];
    for (int k = 0; k < 3; ++k)
    {
        e1[k] = b[k] - a[k];
        e2[k] = c[k] - a[k];
        s[k] = origin[k] - a[k];
    }
    p[0] = direction[1] * e2[2] - direction[2] * e2[1];
    p[1] = direction[2] * e2[0] - direction[0] * e2[2];
    p[2] = direction[0] * e2[1] - direction[1] * e2[0];
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-12F)
        return -1;
    const float inv = 1.0F / det;
    const float u = Dot(s, p) * inv;
    if (u < 0 || u > 1)
        return -1;
    q[0] = s[1] * e1[2] - s[2] * e1[1];
    q[1] = s[2] * e1[0] - s[0] * e1[2];
    q[2] = s[0] * e1[1] - s[1] * e1[0];
    const float v = Dot(direction, q) * inv;
    if (v < 0 || u + v > 1)
        return -1;
    return Dot(e2, q) * inv;
}
} // namespace

InputLight InputLight::From(const PointLight& light)
{
    InputLight out;
    out.type = kInputLightPoint;
    Copy3(light.m_Position, out.position);
    Copy3(light.m_Colour, out.colour);
    out.radius = light.m_Radius;
    if (light.m_FalloffTable)
        out.falloff = *light.m_FalloffTable;
    return out;
}

InputLight InputLight::From(const Spotlight& light)
{
    InputLight out;
    out.type = kInputLightSpot;
    Copy3(light.m_Position, out.position);
    Copy3(light.m_Direction, out.direction);
    Normalise(out.direction);
    Copy3(light.m_Colour, out.colour);
    out.radius = light.m_Radius;
    out.cosOuter = std::cos(light.m_OuterAngle * 0.5F);
    out.cosInner = std::cos(light.m_InnerAngle * 0.5F);
    if (light.m_FalloffTable)
        out.falloff = *light.m_FalloffTable;
    return out;
}

InputLight InputLight::From(const DirectionalLight& light)
{
    InputLight out;
    out.type = kInputLightDirectional;
    Copy3(light.m_Direction, out.direction);
    Normalise(out.direction);
    Copy3(light.m_Colour, out.colour);
    return out;
}

bool RayHitsPatch(const Geo::Array<Patch>& patches, const float origin[3], const float direction[3], float maxT)
{
    for (const Patch& patch : patches)
    {
        const float* c[4] = {patch.corners[0], patch.corners[1], patch.corners[2], patch.corners[3]};
        for (int tri = 0; tri < 2; ++tri)
        {
            const float t = tri == 0 ? RayTriangle(origin, direction, c[0], c[1], c[2]) : RayTriangle(origin, direction, c[0], c[2], c[3]);
            if (t > 0 && t < maxT)
                return true;
        }
    }
    return false;
}

void GatherLight(const InputLight& light, const Geo::Array<Patch>& patches, const SamplePoint& point, float out[3])
{
    out[0] = out[1] = out[2] = 0;
    float toLight[3];
    float distance = 1e30F;
    float attenuation = 1.0F;
    if (light.type == kInputLightDirectional)
    {
        for (int k = 0; k < 3; ++k)
            toLight[k] = -light.direction[k];
    }
    else
    {
        for (int k = 0; k < 3; ++k)
            toLight[k] = light.position[k] - point.position[k];
        distance = std::sqrt(Dot(toLight, toLight));
        if (distance <= 0 || light.radius <= 0)
            return;
        for (int k = 0; k < 3; ++k)
            toLight[k] /= distance;
        attenuation = light.falloff.Sample(distance / light.radius);
        if (light.type == kInputLightSpot)
        {
            const float cosAngle = -Dot(toLight, light.direction);
            const float span = light.cosInner - light.cosOuter;
            const float cone = span > 0 ? (cosAngle - light.cosOuter) / span : (cosAngle >= light.cosOuter ? 1.0F : 0.0F);
            attenuation *= std::clamp(cone, 0.0F, 1.0F);
        }
    }
    const float cosine = Dot(point.normal, toLight);
    if (cosine <= 0 || attenuation <= 0)
        return;
    // Start off the surface so the point's own patch does not shadow it.
    const float bias = 1e-4F;
    float origin[3];
    for (int k = 0; k < 3; ++k)
        origin[k] = point.position[k] + point.normal[k] * bias;
    if (RayHitsPatch(patches, origin, toLight, distance - 2 * bias))
        return;
    for (int k = 0; k < 3; ++k)
        out[k] = light.colour[k] * cosine * attenuation;
}

void EncodeRGBM5(const float colour[3], uint8_t out[4])
{
    const float kRange = 5.0F;
    float peak = std::max(std::max(colour[0], colour[1]), colour[2]) / kRange;
    peak = std::clamp(peak, 0.0F, 1.0F);
    const int alpha = static_cast<int>(std::ceil(peak * 255.0F));
    if (alpha <= 0)
    {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const float scale = 255.0F / (static_cast<float>(alpha) / 255.0F * kRange);
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::clamp(colour[k] * scale + 0.5F, 0.0F, 255.0F));
    out[3] = static_cast<uint8_t>(alpha);
}
} // namespace Razeradov
