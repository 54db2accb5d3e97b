#pragma once
// The bridge between sprites and the mesh generator: the whole texture
// pixels a sprite rectangle covers, tight meshes and outlines traced from a
// texture's alpha, and an outline derived from an existing triangle mesh.
//
// Threads: main thread (reads texture pixels).

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;

// One vertex of a sprite mesh: the local position in world units (z is 0 for
// generated meshes) and the texture coordinates, computed at load.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};

// Rounds rect out to whole pixels (x0, y0 inclusive, x1, y1 exclusive,
// clamped to the texture) and returns true when the rectangle is unusable:
// it starts left of or below the texture, overshoots it by more than one
// pixel, or is empty after clamping.
bool GetSpriteMeshRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1, int& y1);

// Traces (or, with useGivenOutlines and a non-empty outlines list, takes)
// the outline of rect in texture and fills the requested outputs:
// - outlines: the traced outlines in pixels relative to the pivot (in:
//   given outlines in texture pixels);
// - vertices and indices: the mesh, positions in units ((pixel - pivot) /
//   pixelsToUnits, z 0), uvs zero, triangles wound opposite to the traced
//   polygons; left untouched when no triangle comes out;
// - outRect: the tight rectangle in pixels of the rectangle's own block;
// - uvTransform: (pixelsToUnits, pivot x + rect x, pixelsToUnits, pivot y + rect y).
// offset is the pivot's offset from the rectangle's centre, in pixels. detail:
// 1 keeps the most vertices, 0 the fewest, negative selects it from the area.
// An unresolved texture or an unusable rectangle gives nothing; unreadable
// pixels log an error. meshOwner names the object in the error logged when
// the mesh would exceed 65,535 vertices (then no mesh is written). Returns
// false when the mesh was asked for and could not be built for a reason
// that was logged.
bool GenerateSpriteOutline(PPtr<Texture2D> texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, uint8_t alphaTolerance, bool holeDetection, unsigned extrude, bool useGivenOutlines,
                           Polygon2DPaths* outlines, dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                           Rectf* outRect, Vector4f* uvTransform, const Object* meshOwner = nullptr);

// The boundary of a triangle mesh (edges used by one triangle), chained into
// loops that follow one another in outline; empty without boundary edges.
void GenerateOutlineFromMeshData(const dynamic_array<uint16_t>& indices, const dynamic_array<SpriteVertex>& vertices,
                                 dynamic_array<Vector2f>& outline);
