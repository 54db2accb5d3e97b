#pragma once
// ZuvevEngine.UI.MaskableGraphic: the graphic that masks and clips. Below an
// active Mask it draws with a stencil-testing variant of its material (one
// shared StencilMaterial entry per depth and base material); below a
// RectMask2D it registers as a clippable target, takes the mask's clip
// rectangle and is culled when it lies outside it. IMaskable and IClippable
// are what the masks call on it. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "UIFramework/Graphics/Graphic.h"

namespace ZuvevEngine::UI
{
    class RectMask2D;

    class IMaskable : public System::Object
    {
        VU2RID_CLASS(IMaskable, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> RecalculateMasking{"RecalculateMasking", 0};
    };

    class IClippable : public System::Object
    {
        VU2RID_CLASS(IClippable, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> RecalculateClipping{"RecalculateClipping", 0};
        static constexpr Vu2Rid::InterfaceMethod<RectTransform*()> get_rectTransform{"get_rectTransform", 1};
        static constexpr Vu2Rid::InterfaceMethod<void(Rect, bool)> Cull{"Cull", 2};
        static constexpr Vu2Rid::InterfaceMethod<void(Rect, bool)> SetClipRect{"SetClipRect", 3};
    };

    class MaskableGraphic : public Graphic
    {
        VU2RID_CLASS(MaskableGraphic, Graphic)
    public:
        // Raised with the new cull state.
        class CullStateChangedEvent : public Events::ZuvevEvent<bool>
        {
            VU2RID_CLASS(CullStateChangedEvent, Events::ZuvevEvent<bool>)
        };

        bool m_StencilDirty;
        ObjectRef<Material> m_MaskMaterial;
        ObjectRef<RectMask2D> m_ParentMask;
        bool m_Maskable;
        CullStateChangedEvent* m_OnCullStateChanged;
        // Obsolete; set and never read.
        bool m_ShouldRecalculate;
        int32_t m_StencilDepth;
        Vu2Rid::ArrayOf<Vector3> m_Corners;

        // Stencil to recompute, maskable, an empty cull event, four zero corners; then Graphic's.
        void Ctor();

        bool get_maskable() { return m_Maskable; }
        void set_maskable(bool value);
        CullStateChangedEvent* get_onCullStateChanged() { return m_OnCullStateChanged; }
        void set_onCullStateChanged(CullStateChangedEvent* value) { m_OnCullStateChanged = value; }

        // IMaterialModifier: the stencil variant below a mask, else the base.
        virtual Material* GetModifiedMaterial(Material* baseMaterial);
        // IClippable.
        virtual void Cull(Rect clipRect, bool validRect);
        virtual void SetClipRect(Rect clipRect, bool validRect);
        virtual void RecalculateClipping();
        // IMaskable.
        virtual void RecalculateMasking();
        // Kept for old callers; does nothing.
        virtual void ParentMaskStateChanged() {}

        void OnEnable() override;
        void OnDisable() override;
        void OnTransformParentChanged() override;
        void OnCanvasHierarchyChanged() override;

        RectTransform* get_rectTransform_IClippable() { return get_rectTransform(); }
        // The rect in the canvas's space; the world corners without a canvas.
        Rect get_canvasRect();

    private:
        void UpdateClipParent();
    };

    // Registers the masking interfaces, MaskableGraphic and its event.
    void RegisterMaskableGraphicClasses(Vu2RidImage* image, const char* nameSpace);
}
