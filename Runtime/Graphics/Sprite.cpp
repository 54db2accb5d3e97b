#include "Runtime/Graphics/Sprite.h"

#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"

template<class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // A block a job holds is never read into or written from.
    if (transfer.IsReading() || transfer.IsWriting())
        UnshareData();
    SharedSpriteRenderData& mesh = *GetSharedData();
    transfer.Transfer(mesh.vertices, "vertices");
    transfer.Transfer(mesh.indices, "indices");
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset", kTransferUsingFlowMappingStyle);
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform", kTransferUsingFlowMappingStyle);
}

Sprite::Sprite(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Rect(0.0F, 0.0F, 0.0F, 0.0F), m_Offset(0.0F, 0.0F), m_Border(0.0F, 0.0F, 0.0F, 0.0F), m_PixelsToUnits(100.0F),
      m_Extrude(0), m_IsPolygon(false)
{
}

Sprite::~Sprite() = default;

Object* Sprite::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Sprite>(label, mode); }

void Sprite::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Sprite", (int)sizeof(Sprite), &Sprite::PRODUCE, false, false);
}

void RegisterClass_Sprite()
{
    RegisterInitializeClassCallback(Sprite::GetClassIDStatic(), &Sprite::RegisterClass, nullptr, nullptr, nullptr);
}

template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Border, "m_Border", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    if (transfer.IsReading())
    {
        m_RD.ValidateMesh(GetInstanceID());
        // settingsRaw holds the packing rotation in four bits, of which five values are rotations.
        const int64_t rotation = CheckStoredEnum((m_RD.settingsRaw >> 2) & 0xFu, kSPRNone, kSPRRotate90, kSPRNone, "the packing rotation of m_RD", this);
        m_RD.SetPackingRotation((SpritePackingRotation)rotation);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Sprite)
// Out of line for the transfer kinds that tests and tools call directly
// (the redirects above may inline theirs).
template void Sprite::Transfer(StreamedBinaryWrite<false>&);
template void Sprite::Transfer(StreamedBinaryRead<false>&);
template void Sprite::Transfer(StreamedBinaryRead<true>&);
template void Sprite::Transfer(SafeBinaryRead&);

void Sprite::ReloadAll()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(GetClassIDStatic(), sprites);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->m_RD.uvDirty = true;
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrude,
                        SpriteMeshType meshType, const Vector4f& border, bool isPolygon, Polygon2DPaths* outlines)
{
    m_Rect = rect;
    m_Offset.x = (rect.x + rect.width * pivot.x) - (rect.x + rect.width * 0.5F);
    m_Offset.y = (rect.y + rect.height * pivot.y) - (rect.y + rect.height * 0.5F);
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = isPolygon;
    m_RD.texture = texture;

    const SharedTextureData* pixels = texture != nullptr ? texture->GetTextureData() : nullptr;
    const bool keepsPixels = pixels != nullptr && pixels->GetData() != nullptr;
    const bool tight = isPolygon || (meshType == kSpriteMeshTypeTight && rect.width >= 32.0F && rect.height >= 32.0F && keepsPixels);
    if (tight)
    {
        Rectf out(0.0F, 0.0F, 0.0F, 0.0F);
        m_RD.GenerateFullMesh(m_Rect, m_Offset, pixelsToUnits, extrude, &out, isPolygon, outlines, this);
        m_RD.textureRect = Rectf(out.x + m_Rect.x, out.y + m_Rect.y, out.width, out.height);
        m_RD.SetMeshType(kSpriteMeshTypeTight);
    }
    else
    {
        m_RD.GenerateQuadMesh(m_Rect, m_Offset, pixelsToUnits);
        m_RD.textureRect = m_Rect;
        // A tight request that fell back to a quad still records the type.
        m_RD.SetMeshType((SpriteMeshType)((unsigned)meshType & 1u));
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
    m_RD.uvDirty = true;
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode)
{
    // An axis without size (a failed tight mesh) takes the centre.
    const Rectf& tr = m_RD.textureRect;
    Vector2f pivot(0.5F, 0.5F);
    if (tr.width != 0.0F)
        pivot.x = ((tr.x + tr.width * 0.5F) + m_Offset.x - tr.x) / tr.width;
    if (tr.height != 0.0F)
        pivot.y = ((tr.y + tr.height * 0.5F) + m_Offset.y - tr.y) / tr.height;
    m_RD.CalculateUVsIfNeeded(false, pivot, m_Rect);
}

void Sprite::SetPacking(const Rectf& textureRect, bool packed, bool rectanglePacked)
{
    m_RD.textureRect = textureRect;
    m_RD.settingsRaw = (m_RD.settingsRaw & ~3u) | (packed ? 1u : 0u) | (rectanglePacked ? 2u : 0u);
}

AABB Sprite::GetBounds(const Vector2f& position, bool flipX, bool flipY) const
{
    const float p = m_PixelsToUnits;
    const float w = m_Rect.width / p;
    const float h = m_Rect.height / p;
    const float ox = m_Offset.x / p;
    const float oy = m_Offset.y / p;
    float left = w * -0.5F - ox + position.x;
    float right = w * 0.5F - ox + position.x;
    float bottom = h * -0.5F - oy + position.y;
    float top = h * 0.5F - oy + position.y;
    if (flipX)
    {
        const float oldLeft = left;
        left = -right;
        right = -oldLeft;
    }
    if (flipY)
    {
        const float oldBottom = bottom;
        bottom = -top;
        top = -oldBottom;
    }
    return AABB(Vector3f((left + right) * 0.5F, (bottom + top) * 0.5F, 0.0F), Vector3f((right - left) * 0.5F, (top - bottom) * 0.5F, 0.1F));
}

Vector4f Sprite::GetPadding(bool) const
{
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    return Vector4f(to.x, to.y, m_Rect.width - (to.x + tr.width), m_Rect.height - (to.y + tr.height));
}

Vector4f Sprite::GetOuterUVs(bool) const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0F, 0.0F, 1.0F, 1.0F);
    const float iw = 1.0F / (float)texture->GetGLWidth();
    const float ih = 1.0F / (float)texture->GetGLHeight();
    const Rectf& tr = m_RD.textureRect;
    return Vector4f(iw * tr.x, ih * tr.y, iw * (tr.x + tr.width), ih * (tr.y + tr.height));
}

Vector4f Sprite::GetInnerUVs(bool) const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0F, 0.0F, 1.0F, 1.0F);
    const float W = (float)texture->GetGLWidth();
    const float H = (float)texture->GetGLHeight();
    const Vector4f pad = GetPadding(false);
    const Vector4f& b = m_Border;
    const Rectf& tr = m_RD.textureRect;
    return Vector4f((tr.x + b.x - pad.x) / W, (tr.y + b.y - pad.y) / H, (tr.x + tr.width - (b.z - pad.z)) / W,
                    (tr.y + tr.height - (b.w - pad.w)) / H);
}

int Sprite::GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection, Polygon2DPaths& paths, int extrude) const
{
    paths.clear();
    if (m_IsPolygon)
    {
        // The mesh's own boundary, in units already; the reference keeps the
        // block alive should the sprite be changed meanwhile.
        SharedSpriteRenderData* mesh = const_cast<SpriteRenderData&>(m_RD).GetSharedData();
        mesh->AddRef();
        paths.resize(1);
        GenerateOutlineFromMeshData(mesh->indices, mesh->vertices, paths[0]);
        mesh->Release(kMemSprites);
        return 0;
    }
    const unsigned usedExtrude = extrude < 0 ? m_Extrude : (unsigned)extrude;
    GenerateSpriteOutline(m_RD.texture, m_PixelsToUnits, m_Rect, m_Offset, detail, alphaTolerance, holeDetection, usedExtrude, true, &paths,
                          nullptr, nullptr, nullptr, nullptr, this);
    const float scale = 1.0F / m_PixelsToUnits;
    for (Polygon2DPath& path : paths)
        for (Vector2f& point : path)
            point *= scale;
    return 0;
}
