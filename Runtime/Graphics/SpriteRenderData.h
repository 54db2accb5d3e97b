#pragma once
// What a sprite draws with: its texture (and optional alpha texture), the
// part of the texture its mesh covers, the packing settings and the mesh.
// Only vertex positions are stored; the UVs come from uvTransform and are
// recomputed when the sprite is awakened, so a sprite packed rotated or
// mirrored needs no second mesh. The mesh lives in a reference-counted block
// (label Sprites) that render jobs hold while the main thread replaces it:
// every change goes through UnshareData, so a held block is never written.
//
// Threads: main thread; a job may read a block it holds a reference to.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class Texture2D;

enum SpriteMeshType
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1,
};

// How a sprite was packed into its texture; values above 4 leave the UVs alone.
enum SpritePackingRotation
{
    kSPRNone = 0,
    kSPRFlipHorizontal = 1,
    kSPRFlipVertical = 2,
    kSPRRotate180 = 3,
    kSPRRotate90 = 4,  // texture axes swapped
};

// SpriteVertex (position and UV) comes with the outline utilities. Only the
// position is stored; data of the vertex's first version also holds the UV.
template<>
struct SerializeTraits<SpriteVertex>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 12;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(SpriteVertex& vertex, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(vertex.pos, "pos", kTransferUsingFlowMappingStyle);
        if (transfer.IsOldVersion(1))
            transfer.Transfer(vertex.uv, "uv");
    }
};

class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData() : vertices(kMemDynamicArray), indices(kMemDynamicArray) {}

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;  // three per triangle
};

struct SpriteRenderData
{
    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData& other);
    SpriteRenderData& operator=(const SpriteRenderData& other);

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;          // in texture pixels: the part the mesh covers
    Vector2f textureRectOffset; // textureRect origin minus the sprite rectangle's
    // Bit 0: packed into an atlas; bit 1: rectangle packing; bits 2-5: a
    // SpritePackingRotation; bit 6: a SpriteMeshType.
    uint32_t settingsRaw;
    Vector4f uvTransform;  // position to texture pixels: x scale, x offset, y scale, y offset
    bool uvDirty;

    bool IsPackedTightly() const { return (settingsRaw & 3u) == 1u; }
    SpritePackingRotation GetPackingRotation() const { return (SpritePackingRotation)((settingsRaw >> 2) & 0xFu); }
    void SetPackingRotation(SpritePackingRotation rotation) { settingsRaw = (settingsRaw & ~(0xFu << 2)) | (((uint32_t)rotation & 0xFu) << 2); }
    SpriteMeshType GetMeshType() const { return (SpriteMeshType)((settingsRaw >> 6) & 1u); }
    void SetMeshType(SpriteMeshType type) { settingsRaw = (settingsRaw & ~(1u << 6)) | (((uint32_t)type & 1u) << 6); }

    // The mesh block; an empty one is made when there is none.
    SharedSpriteRenderData* GetSharedData();
    const SharedSpriteRenderData* GetSharedData() const { return const_cast<SpriteRenderData*>(this)->GetSharedData(); }
    // Makes the block private (count 1) before a change: a block anyone else
    // holds is copied, with exact capacity, and the copy kept.
    void UnshareData();

    // A quad of the rectangle around the pivot (offset from its centre, in pixels).
    void GenerateQuadMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // A tight mesh traced from the texture's alpha (or, for a polygon, from
    // the given outlines in texture pixels); outRect gets the tight
    // rectangle within the sprite's. No mesh when the rectangle is unusable
    // or the pixels cannot be read (logged). owner names the sprite in errors.
    void GenerateFullMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits, unsigned extrude, Rectf* outRect, bool isPolygon,
                          Polygon2DPaths* outlines, const Object* owner);

    // Recomputes the UVs when stale or forced and the texture resolves; with
    // no texture nothing changes and uvDirty stays set.
    void CalculateUVsIfNeeded(bool force, const Vector2f& pivot, const Rectf& rect);
    static void RecalculateUVs(dynamic_array<SpriteVertex>& vertices, const Texture2D& texture, const Vector2f& pivot, const Rectf& rect,
                               const Vector4f& uvTransform, const Rectf& textureRect, const Vector2f& textureRectOffset,
                               SpritePackingRotation rotation);

    // Refuses a loaded mesh whose indices do not make triangles of its
    // vertices (count not a multiple of 3, or an index past the vertices):
    // logs with the owner's instance ID and empties the mesh. True when kept.
    bool ValidateMesh(int ownerInstanceID);

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    SharedSpriteRenderData* m_SharedData;
};
