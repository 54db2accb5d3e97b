#include "Runtime/Graphics/LineBuilder.h"

#include <cmath>

namespace
{
    ColorRGBA32 LerpColor(const ColorRGBA32& from, const ColorRGBA32& to, float t)
    {
        return ColorRGBA32(Lerp(from.ToColorRGBAf(), to.ToColorRGBAf(), t));
    }
}

void Build3DLine(LineParameters* parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    const LineParameters& p = *parameters;
    LineVertex* out = static_cast<LineVertex*>(p.outVertices);
    MinMaxAABB box;
    const float last = (float)(count - 1);
    Vector3f next = p.worldToCamera.MultiplyPoint3(points[0]);
    Vector3f d(0.0F, 0.0F, 0.0F);
    for (int i = 0; i < count; ++i)
    {
        const float t = (float)i / last;
        const Vector3f c = next;
        if (i < count - 1)
        {
            next = p.worldToCamera.MultiplyPoint3(points[i + 1]);
            d = c - next;
        }
        float sx = c.y * d.z - c.z * d.y;
        float sy = c.z * d.x - c.x * d.z;
        const float length = std::sqrt(sx * sx + sy * sy);
        if (length != 0.0F)
        {
            sx /= length;
            sy /= length;
        }
        const float halfWidth = ((1.0F - t) * p.startWidth + t * p.endWidth) * 0.5F;
        const float ox = halfWidth * sx, oy = halfWidth * sy;
        const ColorRGBA32 color = p.useGradient ? p.gradient.GetFixed((uint32_t)(t * 262143.0F)) : LerpColor(p.startColor, p.endColor, t);
        LineVertex& a = out[2 * i];
        a.position = p.cameraToWorld.MultiplyPoint3(Vector3f(c.x - ox, c.y - oy, c.z));
        a.color = color;
        a.u = t;
        a.v = 1.0F;
        LineVertex& b = out[2 * i + 1];
        b.position = p.cameraToWorld.MultiplyPoint3(Vector3f(c.x + ox, c.y + oy, c.z));
        b.color = color;
        b.u = t;
        b.v = 0.0F;
        box.Encapsulate(points[i]);
    }
    box.Encapsulate(points[count - 1]);
    if (p.outAABB != nullptr)
        *p.outAABB = box;
}
