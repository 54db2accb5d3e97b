#pragma once
// ZuvevEngine.UI.LayoutRebuilder: turns "this rect's layout is dirty" into
// one queued rebuild of its layout root, the topmost of the consecutive
// ancestors that are enabled layout groups, and at the registry's layout
// stage computes sizes bottom-up and applies them top-down, widths over the
// whole subtree before heights. Rebuilders are pooled; two are equal when
// they rebuild the same root, so a root is queued once a frame however many
// of its descendants are marked. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Utility/ObjectPool.h"

namespace ZuvevEngine::UI
{
    class LayoutRebuilder : public System::Object
    {
        VU2RID_CLASS(LayoutRebuilder, System::Object)
    public:
        typedef System::Collections::Generic::List<Component*> ComponentList;

        ObjectRef<RectTransform> m_ToRebuild;
        int32_t m_CachedHash;

        // The idle rebuilders; made, with the driven-properties listener, on first use.
        static inline ObjectPool<LayoutRebuilder*>* s_Rebuilders = nullptr;

        // Queues the layout root of rect; nothing when rect's parent is no
        // layout group and rect controls nothing.
        static void MarkLayoutForRebuild(RectTransform* rect);
        // Runs the layout stage on rect's subtree now, without a root search.
        static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
        static void ReapplyDrivenProperties(RectTransform* driven) { MarkLayoutForRebuild(driven); }

        // The canvas element.
        virtual void Rebuild(CanvasUpdate executing);
        virtual Transform* get_transform() { return m_ToRebuild.Get(); }
        virtual void LayoutComplete();
        virtual void GraphicUpdateComplete() {}
        virtual bool IsDestroyed() { return !m_ToRebuild; }

        bool Equals(System::Object* obj) override;
        int32_t GetHashCode() override { return m_CachedHash; }
        System::String* ToString() override;

    private:
        void Initialize(RectTransform* controller);
        // Lets go of the root (the pool's release action).
        void Clear();
        static void ClearRebuilder(LayoutRebuilder* rebuilder) { rebuilder->Clear(); }
        static ObjectPool<LayoutRebuilder*>* Rebuilders();
        static void MarkLayoutRootForRebuild(RectTransform* controller);
        // Removes the behaviours that are not active and enabled; other components stay.
        static void StripDisabledBehavioursFromList(ComponentList* components);
        // Fills the list with rect's enabled components implementing I;
        // false when there are none (or no rect).
        template<class I>
        static bool GetEnabled(RectTransform* rect, ComponentList* components);
        static bool ValidLayoutGroup(RectTransform* parent, ComponentList* components);
        static bool ValidController(RectTransform* layoutRoot, ComponentList* components);
        static void PerformLayoutCalculation(RectTransform* rect, const Vu2Rid::InterfaceMethod<void()>& action);
        static void PerformLayoutControl(RectTransform* rect, const Vu2Rid::InterfaceMethod<void()>& action);
    };

    void RegisterLayoutRebuilder(Vu2RidImage* image, const char* nameSpace);
}
