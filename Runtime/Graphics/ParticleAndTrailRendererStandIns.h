#pragma once
// Stand-ins for the trail renderer (class 96), the legacy particle renderer
// (26) and the particle-system renderer (199) until the trail renderer and the
// particle renderers exist: renderers with nothing of their own beyond the
// base, drawing nothing, so that a scene can carry them and scripts find them by class (the
// field-of-view fitter leaves them out of its bounds). The trail renderer's
// and the particle-system renderer's own code each replace their class here
// and remove it from this file, as the particle renderer's does for its own.
// RegisterParticleAndTrailRendererStandIns gives the three class-table rows
// these implementations; call it before RegisterAllClasses.
//
// Threads: main thread.

#include "Runtime/Graphics/Renderer.h"

class TrailRenderer : public Renderer
{
public:
    TrailRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode) {}
    void Render(int, const ChannelAssigns&) override {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 96; }
};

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
