#include "UIFramework/Graphics/MaskableGraphic.h"

#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Events/EventRegistration.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Graphics/RectMask2D.h"

namespace ZuvevEngine::UI
{
    void MaskableGraphic::Ctor()
    {
        m_StencilDirty = true;
        m_Maskable = true;
        m_OnCullStateChanged = Vu2Rid::New<CullStateChangedEvent>();
        m_ShouldRecalculate = true;
        m_Corners = Vu2Rid::ArrayOf<Vector3>::New(4);
        Super::Ctor();
    }

    void MaskableGraphic::set_maskable(bool value)
    {
        if (value == m_Maskable)
            return;
        m_Maskable = value;
        m_StencilDirty = true;
        SetMaterialDirty();
    }

    Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial)
    {
        Material* toUse = baseMaterial;
        if (m_StencilDirty)
        {
            Transform* root = MaskUtilities::FindRootSortOverrideCanvas(get_transform());
            m_StencilDepth = m_Maskable ? MaskUtilities::GetStencilDepth(get_transform(), root) : 0;
            m_StencilDirty = false;
        }
        if (m_StencilDepth > 0 && !ObjectRef<Mask>(GetComponent<Mask>()))
        {
            int32_t bits = (1 << m_StencilDepth) - 1;
            Material* maskMaterial = StencilMaterial::Add(toUse, bits, StencilOp::Keep, CompareFunction::Equal, ColorWriteMask::All, bits, 0);
            StencilMaterial::Remove(m_MaskMaterial.Get());
            m_MaskMaterial = maskMaterial;
            toUse = maskMaterial;
        }
        return toUse;
    }

    void MaskableGraphic::Cull(Rect clipRect, bool validRect)
    {
        CanvasRenderer* renderer = get_canvasRenderer();
        if (!renderer->get_hasMoved())
            return;
        bool cull = !validRect || !clipRect.Overlaps(get_canvasRect(), true);
        bool changed = renderer->get_cull() != cull;
        renderer->set_cull(cull);
        if (changed)
        {
            m_OnCullStateChanged->Invoke(cull);
            SetVerticesDirty();
        }
    }

    void MaskableGraphic::SetClipRect(Rect clipRect, bool validRect)
    {
        if (validRect)
            get_canvasRenderer()->EnableRectClipping(clipRect);
        else
            get_canvasRenderer()->DisableRectClipping();
    }

    void MaskableGraphic::RecalculateClipping() { UpdateClipParent(); }

    void MaskableGraphic::RecalculateMasking()
    {
        m_StencilDirty = true;
        SetMaterialDirty();
    }

    void MaskableGraphic::OnEnable()
    {
        Super::OnEnable();
        m_StencilDirty = true;
        UpdateClipParent();
        SetMaterialDirty();
    }

    void MaskableGraphic::OnDisable()
    {
        Super::OnDisable();
        m_StencilDirty = true;
        SetMaterialDirty();
        UpdateClipParent();
        StencilMaterial::Remove(m_MaskMaterial.Get());
        m_MaskMaterial = nullptr;
    }

    void MaskableGraphic::OnTransformParentChanged()
    {
        Super::OnTransformParentChanged();
        m_StencilDirty = true;
        UpdateClipParent();
        SetMaterialDirty();
    }

    void MaskableGraphic::OnCanvasHierarchyChanged()
    {
        Super::OnCanvasHierarchyChanged();
        m_StencilDirty = true;
        UpdateClipParent();
        SetMaterialDirty();
    }

    Rect MaskableGraphic::get_canvasRect()
    {
        get_rectTransform()->GetWorldCorners(m_Corners);
        Canvas* canvas = get_canvas();
        if (ObjectRef<Canvas>(canvas))
        {
            Transform* canvasTransform = canvas->get_transform();
            for (uintptr_t i = 0; i < 4; ++i)
                m_Corners[i] = canvasTransform->InverseTransformPoint(m_Corners[i]);
        }
        return Rect(m_Corners[0].x, m_Corners[0].y, m_Corners[2].x - m_Corners[0].x, m_Corners[2].y - m_Corners[0].y);
    }

    void MaskableGraphic::UpdateClipParent()
    {
        RectMask2D* newParent = m_Maskable && IsActive() ? MaskUtilities::GetRectMaskForClippable(this) : nullptr;
        if (!(m_ParentMask == ObjectRef<RectMask2D>(newParent)) && m_ParentMask)
            m_ParentMask->RemoveClippable(this);
        if (ObjectRef<RectMask2D>(newParent))
            newParent->AddClippable(this);
        m_ParentMask = newParent;
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::IMaskable) { c.Abstract(RecalculateMasking); }
VU2RID_DESCRIBE(ZuvevEngine::UI::IClippable)
{
    c.Abstract(RecalculateClipping);
    c.Abstract(get_rectTransform);
    c.Abstract(Cull);
    c.Abstract(SetClipRect);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::MaskableGraphic::CullStateChangedEvent) { c.NestedIn<ZuvevEngine::UI::MaskableGraphic>(); }
VU2RID_DESCRIBE(ZuvevEngine::UI::MaskableGraphic)
{
    VU2RID_PRIVATE_FIELD(m_StencilDirty);
    VU2RID_PRIVATE_FIELD(m_MaskMaterial);
    VU2RID_PRIVATE_FIELD(m_ParentMask);
    VU2RID_PRIVATE_FIELD(m_Maskable);
    VU2RID_PRIVATE_FIELD(m_OnCullStateChanged).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_ShouldRecalculate);
    VU2RID_PRIVATE_FIELD(m_StencilDepth);
    VU2RID_PRIVATE_FIELD(m_Corners);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_maskable);
    VU2RID_METHOD(set_maskable);
    VU2RID_METHOD(get_onCullStateChanged);
    VU2RID_METHOD(set_onCullStateChanged);
    VU2RID_VIRTUAL(GetModifiedMaterial);
    VU2RID_VIRTUAL(Cull);
    VU2RID_VIRTUAL(SetClipRect);
    VU2RID_VIRTUAL(RecalculateClipping);
    VU2RID_VIRTUAL(RecalculateMasking);
    VU2RID_VIRTUAL(ParentMaskStateChanged);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnTransformParentChanged);
    VU2RID_VIRTUAL(OnCanvasHierarchyChanged);
    VU2RID_PRIVATE_METHOD(get_canvasRect);
    VU2RID_PRIVATE_METHOD(UpdateClipParent);
    c.Implements<ZuvevEngine::UI::IClippable>();
    c.Implements<ZuvevEngine::UI::IMaskable>();
    c.Implements<ZuvevEngine::UI::IMaterialModifier>();
}

namespace ZuvevEngine::UI
{
    void RegisterMaskableGraphicClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<IMaskable>(image, nameSpace, "IMaskable");
        Vu2Rid::RegisterClass<IClippable>(image, nameSpace, "IClippable");
        Events::RegisterTypedEvent<bool>();
        Vu2Rid::RegisterClass<MaskableGraphic>(image, nameSpace, "MaskableGraphic");
        Vu2Rid::RegisterClass<MaskableGraphic::CullStateChangedEvent>(image, nameSpace, "CullStateChangedEvent");
    }
}
