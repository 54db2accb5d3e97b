#pragma once
// ZuvevEngine.UI.Mask: turns the graphic beside it into a stencil writer.
// The maskable graphics below draw only where every mask above them wrote
// its bit; after the subtree the canvas renderer draws the mask graphic once
// more with its unmask (pop) material. At most eight masks nest. Main thread.
//
// MaskUtilities holds the hierarchy searches of masking and clipping,
// StencilMaterial the shared, counted stencil variants of materials, Misc the
// destruction helpers.

#include "EngineScriptingAPI/Rendering/Material.h"
#include "UIFramework/Graphics/Graphic.h"

namespace ZuvevEngine::UI
{
    class RectMask2D;

    class Mask : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(Mask, EventSystems::UIBehaviour)
    public:
        ObjectRef<RectTransform> m_RectTransform;
        bool m_ShowMaskGraphic;
        ObjectRef<Graphic> m_Graphic;
        ObjectRef<Material> m_MaskMaterial;
        ObjectRef<Material> m_UnmaskMaterial;

        // Shows the mask graphic.
        void Ctor();

        RectTransform* get_rectTransform();
        bool get_showMaskGraphic() { return m_ShowMaskGraphic; }
        void set_showMaskGraphic(bool value);
        Graphic* get_graphic();

        // Kept for old callers: raises NotSupportedException.
        virtual bool MaskEnabled();
        // Kept for old callers; does nothing.
        virtual void OnSiblingGraphicEnabledDisabled() {}

        void OnEnable() override;
        void OnDisable() override;

        // ICanvasRaycastFilter.
        virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
        // IMaterialModifier: the stencil-writing variant of the base.
        virtual Material* GetModifiedMaterial(Material* baseMaterial);
    };

    class MaskUtilities : public System::Object
    {
        VU2RID_CLASS(MaskUtilities, System::Object)
    public:
        typedef System::Collections::Generic::List<RectMask2D*> RectMaskList;

        // RecalculateMasking of every maskable below the mask (not on its own object).
        static void NotifyStencilStateChanged(Component* mask);
        // RecalculateClipping of every clippable below the mask (not on its own object).
        static void Notify2DMaskStateChanged(Component* mask);
        // The nearest transform upward whose canvas overrides sorting, else
        // the outermost with a canvas; null without any.
        static Transform* FindRootSortOverrideCanvas(Transform* start);
        // The ancestors up to and including stopAfter that carry an active
        // mask with an active graphic (a mask without a graphic does not count).
        static int32_t GetStencilDepth(Transform* transform, Transform* stopAfter);
        // The nearest active rect mask above the clippable, within its canvas.
        static RectMask2D* GetRectMaskForClippable(System::Object* clippable);
        // The clipper and every active rect mask above it, within its canvas.
        static void GetRectMasksForClip(RectMask2D* clipper, RectMaskList* masks);
    };

    // The engine's stencil and colour-mask codes.
    enum class StencilOp : int32_t
    {
        Keep = 0,
        Zero = 1,
        Replace = 2,
        IncrementSaturate = 3,
        DecrementSaturate = 4,
        Invert = 5,
        IncrementWrap = 6,
        DecrementWrap = 7,
    };
    enum class CompareFunction : int32_t
    {
        Disabled = 0,
        Never = 1,
        Less = 2,
        Equal = 3,
        LessEqual = 4,
        Greater = 5,
        NotEqual = 6,
        GreaterEqual = 7,
        Always = 8,
    };
    enum class ColorWriteMask : int32_t
    {
        Alpha = 1,
        Blue = 2,
        Green = 4,
        Red = 8,
        All = 15,
    };

    class StencilMaterial : public System::Object
    {
        VU2RID_CLASS(StencilMaterial, System::Object)
    public:
        class MatEntry : public System::Object
        {
            VU2RID_CLASS(MatEntry, System::Object)
        public:
            ObjectRef<Material> baseMat;
            ObjectRef<Material> customMat;
            int32_t count;
            int32_t stencilId;
            StencilOp operation;
            CompareFunction compareFunction;
            int32_t readMask;
            int32_t writeMask;
            bool useAlphaClip;
            ColorWriteMask colorMask;

            // Compares always.
            void Ctor() { compareFunction = CompareFunction::Always; }
        };
        typedef System::Collections::Generic::List<MatEntry*> EntryList;

        static EntryList* m_List;

        // Kept for old callers: null.
        static Material* Add(Material* baseMat, int32_t stencilID);
        // Read and write masks 255.
        static Material* Add(Material* baseMat, int32_t stencilID, StencilOp operation, CompareFunction compareFunction,
                             ColorWriteMask colorWriteMask);
        // The shared variant (one more holder), or the base itself for id 0
        // with all colours, null, or a material without the stencil properties.
        static Material* Add(Material* baseMat, int32_t stencilID, StencilOp operation, CompareFunction compareFunction,
                             ColorWriteMask colorWriteMask, int32_t readMask, int32_t writeMask);
        // One holder less; the last destroys the variant.
        static void Remove(Material* customMat);
        static void ClearAll();

    private:
        static EntryList* Entries();
    };

    class Misc : public System::Object
    {
        VU2RID_CLASS(Misc, System::Object)
    public:
        // In play mode a game object leaves its parent first; at the end of the frame.
        static void Destroy(ZuvevEngine::Object* obj);
        // Outside the editor, Destroy of the engine object.
        static void DestroyImmediate(ZuvevEngine::Object* obj);
    };

    // Registers the stencil codes, Mask, MaskUtilities, StencilMaterial and Misc.
    void RegisterMaskClasses(Vu2RidImage* image, const char* nameSpace);
}
