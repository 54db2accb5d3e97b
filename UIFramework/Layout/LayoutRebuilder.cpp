#include "UIFramework/Layout/LayoutRebuilder.h"

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Utility/ListPool.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::LayoutRebuilder)
{
    VU2RID_PRIVATE_FIELD(m_ToRebuild);
    VU2RID_PRIVATE_FIELD(m_CachedHash);
    c.StaticField<&Self::s_Rebuilders>("s_Rebuilders", kVu2RidFieldPrivate);
    VU2RID_METHOD(MarkLayoutForRebuild);
    VU2RID_METHOD(ForceRebuildLayoutImmediate);
    VU2RID_PRIVATE_METHOD(ReapplyDrivenProperties);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(get_transform);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(IsDestroyed);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
    VU2RID_PRIVATE_METHOD(ClearRebuilder);
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
}

namespace ZuvevEngine::UI
{
    namespace
    {
        // The components of rect that implement I, in component order.
        template<class I>
        void GetImplementing(RectTransform* rect, LayoutRebuilder::ComponentList* components)
        {
            components->Clear();
            rect->GetComponents<Component>(components);
            components->RemoveAll([](Component* component) { return !IsLayoutInterface<I>(component); });
        }

        RectTransform* ChildRect(RectTransform* rect, int32_t index) { return Vu2Rid::As<RectTransform>(rect->GetChild(index)); }
    }

    ObjectPool<LayoutRebuilder*>* LayoutRebuilder::Rebuilders()
    {
        if (__builtin_expect(s_Rebuilders == nullptr, 0))
        {
            typedef ObjectPool<LayoutRebuilder*>::Action Action;
            s_Rebuilders = Vu2Rid::New<ObjectPool<LayoutRebuilder*>>(static_cast<Action*>(nullptr),
                                                                    Vu2Rid::NewDelegate<Action, &LayoutRebuilder::ClearRebuilder>());
            RectTransform::add_reapplyDrivenProperties(
                Vu2Rid::NewDelegate<RectTransform::ReapplyDrivenProperties, &LayoutRebuilder::ReapplyDrivenProperties>());
        }
        return s_Rebuilders;
    }

    void LayoutRebuilder::Initialize(RectTransform* controller)
    {
        m_ToRebuild = controller;
        m_CachedHash = controller != nullptr ? controller->GetHashCode() : 0;
    }

    void LayoutRebuilder::Clear()
    {
        // The hash stays until the next Initialize: the registry may still
        // look this rebuilder up by its hash to take it off its queue after
        // LayoutComplete has released it here, and an element whose hash
        // changed would stay in the queue's map.
        m_ToRebuild = nullptr;
    }

    bool LayoutRebuilder::Equals(System::Object* obj) { return obj != nullptr && obj->GetHashCode() == GetHashCode(); }

    System::String* LayoutRebuilder::ToString()
    {
        System::Object* root = m_ToRebuild.Get();
        return System::String::Concat(Vu2Rid::NewString("(Layout Rebuilder for) "), root != nullptr ? root->ToString() : Vu2Rid::NewString("null"));
    }

    void LayoutRebuilder::LayoutComplete() { Rebuilders()->Release(this); }

    void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentList* components)
    {
        components->RemoveAll([](Component* component) {
            Behaviour* behaviour = Vu2Rid::As<Behaviour>(component);
            return behaviour != nullptr && !behaviour->get_isActiveAndEnabled();
        });
    }

    template<class I>
    bool LayoutRebuilder::GetEnabled(RectTransform* rect, ComponentList* components)
    {
        if (!ObjectRef<RectTransform>(rect))
            return false;
        GetImplementing<I>(rect, components);
        StripDisabledBehavioursFromList(components);
        return components->get_Count() > 0;
    }

    bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent, ComponentList* components) { return GetEnabled<ILayoutGroup>(parent, components); }

    bool LayoutRebuilder::ValidController(RectTransform* layoutRoot, ComponentList* components)
    {
        return GetEnabled<ILayoutController>(layoutRoot, components);
    }

    void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
    {
        if (!ObjectRef<RectTransform>(rect))
            return;
        ComponentList* components = ListPool<Component*>::Get();
        RectTransform* layoutRoot = rect;
        while (true)
        {
            RectTransform* parent = Vu2Rid::As<RectTransform>(layoutRoot->get_parent());
            if (!ValidLayoutGroup(parent, components))
                break;
            layoutRoot = parent;
        }
        const bool queue = layoutRoot != rect || ValidController(layoutRoot, components);
        ListPool<Component*>::Release(components);
        if (queue)
            MarkLayoutRootForRebuild(layoutRoot);
    }

    void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
    {
        if (!ObjectRef<RectTransform>(controller))
            return;
        LayoutRebuilder* rebuilder = Rebuilders()->Get();
        rebuilder->Initialize(controller);
        if (!CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(rebuilder))
            Rebuilders()->Release(rebuilder);
    }

    void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot)
    {
        LayoutRebuilder* rebuilder = Rebuilders()->Get();
        rebuilder->Initialize(layoutRoot);
        rebuilder->Rebuild(CanvasUpdate::Layout);
        Rebuilders()->Release(rebuilder);
    }

    void LayoutRebuilder::Rebuild(CanvasUpdate executing)
    {
        if (executing != CanvasUpdate::Layout)
            return;
        RectTransform* root = m_ToRebuild.Get();
        PerformLayoutCalculation(root, ILayoutElement::CalculateLayoutInputHorizontal);
        PerformLayoutControl(root, ILayoutController::SetLayoutHorizontal);
        PerformLayoutCalculation(root, ILayoutElement::CalculateLayoutInputVertical);
        PerformLayoutControl(root, ILayoutController::SetLayoutVertical);
    }

    void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, const Vu2Rid::InterfaceMethod<void()>& action)
    {
        ComponentList* components = ListPool<Component*>::Get();
        if (GetEnabled<ILayoutElement>(rect, components))
        {
            for (int32_t i = 0; i < rect->get_childCount(); ++i)
                PerformLayoutCalculation(ChildRect(rect, i), action);
            for (int32_t i = 0; i < components->get_Count(); ++i)
                Vu2Rid::AsInterface<ILayoutElement>(components->get_Item(i)).Call(action);
        }
        ListPool<Component*>::Release(components);
    }

    void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, const Vu2Rid::InterfaceMethod<void()>& action)
    {
        ComponentList* components = ListPool<Component*>::Get();
        if (GetEnabled<ILayoutController>(rect, components))
        {
            // Self controllers first: a group lays out its children within its own final size.
            for (int32_t i = 0; i < components->get_Count(); ++i)
                if (IsLayoutInterface<ILayoutSelfController>(components->get_Item(i)))
                    Vu2Rid::AsInterface<ILayoutController>(components->get_Item(i)).Call(action);
            for (int32_t i = 0; i < components->get_Count(); ++i)
                if (!IsLayoutInterface<ILayoutSelfController>(components->get_Item(i)))
                    Vu2Rid::AsInterface<ILayoutController>(components->get_Item(i)).Call(action);
            for (int32_t i = 0; i < rect->get_childCount(); ++i)
                PerformLayoutControl(ChildRect(rect, i), action);
        }
        ListPool<Component*>::Release(components);
    }

    void RegisterLayoutRebuilder(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterListPool<Component*>();
        Vu2Rid::RegisterClass<LayoutRebuilder>(image, nameSpace, "LayoutRebuilder");
        RegisterObjectPool<LayoutRebuilder*>();
    }
}
