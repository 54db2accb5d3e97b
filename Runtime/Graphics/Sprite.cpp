#include "Runtime/Graphics/Sprite.h"

#include <algorithm>

#include "Runtime/Graphics/Texture2D.h"

Sprite::Sprite(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    Reset();
}

void Sprite::Reset()
{
    NamedObject::Reset();
    m_PixelsToUnits = 100.0F;
    m_Rect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    m_Pivot = Vector2f(0.5F, 0.5F);
    m_Border = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    m_Extrude = 0;
    m_MeshType = kSpriteMeshTypeTight;
    m_RenderData = SpriteRenderData();
    m_RenderData.textureRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    m_Outline.clear();
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrude,
                        SpriteMeshType meshType, const Vector4f& border, bool, const Polygon2DPaths* outline)
{
    m_Rect = rect;
    m_Pivot = pivot;
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_MeshType = meshType;
    m_Border = border;
    m_RenderData = SpriteRenderData();
    m_RenderData.texture = texture;
    m_RenderData.textureRect = rect;
    m_Outline.clear();
    if (outline != nullptr)
        m_Outline = *outline;
}

void Sprite::SetPacking(const Rectf& textureRect, bool packed, bool rectanglePacked)
{
    m_RenderData.textureRect = textureRect;
    m_RenderData.settingsRaw = (packed ? 1u : 0u) | (rectanglePacked ? 2u : 0u);
}

namespace
{
    bool TextureSize(const SpriteRenderData& data, float& width, float& height)
    {
        const Texture2D* texture = data.texture;
        if (texture == nullptr || texture->GetDataWidth() <= 0 || texture->GetDataHeight() <= 0)
            return false;
        width = (float)texture->GetDataWidth();
        height = (float)texture->GetDataHeight();
        return true;
    }
}

Vector4f Sprite::GetOuterUVs(bool) const
{
    float width, height;
    if (!TextureSize(m_RenderData, width, height))
        return Vector4f();
    const Rectf& r = m_RenderData.textureRect;
    return Vector4f(r.x / width, r.y / height, (r.x + r.width) / width, (r.y + r.height) / height);
}

Vector4f Sprite::GetInnerUVs(bool inDrawnTexture) const
{
    float width, height;
    if (!TextureSize(m_RenderData, width, height))
        return Vector4f();
    // The border is measured on the rectangle; the padding around the
    // texture rectangle already takes part of it.
    const Vector4f padding = GetPadding(inDrawnTexture);
    const Rectf& r = m_RenderData.textureRect;
    const float left = r.x + std::max(0.0F, m_Border.x - padding.x);
    const float bottom = r.y + std::max(0.0F, m_Border.y - padding.y);
    const float right = r.x + r.width - std::max(0.0F, m_Border.z - padding.z);
    const float top = r.y + r.height - std::max(0.0F, m_Border.w - padding.w);
    return Vector4f(left / width, bottom / height, right / width, top / height);
}

Vector4f Sprite::GetPadding(bool) const
{
    const Rectf& r = m_RenderData.textureRect;
    const Vector2f& offset = m_RenderData.textureRectOffset;
    return Vector4f(offset.x, offset.y, m_Rect.width - r.width - offset.x, m_Rect.height - r.height - offset.y);
}

AABB Sprite::GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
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

int Sprite::GenerateOutline(float, uint8_t, bool, Polygon2DPaths& paths, int) const
{
    paths = m_Outline;
    const float scale = m_PixelsToUnits != 0.0F ? 1.0F / m_PixelsToUnits : 0.0F;
    for (Polygon2DPath& path : paths)
        for (Vector2f& p : path)
            p *= scale;
    return 0;
}

namespace
{
    int s_ReloadAllCount = 0;
}

void Sprite::ReloadAll() { ++s_ReloadAllCount; }

int Sprite::GetReloadAllCount() { return s_ReloadAllCount; }
