#pragma once
// A 2-D polygon as an ordered list of paths (closed point loops), for sprite
// physics shapes and UI. Owns its point storage; not to be modified from two
// threads at once.

#include "Runtime/Geometry/Sprite.h"

class Polygon2D
{
public:
    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();

    void Reset();
    // Replaces path index with a copy of points. A polygon without paths gets one
    // for index 0; any other index outside the paths logs an error and changes nothing.
    void SetPath(int index, const Polygon2DPath& points);
    const Polygon2DPath& GetPath(int index) const { return m_Paths[index]; }
    int GetPathCount() const { return (int)m_Paths.size(); }
    int GetTotalPointCount() const;
    void Clear() { m_Paths.clear(); }

    // Replaces all paths with the sprite's outline, moved by offset; returns the
    // sprite's status.
    int GenerateFrom(const Sprite& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance, bool holeDetection);
    // One path of n points clockwise from the top: offset + scale * (sin, cos) of
    // the accumulated angle. No points for n <= 0.
    void GenerateNSidedPolygon(int n, const Vector2f& scale, const Vector2f& offset);

private:
    Polygon2DPaths m_Paths;
};
