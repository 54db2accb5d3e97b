#pragma once
// The sprite (class 213): a rectangle cut out of a 2D texture with a pivot
// (stored as an offset from the rectangle's centre, in pixels), a scale from
// pixels to units, a nine-slice border and the mesh that covers it (a quad,
// or tight: traced from the alpha channel; see SpriteRenderData). Stored in data files, or made at run time from a
// texture. The renderers draw GetRenderDataForPlayMode; the rect transform's
// reset reads GetBounds, the polygon collider's reset GenerateOutline.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Texture2D;

class Sprite : public NamedObject
{
public:
    Sprite(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Sprite() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 213; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Marks the UVs of every loaded sprite stale; each is recomputed at its
    // next AwakeFromLoad (after the textures were reloaded or resized).
    static void ReloadAll();

    // Builds the sprite from scratch: the rectangle (texture pixels) of the
    // texture (not null), the pivot as a fraction of the rectangle, the border
    // (left, bottom, right, top) in pixels. A tight mesh is traced from the
    // texture's alpha when asked for, the rectangle is at least 32 x 32 and
    // the texture keeps its pixels; a polygon sprite's mesh is made of the
    // given outlines (texture pixels). Otherwise the mesh is a quad.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrude,
                    SpriteMeshType meshType, const Vector4f& border, bool isPolygon, Polygon2DPaths* outlines);
    // Recomputes the UVs when they are stale and the texture resolves. Does
    // not call the base class's.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    // Left, bottom, right, top, in pixels.
    const Vector4f& GetBorder() const { return m_Border; }
    unsigned GetExtrude() const { return m_Extrude; }
    bool IsPolygon() const { return m_IsPolygon; }
    SpriteMeshType GetMeshType() const { return m_RD.GetMeshType(); }

    const SpriteRenderData& GetRenderDataForPlayMode() const { return m_RD; }
    SpriteRenderData& GetRenderDataForPlayMode() { return m_RD; }

    // Tests only: what an atlas packer sets, the texture rectangle and the packing bits.
    void SetPacking(const Rectf& textureRect, bool packed, bool rectanglePacked);

    // (min x, min y, max x, max y) texture coordinates of the texture
    // rectangle inside the border, and of the whole texture rectangle;
    // (0, 0, 1, 1) when the texture does not resolve. The flag has no effect.
    Vector4f GetInnerUVs(bool) const;
    Vector4f GetOuterUVs(bool) const;
    // The transparent margin (left, bottom, right, top) in pixels between the
    // rectangle and the texture rectangle. The flag has no effect.
    Vector4f GetPadding(bool) const;

    // The whole rectangle in units around position, mirrored on the flipped
    // axes; z extent 0.1.
    AABB GetBounds(const Vector2f& position, bool flipX, bool flipY) const;

    // Replaces paths with the outline in units: the mesh's boundary for a
    // polygon sprite, else the outline traced from the texture's alpha with
    // detail, alphaTolerance, holeDetection and extrude (negative: the
    // sprite's own). Returns 0.
    int GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int extrude) const;

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits;
    unsigned m_Extrude;
    bool m_IsPolygon;
};

void RegisterClass_Sprite();
