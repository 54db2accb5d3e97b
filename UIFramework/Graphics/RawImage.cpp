#include "UIFramework/Graphics/RawImage.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Texture.h"

namespace ZuvevEngine::UI
{
    void RawImage::Ctor()
    {
        m_UVRect = Rect(0.0F, 0.0F, 1.0F, 1.0F);
        Super::Ctor();
        m_UseLegacyMeshGeneration = false;
    }

    void RawImage::set_texture(Texture* value)
    {
        if (ZuvevEngine::Object::op_Equality(m_Texture.Get(), value))
            return;
        m_Texture = value;
        SetVerticesDirty();
        SetMaterialDirty();
    }

    void RawImage::set_uvRect(Rect value)
    {
        if (m_UVRect == value)
            return;
        m_UVRect = value;
        SetVerticesDirty();
    }

    Texture* RawImage::get_mainTexture()
    {
        if (m_Texture)
            return m_Texture.Get();
        Material* material = get_material();
        if (ZuvevEngine::Object::op_Implicit(material))
        {
            Texture* texture = material->get_mainTexture();
            if (ZuvevEngine::Object::op_Implicit(texture))
                return texture;
        }
        return s_WhiteTextureCache.Get();
    }

    void RawImage::SetNativeSize()
    {
        Texture* texture = get_mainTexture();
        if (!ZuvevEngine::Object::op_Implicit(texture))
            return;
        int32_t width = Mathf::RoundToInt(static_cast<float>(texture->get_width()) * m_UVRect.width);
        int32_t height = Mathf::RoundToInt(static_cast<float>(texture->get_height()) * m_UVRect.height);
        RectTransform* rect = get_rectTransform();
        rect->set_anchorMax(rect->get_anchorMin());
        rect->set_sizeDelta(Vector2(static_cast<float>(width), static_cast<float>(height)));
    }

    void RawImage::OnPopulateMesh(VertexHelper* vh)
    {
        Texture* texture = get_mainTexture();
        vh->Clear();
        if (!ZuvevEngine::Object::op_Implicit(texture))
            return;
        Rect r = GetPixelAdjustedRect();
        float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
        Color32 c(get_color());
        float uMin = m_UVRect.get_xMin(), uMax = m_UVRect.get_xMax(), vMin = m_UVRect.get_yMin(), vMax = m_UVRect.get_yMax();
        vh->AddVert(Vector3(left, bottom, 0.0F), c, Vector2(uMin, vMin));
        vh->AddVert(Vector3(left, top, 0.0F), c, Vector2(uMin, vMax));
        vh->AddVert(Vector3(right, top, 0.0F), c, Vector2(uMax, vMax));
        vh->AddVert(Vector3(right, bottom, 0.0F), c, Vector2(uMax, vMin));
        vh->AddTriangle(0, 1, 2);
        vh->AddTriangle(2, 3, 0);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::RawImage)
{
    VU2RID_PRIVATE_FIELD(m_Texture).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_UVRect).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_texture);
    VU2RID_METHOD(set_texture);
    VU2RID_METHOD(get_uvRect);
    VU2RID_METHOD(set_uvRect);
    VU2RID_VIRTUAL(get_mainTexture);
    VU2RID_VIRTUAL(SetNativeSize);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh");
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}

namespace ZuvevEngine::UI
{
    void RegisterRawImage(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<RawImage>(image, nameSpace, "RawImage"); }
}
