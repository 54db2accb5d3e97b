#pragma once
// ZuvevEngine.Renderer: the script wrapper of a renderer component, and the
// wrappers of its kinds with no members of their own (scripts find them by
// class and read the renderer's): ZuvevEngine.SpriteRenderer,
// TrailRenderer, ParticleRenderer and ParticleSystemRenderer.

#include <cstdint>

#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Material;

    class Renderer : public Component
    {
        VU2RID_CLASS(Renderer, Component)
    public:
        void set_enabled(bool value);
        // The renderer's own instance of its first material, made on first
        // use and the same afterwards: changing it leaves the shared asset alone.
        Material* get_material();
        // Slot 0 (the material count grows to at least 1); null empties it.
        void set_material(Material* value);
        // In world space.
        Bounds get_bounds();
        int32_t get_sortingLayerID();
        int32_t get_sortingOrder();
    };

    class SpriteRenderer : public Renderer
    {
        VU2RID_CLASS(SpriteRenderer, Renderer)
    };

    class TrailRenderer : public Renderer
    {
        VU2RID_CLASS(TrailRenderer, Renderer)
    };

    class ParticleRenderer : public Renderer
    {
        VU2RID_CLASS(ParticleRenderer, Renderer)
    };

    class ParticleSystemRenderer : public Renderer
    {
        VU2RID_CLASS(ParticleSystemRenderer, Renderer)
    };
}
