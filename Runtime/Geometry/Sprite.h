#pragma once
// The part of a sprite that the 2-D polygon code uses: its outline as paths in
// units. Until the sprite subsystem exists this holds an outline given in pixels
// (as a custom physics shape would) and its pixels-per-unit value.

#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Math/Vector2.h"

typedef dynamic_array<Vector2f> Polygon2DPath;
typedef std::vector<Polygon2DPath, stl_allocator<Polygon2DPath, kMemGeometry>> Polygon2DPaths;

class Sprite
{
public:
    Sprite() : m_PixelsToUnits(100.0F) {}

    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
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
    Polygon2DPaths m_Outline;
};
