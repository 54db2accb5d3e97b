#include "UIFramework/Graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    Image::Vector2Array Image::s_SliceEdges;
    Image::Vector2Array Image::s_SliceUVs;
    Image::Vector3Array Image::s_FillPositions;
    Image::Vector3Array Image::s_FillUVs;

    namespace
    {
        Vector4 Divided(Vector4 v, float by) { return Vector4(v.x / by, v.y / by, v.z / by, v.w / by); }
    }

    void Image::Ctor()
    {
        m_FillCenter = true;
        m_FillMethod = FillMethod::Radial360;
        m_FillAmount = 1.0F;
        m_FillClockwise = true;
        m_AlphaHitThreshold = 1.0F;
        Super::Ctor();
        set_useLegacyMeshGeneration(false);
        if (!s_SliceEdges)
        {
            s_SliceEdges = Vector2Array::New(4);
            s_SliceUVs = Vector2Array::New(4);
            s_FillPositions = Vector3Array::New(4);
            s_FillUVs = Vector3Array::New(4);
        }
    }

    void Image::SetDirtyIf(bool changed)
    {
        if (changed)
            SetVerticesDirty();
    }

    void Image::set_sprite(Sprite* value)
    {
        if (SetPropertyUtility::SetClass(m_Sprite, value))
            SetAllDirty();
    }

    Sprite* Image::get_overrideSprite() { return m_SpriteOverride ? m_SpriteOverride.Get() : m_Sprite.Get(); }

    void Image::set_overrideSprite(Sprite* value)
    {
        if (SetPropertyUtility::SetClass(m_SpriteOverride, value))
            SetAllDirty();
    }

    void Image::set_type(Type value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_Type, value)); }
    void Image::set_preserveAspect(bool value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_PreserveAspect, value)); }
    void Image::set_fillCenter(bool value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_FillCenter, value)); }
    void Image::set_fillMethod(FillMethod value)
    {
        if (!SetPropertyUtility::SetStruct(m_FillMethod, value))
            return;
        SetVerticesDirty();
        m_FillOrigin = 0;
    }
    void Image::set_fillAmount(float value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value))); }
    void Image::set_fillClockwise(bool value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_FillClockwise, value)); }
    void Image::set_fillOrigin(int32_t value) { SetDirtyIf(SetPropertyUtility::SetStruct(m_FillOrigin, value)); }

    bool Image::get_hasBorder()
    {
        Sprite* active = get_overrideSprite();
        if (!ObjectRef<Sprite>(active))
            return false;
        return active->get_border().get_sqrMagnitude() > 0.0F;
    }

    float Image::get_pixelsPerUnit()
    {
        float spritePixelsPerUnit = m_Sprite ? m_Sprite->get_pixelsPerUnit() : 100.0F;
        Canvas* canvas = get_canvas();
        float referencePixelsPerUnit = ObjectRef<Canvas>(canvas) ? canvas->get_referencePixelsPerUnit() : 100.0F;
        return spritePixelsPerUnit / referencePixelsPerUnit;
    }

    Texture* Image::get_mainTexture()
    {
        Sprite* active = get_overrideSprite();
        if (ObjectRef<Sprite>(active))
            return active->get_texture();
        Material* material = get_material();
        if (ObjectRef<Material>(material) && ObjectRef<Texture>(material->get_mainTexture()))
            return material->get_mainTexture();
        return s_WhiteTextureCache.Get();
    }

    void Image::SetNativeSize()
    {
        Sprite* active = get_overrideSprite();
        if (!ObjectRef<Sprite>(active))
            return;
        Rect rect = active->get_rect();
        float w = rect.width / get_pixelsPerUnit();
        float h = rect.height / get_pixelsPerUnit();
        RectTransform* transform = get_rectTransform();
        transform->set_anchorMax(transform->get_anchorMin());
        transform->set_sizeDelta(Vector2(w, h));
        SetAllDirty();
    }

    float Image::PreferredSize(int32_t axis)
    {
        Sprite* active = get_overrideSprite();
        if (!ObjectRef<Sprite>(active))
            return 0.0F;
        Vector2 size = m_Type == Type::Sliced || m_Type == Type::Tiled ? Sprites::DataUtility::GetMinSize(active) : active->get_rect().get_size();
        return (axis == 0 ? size.x : size.y) / get_pixelsPerUnit();
    }

    float Image::get_preferredWidth() { return PreferredSize(0); }
    float Image::get_preferredHeight() { return PreferredSize(1); }

    void Image::OnAfterDeserialize()
    {
        bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
        if (m_FillOrigin < 0 || (linear && m_FillOrigin > 1) || (!linear && m_FillOrigin > 3))
            m_FillOrigin = 0;
        m_FillAmount = Mathf::Clamp01(m_FillAmount);
    }

    bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
    {
        if (m_AlphaHitThreshold >= 1.0F)
            return true;
        Sprite* active = get_overrideSprite();
        if (!ObjectRef<Sprite>(active))
            return true;
        Vector2 local;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint, eventCamera, local);
        Rect r = GetPixelAdjustedRect();
        Vector2 pivot = get_rectTransform()->get_pivot();
        local = Vector2(local.x + pivot.x * r.width, local.y + pivot.y * r.height);
        local = MapCoordinate(local, r);
        try
        {
            Rect t = active->get_textureRect();
            Vector2 n(local.x / t.width, local.y / t.height);
            Texture2D* texture = active->get_texture();
            float u = Mathf::Lerp(t.x, t.x + t.width, n.x) / static_cast<float>(texture->get_width());
            float v = Mathf::Lerp(t.y, t.y + t.height, n.y) / static_cast<float>(texture->get_height());
            return texture->GetPixelBilinear(u, v).a >= m_AlphaHitThreshold;
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            System::String* message = reinterpret_cast<System::Exception*>(e.Get())->get_Message();
            Debug::LogError(System::String::Concat(Vu2Rid::NewString("The image's texture cannot be sampled for the alpha hit test ("), message,
                                                   Vu2Rid::NewString("); the hit counts.")),
                            this);
            return true;
        }
    }

    Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
    {
        // The sprite's own rect and borders; with only an override sprite, that one's.
        Sprite* mapped = m_Sprite ? m_Sprite.Get() : get_overrideSprite();
        Rect spriteRect = mapped->get_rect();
        if (m_Type == Type::Simple || m_Type == Type::Filled)
            return Vector2(local.x * spriteRect.width / rect.width, local.y * spriteRect.height / rect.height);
        Vector4 border = mapped->get_border();
        Vector4 adjusted = GetAdjustedBorders(Divided(border, get_pixelsPerUnit()), rect);
        float point[2] = {local.x, local.y};
        const float rectSize[2] = {rect.width, rect.height};
        const float spriteSize[2] = {spriteRect.width, spriteRect.height};
        const float lower[2] = {border.x, border.y};
        const float upper[2] = {border.z, border.w};
        const float adjustedLower[2] = {adjusted.x, adjusted.y};
        const float adjustedUpper[2] = {adjusted.z, adjusted.w};
        for (int i = 0; i < 2; ++i)
        {
            if (point[i] <= adjustedLower[i])
                continue;
            if (rectSize[i] - point[i] <= adjustedUpper[i])
            {
                point[i] -= rectSize[i] - spriteSize[i];
                continue;
            }
            if (m_Type == Type::Sliced)
            {
                float t = Mathf::InverseLerp(adjustedLower[i], rectSize[i] - adjustedUpper[i], point[i]);
                point[i] = Mathf::Lerp(lower[i], spriteSize[i] - upper[i], t);
            }
            else
            {
                float tile = spriteSize[i] - lower[i] - upper[i];
                point[i] = tile > 0.0F ? Mathf::Repeat(point[i] - adjustedLower[i], tile) + lower[i] : lower[i];
            }
        }
        return Vector2(point[0], point[1]);
    }

    void Image::OnPopulateMesh(VertexHelper* vh)
    {
        if (!ObjectRef<Sprite>(get_overrideSprite()))
        {
            Super::OnPopulateMesh(vh);
            return;
        }
        switch (m_Type)
        {
        case Type::Simple:
            GenerateSimpleSprite(vh, m_PreserveAspect);
            break;
        case Type::Sliced:
            GenerateSlicedSprite(vh);
            break;
        case Type::Tiled:
            GenerateTiledSprite(vh);
            break;
        case Type::Filled:
            GenerateFilledSprite(vh, m_PreserveAspect);
            break;
        default:
            // Only bad data gets here: nothing is drawn.
            vh->Clear();
            break;
        }
    }

    Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect)
    {
        Sprite* active = get_overrideSprite();
        Vector4 padding = ObjectRef<Sprite>(active) ? Sprites::DataUtility::GetPadding(active) : Vector4(0.0F, 0.0F, 0.0F, 0.0F);
        Vector2 size = ObjectRef<Sprite>(active) ? active->get_rect().get_size() : Vector2(0.0F, 0.0F);
        Rect r = GetPixelAdjustedRect();
        float w = static_cast<float>(Mathf::RoundToInt(size.x));
        float h = static_cast<float>(Mathf::RoundToInt(size.y));
        Vector4 v(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h);
        if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0F)
        {
            float spriteRatio = size.x / size.y;
            float rectRatio = r.width / r.height;
            Vector2 pivot = get_rectTransform()->get_pivot();
            if (spriteRatio > rectRatio)
            {
                float oldHeight = r.height;
                r.height = r.width * (1.0F / spriteRatio);
                r.y += (oldHeight - r.height) * pivot.y;
            }
            else
            {
                float oldWidth = r.width;
                r.width = r.height * spriteRatio;
                r.x += (oldWidth - r.width) * pivot.x;
            }
        }
        return Vector4(r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w);
    }

    void Image::GenerateSimpleSprite(VertexHelper* vh, bool preserveAspect)
    {
        Vector4 d = GetDrawingDimensions(preserveAspect);
        Sprite* active = get_overrideSprite();
        Vector4 uv = ObjectRef<Sprite>(active) ? Sprites::DataUtility::GetOuterUV(active) : Vector4(0.0F, 0.0F, 0.0F, 0.0F);
        Color32 color(m_Color);
        vh->Clear();
        vh->AddVert(Vector3(d.x, d.y, 0.0F), color, Vector2(uv.x, uv.y));
        vh->AddVert(Vector3(d.x, d.w, 0.0F), color, Vector2(uv.x, uv.w));
        vh->AddVert(Vector3(d.z, d.w, 0.0F), color, Vector2(uv.z, uv.w));
        vh->AddVert(Vector3(d.z, d.y, 0.0F), color, Vector2(uv.z, uv.y));
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }

    Vector4 Image::GetAdjustedBorders(Vector4 border, Rect rect)
    {
        float xSum = border.x + border.z;
        if (rect.width < xSum && xSum != 0.0F)
        {
            float ratio = rect.width / xSum;
            border.x *= ratio;
            border.z *= ratio;
        }
        float ySum = border.y + border.w;
        if (rect.height < ySum && ySum != 0.0F)
        {
            float ratio = rect.height / ySum;
            border.y *= ratio;
            border.w *= ratio;
        }
        return border;
    }

    void Image::AddQuad(VertexHelper* vh, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax)
    {
        int32_t n = vh->get_currentVertCount();
        vh->AddVert(Vector3(posMin.x, posMin.y, 0.0F), color, Vector2(uvMin.x, uvMin.y));
        vh->AddVert(Vector3(posMin.x, posMax.y, 0.0F), color, Vector2(uvMin.x, uvMax.y));
        vh->AddVert(Vector3(posMax.x, posMax.y, 0.0F), color, Vector2(uvMax.x, uvMax.y));
        vh->AddVert(Vector3(posMax.x, posMin.y, 0.0F), color, Vector2(uvMax.x, uvMin.y));
        vh->AddTriangle(n, n + 1, n + 2);
        vh->AddTriangle(n + 2, n + 3, n);
    }

    void Image::GenerateSlicedSprite(VertexHelper* vh)
    {
        if (!get_hasBorder())
        {
            GenerateSimpleSprite(vh, false);
            return;
        }
        Sprite* active = get_overrideSprite();
        Vector4 outer = Sprites::DataUtility::GetOuterUV(active);
        Vector4 inner = Sprites::DataUtility::GetInnerUV(active);
        Vector4 padding = Sprites::DataUtility::GetPadding(active);
        Vector4 border = active->get_border();
        Rect r = GetPixelAdjustedRect();
        float ppu = get_pixelsPerUnit();
        Vector4 b = GetAdjustedBorders(Divided(border, ppu), r);
        Vector4 pad = Divided(padding, ppu);

        s_SliceEdges[0] = Vector2(pad.x, pad.y);
        s_SliceEdges[1] = Vector2(b.x, b.y);
        s_SliceEdges[2] = Vector2(r.width - b.z, r.height - b.w);
        s_SliceEdges[3] = Vector2(r.width - pad.z, r.height - pad.w);
        for (uintptr_t i = 0; i < 4; ++i)
            s_SliceEdges[i] = Vector2(s_SliceEdges[i].x + r.x, s_SliceEdges[i].y + r.y);
        s_SliceUVs[0] = Vector2(outer.x, outer.y);
        s_SliceUVs[1] = Vector2(inner.x, inner.y);
        s_SliceUVs[2] = Vector2(inner.z, inner.w);
        s_SliceUVs[3] = Vector2(outer.z, outer.w);

        Color32 color(m_Color);
        vh->Clear();
        for (uintptr_t x = 0; x < 3; ++x)
        {
            for (uintptr_t y = 0; y < 3; ++y)
            {
                if (!m_FillCenter && x == 1 && y == 1)
                    continue;
                AddQuad(vh, Vector2(s_SliceEdges[x].x, s_SliceEdges[y].y), Vector2(s_SliceEdges[x + 1].x, s_SliceEdges[y + 1].y), color,
                        Vector2(s_SliceUVs[x].x, s_SliceUVs[y].y), Vector2(s_SliceUVs[x + 1].x, s_SliceUVs[y + 1].y));
            }
        }
    }

    void Image::GenerateTiledSprite(VertexHelper* vh)
    {
        Sprite* active = get_overrideSprite();
        bool hasSprite = ObjectRef<Sprite>(active) ? true : false;
        Vector4 zero(0.0F, 0.0F, 0.0F, 0.0F);
        Vector4 outer = hasSprite ? Sprites::DataUtility::GetOuterUV(active) : zero;
        Vector4 inner = hasSprite ? Sprites::DataUtility::GetInnerUV(active) : zero;
        Vector4 border = hasSprite ? active->get_border() : zero;
        Vector2 spriteSize = hasSprite ? active->get_rect().get_size() : Vector2(100.0F, 100.0F);

        Rect r = GetPixelAdjustedRect();
        float ppu = get_pixelsPerUnit();
        float tileWidth = (spriteSize.x - border.x - border.z) / ppu;
        float tileHeight = (spriteSize.y - border.y - border.w) / ppu;
        Vector4 b = GetAdjustedBorders(Divided(border, ppu), r);
        Vector2 uvMin(inner.x, inner.y);
        Vector2 uvMax(inner.z, inner.w);
        float xMin = b.x;
        float xMax = r.width - b.z;
        float yMin = b.y;
        float yMax = r.height - b.w;

        vh->Clear();
        // A tile at or below 0 (borders wider than the sprite) spans the
        // whole centre, so the loops below always advance.
        if (tileWidth <= 0.0F)
            tileWidth = xMax - xMin;
        if (tileHeight <= 0.0F)
            tileHeight = yMax - yMin;
        Color32 color(m_Color);
        Vector2 corner(r.x, r.y);
        auto quad = [&](float x1, float y1, float x2, float y2, Vector2 uv1, Vector2 uv2) {
            AddQuad(vh, Vector2(x1 + corner.x, y1 + corner.y), Vector2(x2 + corner.x, y2 + corner.y), color, uv1, uv2);
        };
        // The end of the piece from start, and its far texture coordinate.
        auto piece = [](float start, float tile, float end, float lo, float hi, float& stop, float& coordinate) {
            stop = start + tile;
            coordinate = hi;
            if (stop > end)
            {
                coordinate = lo + (hi - lo) * (end - start) / (stop - start);
                stop = end;
            }
        };

        if (m_FillCenter && tileWidth > 0.0F && tileHeight > 0.0F)
        {
            for (float y1 = yMin; y1 < yMax; y1 += tileHeight)
            {
                float y2 = 0.0F;
                float v = 0.0F;
                piece(y1, tileHeight, yMax, uvMin.y, uvMax.y, y2, v);
                for (float x1 = xMin; x1 < xMax; x1 += tileWidth)
                {
                    float x2 = 0.0F;
                    float u = 0.0F;
                    piece(x1, tileWidth, xMax, uvMin.x, uvMax.x, x2, u);
                    quad(x1, y1, x2, y2, uvMin, Vector2(u, v));
                }
            }
        }
        if (!get_hasBorder())
            return;
        if (yMin < yMax && tileHeight > 0.0F)
        {
            for (float y1 = yMin; y1 < yMax; y1 += tileHeight)
            {
                float y2 = 0.0F;
                float v = 0.0F;
                piece(y1, tileHeight, yMax, uvMin.y, uvMax.y, y2, v);
                quad(0.0F, y1, xMin, y2, Vector2(outer.x, uvMin.y), Vector2(uvMin.x, v));
                quad(xMax, y1, r.width, y2, Vector2(uvMax.x, uvMin.y), Vector2(outer.z, v));
            }
        }
        if (xMin < xMax && tileWidth > 0.0F)
        {
            for (float x1 = xMin; x1 < xMax; x1 += tileWidth)
            {
                float x2 = 0.0F;
                float u = 0.0F;
                piece(x1, tileWidth, xMax, uvMin.x, uvMax.x, x2, u);
                quad(x1, 0.0F, x2, yMin, Vector2(uvMin.x, outer.y), Vector2(u, uvMin.y));
                quad(x1, yMax, x2, r.height, Vector2(uvMin.x, uvMax.y), Vector2(u, outer.w));
            }
        }
        quad(0.0F, 0.0F, xMin, yMin, Vector2(outer.x, outer.y), Vector2(uvMin.x, uvMin.y));
        quad(xMax, 0.0F, r.width, yMin, Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
        quad(0.0F, yMax, xMin, r.height, Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
        quad(xMax, yMax, r.width, r.height, Vector2(uvMax.x, uvMax.y), Vector2(outer.z, outer.w));
    }

    void Image::AddQuad(VertexHelper* vh, Vector3Array quadPositions, Color32 color, Vector3Array quadUVs)
    {
        int32_t n = vh->get_currentVertCount();
        for (uintptr_t i = 0; i < 4; ++i)
            vh->AddVert(quadPositions[i], color, Vector2(quadUVs[i].x, quadUVs[i].y));
        vh->AddTriangle(n, n + 1, n + 2);
        vh->AddTriangle(n + 2, n + 3, n);
    }

    void Image::GenerateFilledSprite(VertexHelper* vh, bool preserveAspect)
    {
        vh->Clear();
        if (m_FillAmount < 0.001F)
            return;
        Vector4 d = GetDrawingDimensions(preserveAspect);
        Sprite* active = get_overrideSprite();
        Vector4 outer = ObjectRef<Sprite>(active) ? Sprites::DataUtility::GetOuterUV(active) : Vector4(0.0F, 0.0F, 0.0F, 0.0F);
        float x0 = d.x, y0 = d.y, x1 = d.z, y1 = d.w;
        float uMin = outer.x, vMin = outer.y, uMax = outer.z, vMax = outer.w;
        if (m_FillMethod == FillMethod::Horizontal)
        {
            float fill = (uMax - uMin) * m_FillAmount;
            if (m_FillOrigin == 1)
            {
                x0 = x1 - (x1 - x0) * m_FillAmount;
                uMin = uMax - fill;
            }
            else
            {
                x1 = x0 + (x1 - x0) * m_FillAmount;
                uMax = uMin + fill;
            }
        }
        else if (m_FillMethod == FillMethod::Vertical)
        {
            float fill = (vMax - vMin) * m_FillAmount;
            if (m_FillOrigin == 1)
            {
                y0 = y1 - (y1 - y0) * m_FillAmount;
                vMin = vMax - fill;
            }
            else
            {
                y1 = y0 + (y1 - y0) * m_FillAmount;
                vMax = vMin + fill;
            }
        }
        s_FillPositions[0] = Vector3(x0, y0, 0.0F);
        s_FillPositions[1] = Vector3(x0, y1, 0.0F);
        s_FillPositions[2] = Vector3(x1, y1, 0.0F);
        s_FillPositions[3] = Vector3(x1, y0, 0.0F);
        s_FillUVs[0] = Vector3(uMin, vMin, 0.0F);
        s_FillUVs[1] = Vector3(uMin, vMax, 0.0F);
        s_FillUVs[2] = Vector3(uMax, vMax, 0.0F);
        s_FillUVs[3] = Vector3(uMax, vMin, 0.0F);
        Color32 color(m_Color);

        // Sets the quad to the fractions (fx0..fx1, fy0..fy1) of the whole.
        auto part = [&](float fx0, float fx1, float fy0, float fy1) {
            float px0 = Mathf::Lerp(x0, x1, fx0), px1 = Mathf::Lerp(x0, x1, fx1);
            float py0 = Mathf::Lerp(y0, y1, fy0), py1 = Mathf::Lerp(y0, y1, fy1);
            s_FillPositions[0] = Vector3(px0, py0, 0.0F);
            s_FillPositions[1] = Vector3(px0, py1, 0.0F);
            s_FillPositions[2] = Vector3(px1, py1, 0.0F);
            s_FillPositions[3] = Vector3(px1, py0, 0.0F);
            float u0 = Mathf::Lerp(uMin, uMax, fx0), u1 = Mathf::Lerp(uMin, uMax, fx1);
            float v0 = Mathf::Lerp(vMin, vMax, fy0), v1 = Mathf::Lerp(vMin, vMax, fy1);
            s_FillUVs[0] = Vector3(u0, v0, 0.0F);
            s_FillUVs[1] = Vector3(u0, v1, 0.0F);
            s_FillUVs[2] = Vector3(u1, v1, 0.0F);
            s_FillUVs[3] = Vector3(u1, v0, 0.0F);
        };

        bool radial = m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical;
        if (m_FillAmount < 1.0F && radial)
        {
            if (m_FillMethod == FillMethod::Radial90)
            {
                if (RadialCut(s_FillPositions, s_FillUVs, m_FillAmount, m_FillClockwise, m_FillOrigin))
                    AddQuad(vh, s_FillPositions, color, s_FillUVs);
            }
            else if (m_FillMethod == FillMethod::Radial180)
            {
                for (int32_t side = 0; side < 2; ++side)
                {
                    int32_t even = m_FillOrigin > 1 ? 1 : 0;
                    float fx0, fx1, fy0, fy1;
                    if (m_FillOrigin == 0 || m_FillOrigin == 2)
                    {
                        fy0 = 0.0F;
                        fy1 = 1.0F;
                        fx0 = side == even ? 0.0F : 0.5F;
                        fx1 = side == even ? 0.5F : 1.0F;
                    }
                    else
                    {
                        fx0 = 0.0F;
                        fx1 = 1.0F;
                        fy0 = side == even ? 0.5F : 0.0F;
                        fy1 = side == even ? 1.0F : 0.5F;
                    }
                    part(fx0, fx1, fy0, fy1);
                    float value = m_FillClockwise ? m_FillAmount * 2.0F - static_cast<float>(side)
                                                  : m_FillAmount * 2.0F - static_cast<float>(1 - side);
                    if (RadialCut(s_FillPositions, s_FillUVs, Mathf::Clamp01(value), m_FillClockwise, (side + m_FillOrigin + 3) % 4))
                        AddQuad(vh, s_FillPositions, color, s_FillUVs);
                }
            }
            else if (m_FillMethod == FillMethod::Radial360)
            {
                for (int32_t corner = 0; corner < 4; ++corner)
                {
                    float fx0 = corner < 2 ? 0.0F : 0.5F;
                    float fx1 = corner < 2 ? 0.5F : 1.0F;
                    float fy0 = corner == 0 || corner == 3 ? 0.0F : 0.5F;
                    float fy1 = corner == 0 || corner == 3 ? 0.5F : 1.0F;
                    part(fx0, fx1, fy0, fy1);
                    int32_t k = (corner + m_FillOrigin) % 4;
                    float value = m_FillClockwise ? m_FillAmount * 4.0F - static_cast<float>(k)
                                                  : m_FillAmount * 4.0F - static_cast<float>(3 - k);
                    if (RadialCut(s_FillPositions, s_FillUVs, Mathf::Clamp01(value), m_FillClockwise, (corner + 2) % 4))
                        AddQuad(vh, s_FillPositions, color, s_FillUVs);
                }
            }
            return;
        }
        AddQuad(vh, s_FillPositions, color, s_FillUVs);
    }

    bool Image::RadialCut(Vector3Array xy, Vector3Array uv, float fill, bool invert, int32_t corner)
    {
        if (fill < 0.001F)
            return false;
        if ((corner & 1) == 1)
            invert = !invert;
        if (!invert && fill > 0.999F)
            return true;
        float angle = Mathf::Clamp01(fill);
        if (invert)
            angle = 1.0F - angle;
        angle *= 1.5707964F;
        float cos = std::cos(angle);
        float sin = std::sin(angle);
        RadialCut(xy, cos, sin, invert, corner);
        RadialCut(uv, cos, sin, invert, corner);
        return true;
    }

    void Image::RadialCut(Vector3Array xy, float cos, float sin, bool invert, int32_t corner)
    {
        // Remainders truncate toward zero, as the origin given at run time may be out of range.
        auto index = [](int32_t i) { return static_cast<uintptr_t>(i % 4); };
        uintptr_t i0 = index(corner), i1 = index(corner + 1), i2 = index(corner + 2), i3 = index(corner + 3);
        if ((corner & 1) == 1)
        {
            if (sin > cos)
            {
                cos /= sin;
                sin = 1.0F;
                if (invert)
                {
                    xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                    xy[i2].x = xy[i1].x;
                }
            }
            else if (cos > sin)
            {
                sin /= cos;
                cos = 1.0F;
                if (!invert)
                {
                    xy[i2].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                    xy[i3].y = xy[i2].y;
                }
            }
            else
            {
                cos = 1.0F;
                sin = 1.0F;
            }
            if (!invert)
                xy[i3].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
            else
                xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        }
        else
        {
            if (cos > sin)
            {
                sin /= cos;
                cos = 1.0F;
                if (!invert)
                {
                    xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                    xy[i2].y = xy[i1].y;
                }
            }
            else if (sin > cos)
            {
                cos /= sin;
                sin = 1.0F;
                if (invert)
                {
                    xy[i2].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                    xy[i3].x = xy[i2].x;
                }
            }
            else
            {
                cos = 1.0F;
                sin = 1.0F;
            }
            if (invert)
                xy[i3].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
            else
                xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        }
    }

    void RegisterImageClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<Image::Type>(image, nameSpace, "Type",
                                          {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Tiled", Image::Type::Tiled},
                                           {"Filled", Image::Type::Filled}});
        Vu2Rid::RegisterEnum<Image::FillMethod>(image, nameSpace, "FillMethod",
                                                {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
                                                 {"Radial90", Image::FillMethod::Radial90}, {"Radial180", Image::FillMethod::Radial180},
                                                 {"Radial360", Image::FillMethod::Radial360}});
        Vu2Rid::RegisterClass<Image>(image, nameSpace, "Image");
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::Image)
{
    VU2RID_STATIC_FIELD(s_SliceEdges);
    VU2RID_STATIC_FIELD(s_SliceUVs);
    VU2RID_STATIC_FIELD(s_FillPositions);
    VU2RID_STATIC_FIELD(s_FillUVs);
    Stored(VU2RID_PRIVATE_FIELD(m_Sprite), "m_Frame");
    VU2RID_PRIVATE_FIELD(m_SpriteOverride);
    Stored(VU2RID_PRIVATE_FIELD(m_Type));
    Stored(VU2RID_PRIVATE_FIELD(m_PreserveAspect));
    Stored(VU2RID_PRIVATE_FIELD(m_FillCenter));
    Stored(VU2RID_PRIVATE_FIELD(m_FillMethod));
    Stored(VU2RID_PRIVATE_FIELD(m_FillAmount));
    Stored(VU2RID_PRIVATE_FIELD(m_FillClockwise));
    Stored(VU2RID_PRIVATE_FIELD(m_FillOrigin));
    VU2RID_PRIVATE_FIELD(m_AlphaHitThreshold);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_sprite);
    VU2RID_METHOD(set_sprite);
    VU2RID_METHOD(get_overrideSprite);
    VU2RID_METHOD(set_overrideSprite);
    VU2RID_METHOD(get_type);
    VU2RID_METHOD(set_type);
    VU2RID_METHOD(get_preserveAspect);
    VU2RID_METHOD(set_preserveAspect);
    VU2RID_METHOD(get_fillCenter);
    VU2RID_METHOD(set_fillCenter);
    VU2RID_METHOD(get_fillMethod);
    VU2RID_METHOD(set_fillMethod);
    VU2RID_METHOD(get_fillAmount);
    VU2RID_METHOD(set_fillAmount);
    VU2RID_METHOD(get_fillClockwise);
    VU2RID_METHOD(set_fillClockwise);
    VU2RID_METHOD(get_fillOrigin);
    VU2RID_METHOD(set_fillOrigin);
    VU2RID_METHOD(get_eventAlphaThreshold);
    VU2RID_METHOD(set_eventAlphaThreshold);
    VU2RID_METHOD(get_hasBorder);
    VU2RID_METHOD(get_pixelsPerUnit);
    VU2RID_VIRTUAL(get_mainTexture);
    VU2RID_VIRTUAL(SetNativeSize);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh");
    VU2RID_VIRTUAL(IsRaycastLocationValid);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    c.Implements<ZuvevEngine::ICanvasRaycastFilter>();
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Image");
}
