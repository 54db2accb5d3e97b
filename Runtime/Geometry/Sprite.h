#pragma once
// The part of a sprite that the 2-D polygon code and the rect transform's smart
// reset use: its outline as paths in units, its rectangle in pixels, its pivot
// and its bounds in units. Until the sprite subsystem exists this holds an
// outline given in pixels (as a custom physics shape would), the rectangle, the
// pivot (a fraction of the rectangle) and the pixels-per-unit value.

#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

typedef dynamic_array<Vector2f> Polygon2DPath;
typedef std::vector<Polygon2DPath, stl_allocator<Polygon2DPath, kMemGeometry>> Polygon2DPaths;

class Sprite
{
public:
    Sprite() : m_PixelsToUnits(100.0F), m_Rect(0.0F, 0.0F, 0.0F, 0.0F), m_Pivot(0.5F, 0.5F) {}

    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetRect(const Rectf& rectInPixels) { m_Rect = rectInPixels; }
    const Rectf& GetRect() const { return m_Rect; }
    // A fraction of the rectangle; (0.5, 0.5) is its centre.
    void SetPivot(const Vector2f& pivot) { m_Pivot = pivot; }
    const Vector2f& GetPivot() const { return m_Pivot; }

    // The bounds in units (size = rectangle / pixels per unit) with the pivot at
    // offset, mirrored on the flipped axes; z extent 0.1.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
    {
        const float scale = m_PixelsToUnits != 0.0F ? 1.0F / m_PixelsToUnits : 0.0F;
        const Vector2f size(m_Rect.width * scale, m_Rect.height * scale);
        float minX = -m_Pivot.x * size.x;
        float minY = -m_Pivot.y * size.y;
        if (flipX)
            minX = -(minX + size.x);
        if (flipY)
            minY = -(minY + size.y);
        const Vector3f extent(size.x * 0.5F, size.y * 0.5F, 0.1F);
        return AABB(Vector3f(minX + extent.x + offset.x, minY + extent.y + offset.y, 0.0F), extent);
    }

    // The outline in pixels, one path per closed loop.
    void SetOutline(const Polygon2DPaths& outlineInPixels) { m_Outline = outlineInPixels; }

    // Replaces paths with the outline in units (pixels / pixels per unit). detail,
    // alphaTolerance, holeDetection and extrude (negative: the sprite's own
    // setting) steer texture tracing, which a given outline does not need.
    // Returns 0 on success.
    int GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int extrude) const
    {
        paths = m_Outline;
        const float scale = m_PixelsToUnits != 0.0F ? 1.0F / m_PixelsToUnits : 0.0F;
        for (Polygon2DPath& path : paths)
            for (Vector2f& p : path)
                p *= scale;
        return 0;
    }

private:
    float m_PixelsToUnits;
    Rectf m_Rect;
    Vector2f m_Pivot;
    Polygon2DPaths m_Outline;
};
