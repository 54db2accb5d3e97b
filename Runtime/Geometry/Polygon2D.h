#pragma once
// A 2-D polygon as an ordered list of paths (closed point loops), for sprite
// physics shapes and UI. Owns its point storage; not to be modified from two
// threads at once.

#include <cstdint>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Math/Vector2.h"

typedef dynamic_array<Vector2f> Polygon2DPath;
typedef std::vector<Polygon2DPath, stl_allocator<Polygon2DPath, kMemGeometry>> Polygon2DPaths;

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
    // Added paths are empty; a smaller count drops the last paths.
    void SetPathCount(int count) { m_Paths.resize(count > 0 ? (size_t)count : 0); }

    // Stored as a "Polygon2D" holding its paths in "m_Paths".
    static const char* GetTypeString() { return "Polygon2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

    // Replaces all paths with the sprite's outline, moved by offset; returns the
    // sprite's status. Any sprite type with the outline query
    // GenerateOutline(detail, alphaTolerance, holeDetection, paths, extrude)
    // will do: sprites live above this library.
    template<class SpriteType>
    int GenerateFrom(const SpriteType& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance, bool holeDetection)
    {
        m_Paths.clear();
        const int status = sprite.GenerateOutline(detail, alphaTolerance, holeDetection, m_Paths, -1);
        MovePaths(offset);
        return status;
    }
    // One path of n points clockwise from the top: offset + scale * (sin, cos) of
    // the accumulated angle. No points for n <= 0.
    void GenerateNSidedPolygon(int n, const Vector2f& scale, const Vector2f& offset);

private:
    void MovePaths(const Vector2f& offset);

    Polygon2DPaths m_Paths;
};
