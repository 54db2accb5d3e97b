#pragma once
// Stand-in for the legacy particle renderer (26) until the legacy particles
// exist: a renderer with nothing of its own beyond the base, drawing nothing,
// so that a scene can carry it and scripts find it by class (the
// field-of-view fitter leaves it out of its bounds). The legacy particle
// code replaces it here and removes this file (the trail renderer, class 96,
// is TrailRenderer.h; the particle-system renderer, class 199, is
// Runtime/ParticleSystem/ParticleSystemRenderer.h).
// RegisterParticleAndTrailRendererStandIns gives the class-table row this
// implementation; call it before RegisterAllClasses.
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

void RegisterParticleAndTrailRendererStandIns();
