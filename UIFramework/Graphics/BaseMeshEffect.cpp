#include "UIFramework/Graphics/BaseMeshEffect.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::BaseMeshEffect)
{
    VU2RID_PRIVATE_FIELD(m_CachedGraphic);
    VU2RID_METHOD(get_graphic);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::Mesh*)>(&Self::ModifyMesh)>("ModifyMesh");
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh");
    c.Implements<ZuvevEngine::UI::IMeshModifier>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}

VU2RID_DESCRIBE(ZuvevEngine::UI::BaseVertexEffect)
{
    VU2RID_VIRTUAL(ModifyVertices);
}

namespace ZuvevEngine::UI
{
    Graphic* BaseMeshEffect::get_graphic()
    {
        if (m_CachedGraphic)
            return m_CachedGraphic.Get();
        m_CachedGraphic = GetComponent<Graphic>();
        return m_CachedGraphic.Get();
    }

    void BaseMeshEffect::DirtyGraphicVertices()
    {
        if (ObjectRef<Graphic> graphic = get_graphic())
            graphic->SetVerticesDirty();
    }

    void BaseMeshEffect::OnEnable() { DirtyGraphicVertices(); }
    void BaseMeshEffect::OnDisable() { DirtyGraphicVertices(); }
    void BaseMeshEffect::OnDidApplyAnimationProperties() { DirtyGraphicVertices(); }

    void BaseMeshEffect::ModifyMesh(Mesh* mesh)
    {
        VertexHelper* vh = Vu2Rid::New<VertexHelper>(mesh);
        try
        {
            ModifyMesh(vh);
            vh->FillMesh(mesh);
        }
        catch (...)
        {
            vh->Dispose();
            throw;
        }
        vh->Dispose();
    }

    void RegisterBaseMeshEffect(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<BaseMeshEffect>(image, nameSpace, "BaseMeshEffect");
        Vu2Rid::RegisterClass<BaseVertexEffect>(image, nameSpace, "BaseVertexEffect");
    }
}
