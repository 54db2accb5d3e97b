#pragma once
// The reflection-probe manager: the scene's default reflection as a ready
// sample, flat lookup arrays of the registered probes rebuilt every frame,
// the two reflections (and their blend) each renderer's bounds get, and
// realtime probe updates time-sliced over frames through a job queue whose
// rendering and blurring the probe renderers do (ProbeRenderer.h).
//
// Threads: main thread; the render loops read the lookup data after Update
// rebuilt it in the same frame.

#include <cstdint>
#include <deque>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class BaseRenderer;
class Camera;
class ProbeRenderer;
class RenderTexture;
class Texture;
class Transform;

// The two reflections one renderer binds; a new sample is all zero.
struct ReflectionSample
{
    struct Probe
    {
        AABB box = AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
        TextureID textureID = 0;
        Vector4f hdrDecode = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
        // 1 when the probe uses box projection, else 0.
        float boxProjection = 0.0F;
    };
    Probe probes[2];
    // The weight of probe 0 against probe 1.
    float blend = 0.0F;
};

// A cube probe's lookup entry beside its box.
struct ReflectionProbeCubeInfo
{
    TextureID textureID = 0;
    Vector4f hdrDecode;
    Vector3f position;
    float boxProjection = 0.0F;
    int32_t importance = 0;
};

// A quad probe's plane and its textured quad.
struct PlaneWithOrigin
{
    Vector3f origin;
    Vector3f normal;
};
struct TexturedQuad
{
    // The X and Y axes divided by their scales (at least 0.01).
    Vector3f xAxis;
    Vector3f yAxis;
    TextureID textureID = 0;
    Vector4f hdrDecode;
};

// One candidate of a lookup.
struct RuntimeReflectionProbeBlendInfo
{
    uint64_t probeIndex = 0;
    float influence = 0.0F;
    int32_t importance = 0;
};

// One step of a realtime update.
struct ReflectionProbeJob
{
    enum Type
    {
        kRenderFaces = 0,
        kBlurFaces = 1,
        kBlurMipmapsAndPresent = 2,
        kFullUpdate = 3,
    };
    ReflectionProbe* probe = nullptr;
    // Bit f is cube face f; 63 is all six.
    int faceMask = 63;
    int type = kRenderFaces;
};

// The steps the probe renderers take (they render through a standalone
// camera, above this library, which installs them at start-up). While none
// are installed, jobs render and blur nothing.
struct ProbeRendererSteps
{
    void (*render)(ProbeRenderer& renderer, ReflectionProbe* probe, int faceMask, bool occlusionCulling) = nullptr;
    void (*convolve)(ProbeRenderer& renderer, bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip, bool finalPass) = nullptr;
    // Copies a finished cube into another (the blend of the cube with itself).
    void (*copy)(RenderTexture& source, RenderTexture& destination) = nullptr;
};
void SetProbeRendererSteps(const ProbeRendererSteps& steps);
const ProbeRendererSteps& GetProbeRendererSteps();

class ReflectionProbes
{
public:
    ReflectionProbes();
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // Creates and destroys the single instance (the render settings call both).
    static void InitializeClass();
    static void CleanupClass();

    // Once a frame, with the off-screen cameras: schedules the every-frame
    // probes, rebuilds the lookup data and runs this frame's jobs; true when
    // a probe was presented.
    bool Update();

    // The probes in the lookup, in order; a probe stays the caller's.
    void AddProbe(ReflectionProbe& probe);
    void RemoveProbe(ReflectionProbe& probe);
    const dynamic_array<ReflectionProbe*>& GetProbes() const { return m_Probes; }
    bool IsRegistered(const ReflectionProbe& probe) const;

    // The default reflection (the skybox's or a custom cube) and its intensity.
    void SetDefaultTexture(Texture* texture, float intensity);
    // The default texture when it resolves, else the built-in black cube
    // (null when there is none).
    Texture* GetDefaultTexture() const;
    Vector4f CalculateHDRDecodeValuesForDefaultTexture() const;
    const ReflectionSample& GetDefaultSample() const { return m_DefaultSample; }

    // The sample for a renderer's world bounds, probe anchor and reflection
    // probe usage (1 blend probes, 2 blend with the default, 3 one probe).
    void GetSample(const AABB& bounds, Transform* anchor, int usage, ReflectionSample& out) const;
    void GetSample(const AABB& bounds, int64_t anchorIndex, int anchorImportance, int usage, ReflectionSample& out) const;

    // Rebuilds the lookup arrays and the default sample.
    void UpdateSampleData();
    // Points a probe's lookup entry at a texture (black when null) without
    // rebuilding the rest.
    void ForceProbeToUseTexture(ReflectionProbe& probe, Texture* texture);

    // Queues one job; a full update is queued once per probe and marks it
    // scheduled. Nothing for a probe that is not registered.
    void Schedule(int jobType, ReflectionProbe& probe, int faceMask);
    size_t GetQueuedJobCount() const { return m_QueuedJobs.size(); }
    size_t GetImmediateJobCount() const { return m_ImmediateJobs.size(); }

    // A free probe renderer for the probe's kind, made when none is free.
    ProbeRenderer& AcquireRenderer(ReflectionProbe& probe);
    const dynamic_array<ProbeRenderer*>& GetRenderers() const { return m_Renderers; }
    // A new cube (or 2D, for a quad probe) render texture for the probe.
    RenderTexture* AllocateRenderTexture(const ReflectionProbe& probe, bool mipmaps) const;
    static bool IsSmoothnessSupported();
    // The hidden camera that renders probes, made on first use.
    Camera& GetCamera();

    void RenderProbeFaces(ReflectionProbe& probe, int faceMask);
    void BlurProbeFaces(ReflectionProbe& probe);
    void BlurMipmapLevelsFrom(ReflectionProbe& probe, unsigned firstMip);
    void PresentProbe(ReflectionProbe& probe);

    // The lookup arrays, for tests and the deferred reflections.
    const dynamic_array<AABB>& GetCubeBoxes() const { return m_CubeBoxes; }
    const dynamic_array<ReflectionProbeCubeInfo>& GetCubeInfos() const { return m_CubeInfos; }
    const dynamic_array<TexturedQuad>& GetQuads() const { return m_Quads; }

private:
    void GenerateDefaultSample();
    void UpdateProbe(ReflectionProbe& probe, int64_t index);
    void ScheduleAutomaticRefresh();
    bool UpdateRealtimeReflectionProbesTimesliced();
    void RunJob(const ReflectionProbeJob& job);

    PPtr<Texture> m_DefaultTexture;
    float m_DefaultIntensity = 1.0F;
    PPtr<Camera> m_Camera;
    dynamic_array<ReflectionProbe*> m_Probes;
    int m_CachedRealtimeQuality = -1;
    dynamic_array<ProbeRenderer*> m_Renderers;
    dynamic_array<ReflectionProbeJob> m_ImmediateJobs;
    std::deque<ReflectionProbeJob> m_QueuedJobs;
    dynamic_array<AABB> m_CubeBoxes;
    dynamic_array<ReflectionProbeCubeInfo> m_CubeInfos;
    dynamic_array<PlaneWithOrigin> m_QuadPlanes;
    dynamic_array<TexturedQuad> m_Quads;
    ReflectionSample m_DefaultSample;
};

// The manager; created on first use when InitializeClass has not run.
ReflectionProbes& GetReflectionProbes();
ReflectionProbes* GetReflectionProbesPtr();

// The volume two boxes share: -1 when they do not touch, else at least 1e-5.
float CalculateProbeInfluence(const AABB& bounds, const AABB& probeBox);
// The weight of the first probe against the second (influence 1 of 0 when
// there is none) for renderer bounds and usage.
float CalculateReflectionProbeLerpValue(float influence0, int importance0, const AABB& box0, float influence1, int importance1,
                                        const AABB& box1, const AABB& bounds, int usage);
// A texture's decode values with an intensity; without a texture those of
// usage 0 and colour space 0.
Vector4f GetTextureDecodeValues(const Texture* texture, float intensity);
// The cube probe a renderer's anchor is (or null); otherwise the bounds
// centre moves to the anchor. A null anchor changes nothing.
ReflectionProbe* FindProbeFromAnchor(Transform* anchor, AABB& bounds);
// A renderer's sample: the manager's for its bounds, anchor and usage when
// its reflection probe usage is above 0, else a copy of the default sample.
void GetReflectionSample(const BaseRenderer& renderer, const AABB& bounds, const ReflectionSample& defaultSample, ReflectionSample& out);
