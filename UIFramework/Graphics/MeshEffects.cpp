#include "UIFramework/Graphics/MeshEffects.h"

#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "UIFramework/Utility/ListPool.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::Shadow)
{
    VU2RID_PRIVATE_FIELD(m_EffectColor).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_EffectDistance).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_UseGraphicAlpha).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_effectColor);
    VU2RID_METHOD(set_effectColor);
    VU2RID_METHOD(get_effectDistance);
    VU2RID_METHOD(set_effectDistance);
    VU2RID_METHOD(get_useGraphicAlpha);
    VU2RID_METHOD(set_useGraphicAlpha);
    VU2RID_METHOD(ApplyShadowZeroAlloc);
    VU2RID_METHOD(ApplyShadow);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Outline) {}
VU2RID_DESCRIBE(ZuvevEngine::UI::PositionAsUV1) {}

namespace ZuvevEngine::UI
{
    namespace
    {
        float ClampDistance(float value)
        {
            return value > Shadow::kMaxEffectDistance ? Shadow::kMaxEffectDistance : value < -Shadow::kMaxEffectDistance ? -Shadow::kMaxEffectDistance : value;
        }

        void CheckHelper(VertexHelper* vh)
        {
            if (vh == nullptr)
                Vu2Rid::RaiseNullReference();
        }

        void RaiseCapacity(Shadow::VertexList* verts, int32_t needed)
        {
            if (verts->get_Capacity() < needed)
                verts->set_Capacity(needed);
        }
    }

    void Shadow::Ctor()
    {
        m_EffectColor = Color(0.0F, 0.0F, 0.0F, 0.5F);
        m_EffectDistance = Vector2(1.0F, -1.0F);
        m_UseGraphicAlpha = true;
        Super::Ctor();
    }

    void Shadow::DirtyGraphic()
    {
        if (ObjectRef<Graphic> graphic = get_graphic())
            graphic->SetVerticesDirty();
    }

    void Shadow::set_effectColor(Color value)
    {
        m_EffectColor = value;
        DirtyGraphic();
    }

    void Shadow::set_effectDistance(Vector2 value)
    {
        value = Vector2(ClampDistance(value.x), ClampDistance(value.y));
        if (value.x == m_EffectDistance.x && value.y == m_EffectDistance.y)
            return;
        m_EffectDistance = value;
        DirtyGraphic();
    }

    void Shadow::set_useGraphicAlpha(bool value)
    {
        m_UseGraphicAlpha = value;
        DirtyGraphic();
    }

    void Shadow::ApplyShadowZeroAlloc(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y)
    {
        if (verts == nullptr)
            Vu2Rid::RaiseNullReference();
        RaiseCapacity(verts, verts->get_Count() * 2);
        for (int32_t i = start; i < end; ++i)
        {
            UIVertex vt = verts->get_Item(i);
            verts->Add(vt);
            vt.position.x += x;
            vt.position.y += y;
            Color32 newColor = color;
            if (m_UseGraphicAlpha)
                newColor.a = static_cast<uint8_t>((static_cast<int32_t>(newColor.a) * static_cast<int32_t>(verts->get_Item(i).color.a)) / 255);
            vt.color = newColor;
            verts->set_Item(i, vt);
        }
    }

    void Shadow::ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y)
    {
        if (verts == nullptr)
            Vu2Rid::RaiseNullReference();
        RaiseCapacity(verts, verts->get_Count() * 2);
        ApplyShadowZeroAlloc(verts, color, start, end, x, y);
    }

    void Shadow::ModifyMesh(VertexHelper* vh)
    {
        if (!IsActive())
            return;
        CheckHelper(vh);
        VertexList* output = ListPool<UIVertex>::Get();
        vh->GetUIVertexStream(output);
        ApplyShadow(output, Color32(get_effectColor()), 0, output->get_Count(), get_effectDistance().x, get_effectDistance().y);
        vh->Clear();
        vh->AddUIVertexTriangleStream(output);
        ListPool<UIVertex>::Release(output);
    }

    void Outline::ModifyMesh(VertexHelper* vh)
    {
        if (!IsActive())
            return;
        CheckHelper(vh);
        VertexList* verts = ListPool<UIVertex>::Get();
        vh->GetUIVertexStream(verts);
        RaiseCapacity(verts, verts->get_Count() * 5);
        const Color32 color(get_effectColor());
        const Vector2 d = get_effectDistance();
        const float offsets[4][2] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        // Each run shadows the source vertices the previous one moved to the end.
        int32_t start = 0;
        int32_t end = verts->get_Count();
        for (const float* offset : offsets)
        {
            ApplyShadowZeroAlloc(verts, color, start, verts->get_Count(), offset[0], offset[1]);
            start = end;
            end = verts->get_Count();
        }
        vh->Clear();
        vh->AddUIVertexTriangleStream(verts);
        ListPool<UIVertex>::Release(verts);
    }

    void PositionAsUV1::ModifyMesh(VertexHelper* vh)
    {
        CheckHelper(vh);
        UIVertex vert{};
        for (int32_t i = 0; i < vh->get_currentVertCount(); ++i)
        {
            vh->PopulateUIVertex(vert, i);
            vert.uv1 = Vector2(vert.position.x, vert.position.y);
            vh->SetUIVertex(vert, i);
        }
    }

    void RegisterMeshEffects(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterBaseMeshEffect(image, nameSpace);
        RegisterListPool<UIVertex>();
        Vu2Rid::RegisterClass<Shadow>(image, nameSpace, "Shadow");
        Vu2Rid::RegisterClass<Outline>(image, nameSpace, "Outline");
        Vu2Rid::RegisterClass<PositionAsUV1>(image, nameSpace, "PositionAsUV1");
    }
}
