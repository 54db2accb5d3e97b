#pragma once
// The mesh effects: Shadow draws a tinted copy of the graphic's triangles,
// offset by effectDistance, behind it; Outline draws four such copies at the
// diagonal offsets; PositionAsUV1 writes each vertex's position into its
// second texture coordinate. Shadow and Outline do nothing while disabled;
// PositionAsUV1 writes whenever the graphic rebuilds with it present, as the
// graphic runs every modifier beside it. Scratch vertex lists come from the
// list pool.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "UIFramework/Graphics/BaseMeshEffect.h"

namespace ZuvevEngine::UI
{
    class Shadow : public BaseMeshEffect
    {
        VU2RID_CLASS(Shadow, BaseMeshEffect)
    public:
        typedef System::Collections::Generic::List<UIVertex> VertexList;
        // Each component of the distance is kept within [-kMaxEffectDistance, kMaxEffectDistance].
        static constexpr float kMaxEffectDistance = 600.0F;

        Color m_EffectColor;
        Vector2 m_EffectDistance;
        bool m_UseGraphicAlpha;

        // Half-transparent black, (1, -1), with the graphic's alpha.
        void Ctor();

        Color get_effectColor() { return m_EffectColor; }
        // Stores and queues the graphic's vertices, changed or not.
        void set_effectColor(Color value);
        Vector2 get_effectDistance() { return m_EffectDistance; }
        // Clamped; an unchanged distance queues nothing.
        void set_effectDistance(Vector2 value);
        bool get_useGraphicAlpha() { return m_UseGraphicAlpha; }
        void set_useGraphicAlpha(bool value);

        // Each vertex of [start, end) is appended unchanged at the end of the
        // list and replaced in place by its copy moved by (x, y) in the
        // colour (its alpha scaled by the vertex's with useGraphicAlpha).
        // The capacity is first raised to twice the count.
        void ApplyShadowZeroAlloc(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y);
        void ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y);

        using BaseMeshEffect::ModifyMesh;
        void ModifyMesh(VertexHelper* vh) override;

    protected:
        void DirtyGraphic();
    };

    class Outline : public Shadow
    {
        VU2RID_CLASS(Outline, Shadow)
    public:
        using BaseMeshEffect::ModifyMesh;
        void ModifyMesh(VertexHelper* vh) override;
    };

    class PositionAsUV1 : public BaseMeshEffect
    {
        VU2RID_CLASS(PositionAsUV1, BaseMeshEffect)
    public:
        using BaseMeshEffect::ModifyMesh;
        void ModifyMesh(VertexHelper* vh) override;
    };

    // BaseMeshEffect, BaseVertexEffect and the three effects.
    void RegisterMeshEffects(Vu2RidImage* image, const char* nameSpace);
}
