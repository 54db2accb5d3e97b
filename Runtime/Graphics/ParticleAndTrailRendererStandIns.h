#pragma once
// Stand-ins for the legacy particle renderer (26) and the particle-system
// renderer (199) until the particle renderers exist: renderers with nothing
// of their own beyond the base, drawing nothing, so that a scene can carry
// them and scripts find them by class (the field-of-view fitter leaves them
// out of its bounds). The particle renderers' own code each replace their
// class here and remove it from this file (the trail renderer, class 96, is
// TrailRenderer.h). RegisterParticleAndTrailRendererStandIns gives the two
// class-table rows these implementations; call it before RegisterAllClasses.
//
// Threads: main thread.

#include "Runtime/Graphics/Renderer.h"

class ParticleRenderer : public Renderer
{
public:
    ParticleRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererLegacyParticle, label, mode) {}
    void Render(int, const ChannelAssigns&) override {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 26; }
};

class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererParticleSystem, label, mode) {}
    void Render(int, const ChannelAssigns&) override {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 199; }
};

void RegisterParticleAndTrailRendererStandIns();
