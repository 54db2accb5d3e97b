#pragma once
// Stand-in for the sprite (class 213) until the sprite code exists: a
// rectangle of a texture with its pivot, pixels-per-unit value, border and
// the render data the renderers draw with, the outline the 2-D polygon code
// reads (given in pixels, as a custom physics shape would be) and the bounds
// the rect transform's smart reset reads. RegisterTextureAndSpriteStandIns
// gives the class-table row its factory. The sprite code replaces it here.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;

enum SpriteMeshType
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1,
};

// What the renderers draw a sprite with in play mode.
struct SpriteRenderData
{
    PPtr<Texture2D> texture;
    Rectf textureRect;
    Vector2f textureRectOffset;  // of textureRect within the sprite's rectangle
    // Bit 0: packed into an atlas; bit 1: packed as a rectangle. The low two
    // bits equal 1 for a sprite packed tightly, whose texture rectangle is not its own.
    uint32_t settingsRaw = 0;

    bool IsPackedTightly() const { return (settingsRaw & 3u) == 1u; }
};

class Sprite : public NamedObject
{
public:
    Sprite(MemLabelIdentifier label, ObjectCreationMode mode);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 213; }
    // Rebuilds every sprite's render data after the textures were reloaded
    // (stand-in: counted, in GetReloadAllCount).
    static void ReloadAll();
    static int GetReloadAllCount();

    void Reset() override;

    // Sets the sprite up as the rectangle (in pixels) of the texture, with the
    // pivot as a fraction of the rectangle and the border (left, bottom,
    // right, top) in pixels. outline, when given, is the outline in pixels.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrude,
                    SpriteMeshType meshType, const Vector4f& border, bool generateFallbackPhysicsShape, const Polygon2DPaths* outline);

    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetRect(const Rectf& rectInPixels) { m_Rect = rectInPixels; }
    const Rectf& GetRect() const { return m_Rect; }
    // A fraction of the rectangle; (0.5, 0.5) is its centre.
    void SetPivot(const Vector2f& pivot) { m_Pivot = pivot; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Left, bottom, right, top, in pixels.
    const Vector4f& GetBorder() const { return m_Border; }
    unsigned GetExtrude() const { return m_Extrude; }
    SpriteMeshType GetMeshType() const { return m_MeshType; }

    const SpriteRenderData& GetRenderDataForPlayMode() const { return m_RenderData; }
    // What an atlas packer sets: the texture rectangle and the packing bits.
    void SetPacking(const Rectf& textureRect, bool packed, bool rectanglePacked);

    // (left, bottom, right, top) as texture coordinates of the texture
    // rectangle inside the border, and of the whole texture rectangle; zero
    // without a texture. The flag (true where the bindings ask) wants them in
    // the texture the sprite is drawn from, the only one a sprite has here.
    Vector4f GetInnerUVs(bool inDrawnTexture) const;
    Vector4f GetOuterUVs(bool inDrawnTexture) const;
    // The space between the rectangle and its texture rectangle (left,
    // bottom, right, top) in pixels; the flag as above.
    Vector4f GetPadding(bool inDrawnTexture) const;

    // The bounds in units (size = rectangle / pixels per unit) with the pivot at
    // offset, mirrored on the flipped axes; z extent 0.1.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const;

    // The outline in pixels, one path per closed loop.
    void SetOutline(const Polygon2DPaths& outlineInPixels) { m_Outline = outlineInPixels; }

    // Replaces paths with the outline in units (pixels / pixels per unit). detail,
    // alphaTolerance, holeDetection and extrude (negative: the sprite's own
    // setting) steer texture tracing, which a given outline does not need.
    // Returns 0 on success.
    int GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int extrude) const;

private:
    float m_PixelsToUnits;
    Rectf m_Rect;
    Vector2f m_Pivot;
    Vector4f m_Border;
    unsigned m_Extrude;
    SpriteMeshType m_MeshType;
    SpriteRenderData m_RenderData;
    Polygon2DPaths m_Outline;
};
