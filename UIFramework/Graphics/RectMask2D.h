#pragma once
// ZuvevEngine.UI.RectMask2D: clips the maskable graphics below it to the
// intersection of its rect with every enclosing rect mask, in the canvas's
// space, and culls those wholly outside it. It registers with
// ClipperRegistry while enabled; its targets register with it
// (MaskableGraphic.RecalculateClipping). RectangularVertexClipper converts a
// rect transform into a canvas's space. Main thread.

#include "EngineScriptingAPI/Math/Vector3.h"
#include "UIFramework/Graphics/ClipperRegistry.h"
#include "UIFramework/Graphics/MaskableGraphic.h"

namespace ZuvevEngine::UI
{
    class RectangularVertexClipper : public System::Object
    {
        VU2RID_CLASS(RectangularVertexClipper, System::Object)
    public:
        Vu2Rid::ArrayOf<Vector3> m_WorldCorners;
        Vu2Rid::ArrayOf<Vector3> m_CanvasCorners;

        void Ctor();
        // The rect's world corners in the canvas transform's space, corner 0
        // as origin and corner 2 - corner 0 as size; the world corners
        // themselves without a canvas.
        Rect GetCanvasRect(RectTransform* t, Canvas* c);
    };

    class RectMask2D : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(RectMask2D, EventSystems::UIBehaviour)
    public:
        typedef System::Collections::Generic::List<System::Object*> ClippableList;
        typedef System::Collections::Generic::List<RectMask2D*> RectMaskList;

        RectangularVertexClipper* m_VertexClipper;
        ObjectRef<RectTransform> m_RectTransform;
        ClippableList* m_ClipTargets;
        bool m_ClipperListDirty;
        RectMaskList* m_Clippers;
        Rect m_LastClipRect;
        bool m_LastClipRectValid;

        void Ctor();

        // This mask's rect in the space of the nearest enclosing canvas.
        Rect get_canvasRect();
        RectTransform* get_rectTransform();

        void OnEnable() override;
        void OnDisable() override;
        void OnTransformParentChanged() override;
        void OnCanvasHierarchyChanged() override;

        // ICanvasRaycastFilter: inside the rect, or not active and enabled.
        virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
        // IClipper.
        virtual void PerformClipping();
        // Registers a clippable once and hands it the last clip rect and cull.
        void AddClippable(System::Object* clippable);
        // Hands it (0, 0, 0, 0), invalid, and forgets it.
        void RemoveClippable(System::Object* clippable);
    };

    // Registers RectangularVertexClipper and RectMask2D.
    void RegisterRectMaskClasses(Vu2RidImage* image, const char* nameSpace);
}
