#pragma once
// One pooled renderer of reflection probes: the render texture the faces are
// drawn into and the scratch texture the blur uses, keyed by the kind of
// probe they fit (ReflectionProbes::AcquireRenderer). Render and Convolve
// build with the render loops (library Renderers) and reach the manager
// through InstallProbeRendererSteps.
//
// Threads: main thread.

#include "Runtime/Utilities/Hash128.h"

class RenderTexture;
class ReflectionProbe;

class ProbeRenderer
{
public:
    // Renders the masked faces (bit f: face f) of a cube probe, the quad of
    // a quad probe, or with no probe the default skybox reflection alone.
    void Render(ReflectionProbe* probe, int faceMask, bool occlusionCulling);
    // Blurs the render texture's mip levels for glossy reflections; nothing
    // when it has none.
    void Convolve(bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip, bool finalPass);

    Hash128 m_Key;
    bool m_Free = true;
    RenderTexture* m_RenderTexture = nullptr;
    RenderTexture* m_ScratchTexture = nullptr;

private:
    void RenderCube(ReflectionProbe* probe, int faceMask, bool occlusionCulling);
    void RenderQuad(ReflectionProbe& probe);
};

// Installs and removes Render, Convolve and the cube copy as the manager's
// probe renderer steps.
void InstallProbeRendererSteps();
void UninstallProbeRendererSteps();
