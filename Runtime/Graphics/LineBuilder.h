#pragma once
// Camera-facing triangle strips along a polyline (trails): two vertices per
// point, offset sideways in camera space by half the width interpolated from
// the first point (start width) to the last (end width), coloured from a
// five-key gradient spread evenly along the line, u running 0 to 1.
//
// Threads: any; Build3DLine reads only its arguments and writes only its outputs.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// kKeyCount colour keys spread evenly at t = 0, 1 / (kKeyCount - 1), ..., 1,
// blended in 8-bit fixed point.
template<int kKeyCount>
struct GradientDeprecated
{
    ColorRGBA32 m_Color[kKeyCount];

    // The colour at a 16.16 fixed-point position: key (t >> 16) blended
    // toward the next one by ((t >> 8) & 255) / 256, two channels at a time.
    ColorRGBA32 GetFixed(uint32_t t) const
    {
        const uint32_t key = t >> 16;
        const uint32_t fraction = (t >> 8) & 255u;
        const uint32_t from = m_Color[key].GetPacked();
        const uint32_t to = m_Color[key + 1 < (uint32_t)kKeyCount ? key + 1 : key].GetPacked();
        const uint32_t fromRB = from & 0x00FF00FFu, fromGA = (from >> 8) & 0x00FF00FFu;
        const uint32_t toRB = to & 0x00FF00FFu, toGA = (to >> 8) & 0x00FF00FFu;
        // Per 16-bit lane: (from * (256 - f) + to * f) / 256 = from + (to - from) * f / 256,
        // at most 255 * 256, so no lane carries into the next.
        const uint32_t rb = ((fromRB * (256u - fraction) + toRB * fraction) >> 8) & 0x00FF00FFu;
        const uint32_t ga = ((fromGA * (256u - fraction) + toGA * fraction) >> 8) & 0x00FF00FFu;
        return ColorRGBA32(rb | (ga << 8));
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        char name[] = "m_Color[0]";
        for (int i = 0; i < kKeyCount; ++i)
        {
            name[8] = (char)('0' + i);
            transfer.Transfer(m_Color[i], name);
        }
    }
};

struct LineParameters
{
    void* outVertices = nullptr;
    MinMaxAABB* outAABB = nullptr;
    GradientDeprecated<5> gradient;
    ColorRGBA32 startColor;
    ColorRGBA32 endColor;
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    float startWidth = 1.0F;
    float endWidth = 1.0F;
    bool useGradient = true;
};

// One strip vertex: world position, colour, texture coordinate (24 bytes).
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineVertex) == 24, "a strip vertex is 24 bytes");

// Writes 2 * count vertices to parameters->outVertices (as a triangle strip)
// and sets *parameters->outAABB (when given) to the box of the points. Fewer than two
// points write nothing.
void Build3DLine(LineParameters* parameters, const Vector3f* points, int count);
