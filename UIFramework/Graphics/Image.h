#pragma once
// ZuvevEngine.UI.Image: a graphic that shows a sprite, as one quad (simple,
// optionally keeping the sprite's aspect), nine slices (sliced) or its
// centre repeated (tiled). It reports its sprite's layout sizes and resizes
// to the sprite's native size on request. A sprite-less image draws the
// graphic's quad with the white texture. Main thread; mesh generation is not
// reentrant (shared scratch arrays and the shared vertex helper).

#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "UIFramework/Graphics/MaskableGraphic.h"

namespace ZuvevEngine::UI
{
    class Image : public MaskableGraphic
    {
        VU2RID_CLASS(Image, MaskableGraphic)
    public:
        enum class Type : int32_t
        {
            Simple = 0,
            Sliced = 1,
            Tiled = 2,
            Filled = 3,
        };
        enum class FillMethod : int32_t
        {
            Horizontal = 0,
            Vertical = 1,
            Radial90 = 2,
            Radial180 = 3,
            Radial360 = 4,
        };
        typedef Vu2Rid::ArrayOf<Vector2> Vector2Array;
        typedef Vu2Rid::ArrayOf<Vector3> Vector3Array;

        static Vector2Array s_SliceEdges;
        static Vector2Array s_SliceUVs;
        static Vector3Array s_FillPositions;
        static Vector3Array s_FillUVs;

        ObjectRef<Sprite> m_Sprite;
        ObjectRef<Sprite> m_SpriteOverride;
        Type m_Type;
        bool m_PreserveAspect;
        bool m_FillCenter;
        FillMethod m_FillMethod;
        float m_FillAmount;
        bool m_FillClockwise;
        int32_t m_FillOrigin;
        float m_AlphaHitThreshold;

        void Ctor();

        Sprite* get_sprite() { return m_Sprite.Get(); }
        void set_sprite(Sprite* value);
        // The override when set (by engine equality), else the sprite.
        Sprite* get_overrideSprite();
        void set_overrideSprite(Sprite* value);
        Type get_type() { return m_Type; }
        void set_type(Type value);
        bool get_preserveAspect() { return m_PreserveAspect; }
        void set_preserveAspect(bool value);
        bool get_fillCenter() { return m_FillCenter; }
        void set_fillCenter(bool value);
        FillMethod get_fillMethod() { return m_FillMethod; }
        // A change also resets the origin to 0.
        void set_fillMethod(FillMethod value);
        float get_fillAmount() { return m_FillAmount; }
        // Clamped to [0, 1].
        void set_fillAmount(float value);
        bool get_fillClockwise() { return m_FillClockwise; }
        void set_fillClockwise(bool value);
        int32_t get_fillOrigin() { return m_FillOrigin; }
        void set_fillOrigin(int32_t value);
        float get_eventAlphaThreshold() { return m_AlphaHitThreshold; }
        void set_eventAlphaThreshold(float value) { m_AlphaHitThreshold = value; }
        bool get_hasBorder();
        // The sprite's pixels per unit (100 without one) over the canvas's reference (100 without one).
        float get_pixelsPerUnit();

        Texture* get_mainTexture() override;
        void SetNativeSize() override;
        void OnPopulateMesh(VertexHelper* vh) override;

        // ICanvasRaycastFilter: with a threshold below 1, whether the sprite's
        // texture alpha under the point reaches it. A texture that cannot be
        // sampled logs an error and accepts the hit.
        virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);

        // ISerializationCallbackReceiver.
        virtual void OnBeforeSerialize() {}
        // Out-of-range fill origins become 0; the amount is clamped.
        virtual void OnAfterDeserialize();

        // ILayoutElement.
        virtual void CalculateLayoutInputHorizontal() {}
        virtual void CalculateLayoutInputVertical() {}
        virtual float get_minWidth() { return 0.0F; }
        virtual float get_preferredWidth();
        virtual float get_flexibleWidth() { return -1.0F; }
        virtual float get_minHeight() { return 0.0F; }
        virtual float get_preferredHeight();
        virtual float get_flexibleHeight() { return -1.0F; }
        virtual int32_t get_layoutPriority() { return 0; }

    private:
        // The sprite's size on the axis (its minimum size when sliced or tiled) in units.
        float PreferredSize(int32_t axis);
        void GenerateSimpleSprite(VertexHelper* vh, bool preserveAspect);
        void GenerateSlicedSprite(VertexHelper* vh);
        void GenerateTiledSprite(VertexHelper* vh);
        void GenerateFilledSprite(VertexHelper* vh, bool preserveAspect);
        // Cuts the quad to the wedge of fill around the corner; false when nothing of it is drawn.
        static bool RadialCut(Vector3Array xy, Vector3Array uv, float fill, bool invert, int32_t corner);
        static void RadialCut(Vector3Array xy, float cos, float sin, bool invert, int32_t corner);
        static void AddQuad(VertexHelper* vh, Vector3Array quadPositions, Color32 color, Vector3Array quadUVs);
        Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
        // A point of the rect (from its lower-left corner) in the sprite's pixels.
        Vector2 MapCoordinate(Vector2 local, Rect rect);
        static Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
        static void AddQuad(VertexHelper* vh, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax);
        void SetDirtyIf(bool changed);
    };

    void RegisterImageClasses(Vu2RidImage* image, const char* nameSpace);
}
