#include "UIFramework/Graphics/RectMask2D.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Graphics/Mask.h"
#include "UIFramework/Utility/ListPool.h"

namespace ZuvevEngine::UI
{
    void RectangularVertexClipper::Ctor()
    {
        m_WorldCorners = Vu2Rid::ArrayOf<Vector3>::New(4);
        m_CanvasCorners = Vu2Rid::ArrayOf<Vector3>::New(4);
    }

    Rect RectangularVertexClipper::GetCanvasRect(RectTransform* t, Canvas* c)
    {
        t->GetWorldCorners(m_WorldCorners);
        // Without an enclosing canvas the world corners stand as they are,
        // as for a graphic's canvas rect.
        Transform* canvasTransform = ObjectRef<Canvas>(c) ? c->get_transform() : nullptr;
        for (uintptr_t i = 0; i < 4; ++i)
            m_CanvasCorners[i] = canvasTransform != nullptr ? canvasTransform->InverseTransformPoint(m_WorldCorners[i]) : m_WorldCorners[i];
        return Rect(m_CanvasCorners[0].x, m_CanvasCorners[0].y, m_CanvasCorners[2].x - m_CanvasCorners[0].x,
                    m_CanvasCorners[2].y - m_CanvasCorners[0].y);
    }

    void RectMask2D::Ctor()
    {
        m_VertexClipper = Vu2Rid::New<RectangularVertexClipper>();
        m_ClipTargets = ClippableList::New();
        m_Clippers = RectMaskList::New();
        Super::Ctor();
    }

    Rect RectMask2D::get_canvasRect()
    {
        typedef System::Collections::Generic::List<Canvas*> CanvasList;
        CanvasList* canvases = ListPool<Canvas*>::Get();
        GetComponentsInParent<Canvas>(false, canvases);
        Canvas* canvas = canvases->get_Count() > 0 ? canvases->get_Item(0) : nullptr;
        ListPool<Canvas*>::Release(canvases);
        return m_VertexClipper->GetCanvasRect(get_rectTransform(), canvas);
    }

    RectTransform* RectMask2D::get_rectTransform()
    {
        if (!m_RectTransform)
            m_RectTransform = GetComponent<RectTransform>();
        return m_RectTransform.Get();
    }

    void RectMask2D::OnEnable()
    {
        Super::OnEnable();
        m_ClipperListDirty = true;
        ClipperRegistry::Register(this);
        MaskUtilities::Notify2DMaskStateChanged(this);
    }

    void RectMask2D::OnDisable()
    {
        Super::OnDisable();
        m_ClipTargets->Clear();
        m_Clippers->Clear();
        ClipperRegistry::Unregister(this);
        MaskUtilities::Notify2DMaskStateChanged(this);
    }

    void RectMask2D::OnTransformParentChanged()
    {
        Super::OnTransformParentChanged();
        m_ClipperListDirty = true;
    }

    void RectMask2D::OnCanvasHierarchyChanged()
    {
        Super::OnCanvasHierarchyChanged();
        m_ClipperListDirty = true;
    }

    bool RectMask2D::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
    {
        if (!get_isActiveAndEnabled())
            return true;
        return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
    }

    namespace
    {
        Vu2Rid::InterfaceRef<IClippable> Clippable(System::Object* target)
        {
            Vu2Rid::InterfaceRef<IClippable> clippable = Vu2Rid::AsInterface<IClippable>(target);
            if (!clippable)
                Vu2Rid::RaiseNullReference();
            return clippable;
        }
    }

    void RectMask2D::PerformClipping()
    {
        if (m_ClipperListDirty)
        {
            MaskUtilities::GetRectMasksForClip(this, m_Clippers);
            m_ClipperListDirty = false;
        }
        bool validRect = true;
        Rect clipRect = Clipping::FindCullAndClipWorldRect(m_Clippers, validRect);
        if (!(clipRect == m_LastClipRect))
        {
            for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
                Clippable(m_ClipTargets->get_Item(i)).Call(IClippable::SetClipRect, clipRect, validRect);
            m_LastClipRect = clipRect;
            m_LastClipRectValid = validRect;
        }
        for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
            Clippable(m_ClipTargets->get_Item(i)).Call(IClippable::Cull, m_LastClipRect, m_LastClipRectValid);
    }

    void RectMask2D::AddClippable(System::Object* clippable)
    {
        if (clippable == nullptr)
            return;
        if (!m_ClipTargets->Contains(clippable))
            m_ClipTargets->Add(clippable);
        Vu2Rid::InterfaceRef<IClippable> target = Clippable(clippable);
        target.Call(IClippable::SetClipRect, m_LastClipRect, m_LastClipRectValid);
        target.Call(IClippable::Cull, m_LastClipRect, m_LastClipRectValid);
    }

    void RectMask2D::RemoveClippable(System::Object* clippable)
    {
        if (clippable == nullptr)
            return;
        Clippable(clippable).Call(IClippable::SetClipRect, Rect(), false);
        m_ClipTargets->Remove(clippable);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::RectangularVertexClipper)
{
    VU2RID_PRIVATE_FIELD(m_WorldCorners);
    VU2RID_PRIVATE_FIELD(m_CanvasCorners);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(GetCanvasRect);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::RectMask2D)
{
    VU2RID_PRIVATE_FIELD(m_VertexClipper);
    VU2RID_PRIVATE_FIELD(m_RectTransform);
    VU2RID_PRIVATE_FIELD(m_ClipTargets);
    VU2RID_PRIVATE_FIELD(m_ClipperListDirty);
    VU2RID_PRIVATE_FIELD(m_Clippers);
    VU2RID_PRIVATE_FIELD(m_LastClipRect);
    VU2RID_PRIVATE_FIELD(m_LastClipRectValid);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_canvasRect);
    VU2RID_METHOD(get_rectTransform);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnTransformParentChanged);
    VU2RID_VIRTUAL(OnCanvasHierarchyChanged);
    VU2RID_VIRTUAL(IsRaycastLocationValid);
    VU2RID_VIRTUAL(PerformClipping);
    VU2RID_METHOD(AddClippable);
    VU2RID_METHOD(RemoveClippable);
    c.Implements<ZuvevEngine::UI::IClipper>();
    c.Implements<ZuvevEngine::ICanvasRaycastFilter>();
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
}

namespace ZuvevEngine::UI
{
    void RegisterRectMaskClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<RectangularVertexClipper>(image, nameSpace, "RectangularVertexClipper");
        Vu2Rid::RegisterListOnce<System::Object*>();
        Vu2Rid::RegisterListOnce<RectMask2D*>();
        Vu2Rid::RegisterClass<RectMask2D>(image, nameSpace, "RectMask2D");
    }
}
