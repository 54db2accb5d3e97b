#include "Runtime/Camera/ReflectionProbes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ProbeRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/SpookyV2.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    enum
    {
        kHideAndDontSave = 61,
        kFilterTrilinear = 2,
        kAllFaces = 63,
    };

    ReflectionProbes* s_Manager = nullptr;
    ProbeRendererSteps s_Steps;

    int CurrentFrame()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    }

    int ReflectionBounces()
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        return settings != nullptr ? settings->GetReflectionBounces() : 1;
    }

    TextureID TextureIDOrBlack(const Texture* texture, bool cube)
    {
        if (texture != nullptr)
            return texture->GetTextureID();
        return cube ? builtintex::GetBlackCubeTextureID() : builtintex::GetBlackTextureID();
    }

    float Volume(const AABB& box)
    {
        const Vector3f& e = box.GetExtent();
        return 8.0F * e.x * e.y * e.z;
    }

    // Higher importance, then the larger influence, then the box centre
    // nearer to the renderer's bounds centre.
    struct CompareReflectionProbes
    {
        const dynamic_array<AABB>& boxes;
        Vector3f center;
        bool operator()(const RuntimeReflectionProbeBlendInfo& a, const RuntimeReflectionProbeBlendInfo& b) const
        {
            if (a.importance != b.importance)
                return a.importance > b.importance;
            const float difference = a.influence - b.influence;
            if (difference * difference > 1e-5F)
                return a.influence > b.influence;
            return SqrMagnitude(boxes[a.probeIndex].GetCenter() - center) < SqrMagnitude(boxes[b.probeIndex].GetCenter() - center);
        }
    };

    void FillEntry(ReflectionSample::Probe& entry, const AABB& box, const ReflectionProbeCubeInfo& info)
    {
        entry.box = box;
        entry.textureID = info.textureID;
        entry.hdrDecode = info.hdrDecode;
        entry.position = info.position;
        entry.boxProjection = info.boxProjection;
    }
}

// ---- the probe

ReflectionProbe::~ReflectionProbe()
{
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
        manager->RemoveProbe(*this);
    if (m_RealtimeTexture != nullptr)
        DestroySingleObject(m_RealtimeTexture);
}

Texture* ReflectionProbe::GetTexture() const
{
    switch (m_Mode)
    {
        case kModeCustom:
            return m_CustomBakedTexture;
        case kModeRealtime:
            if (m_RealtimeTexture != nullptr && m_RealtimeResultValid)
                return m_RealtimeTexture;
            return builtintex::GetBlackCube();
        case kModeBaked:
            return m_BakedTexture;
        default:
            ErrorString(Format("Unknown probe mode: %d", m_Mode).c_str());
            return nullptr;
    }
}

Vector4f ReflectionProbe::CalculateHDRDecodeValues() const { return GetTextureDecodeValues(GetTexture(), m_IntensityMultiplier); }

Vector3f ReflectionProbe::GetPosition() const { return m_Transform != nullptr ? m_Transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F); }

void ReflectionProbe::GetPlacement(Matrix4x4f& localToWorldNoScale, Vector3f& lossyScale) const
{
    if (m_Transform == nullptr)
    {
        localToWorldNoScale.SetIdentity();
        lossyScale = Vector3f(1.0F, 1.0F, 1.0F);
        return;
    }
    localToWorldNoScale = m_Transform->GetLocalToWorldMatrixNoScale();
    lossyScale = m_Transform->GetWorldScaleLossy();
}

Vector3f ReflectionProbe::GetGlobalCenter() const { return GetPosition() + m_BoxOffset; }

Vector3f ReflectionProbe::GetGlobalExtents() const
{
    return Vector3f(std::fabs(m_BoxSize.x), std::fabs(m_BoxSize.y), std::fabs(m_BoxSize.z)) * 0.5F;
}

int ReflectionProbe::ScheduleRender(int timeSlicingMode, RenderTexture* target, bool force)
{
    if (m_RenderScheduled && !force)
        return m_LastScheduledFrame;
    m_RenderScheduled = false;
    m_CurrentRenderer = nullptr;
    m_TargetTexture = target;
    ReflectionProbes& manager = GetReflectionProbes();
    if (timeSlicingMode == kNoTimeSlicing)
        SetProbeDirty();
    else
    {
        if (timeSlicingMode == kIndividualFaces)
        {
            for (int face = 0; face < 6; ++face)
                manager.Schedule(ReflectionProbeJob::kRenderFaces, *this, 1 << face);
        }
        else
            manager.Schedule(ReflectionProbeJob::kRenderFaces, *this, kAllFaces);
        manager.Schedule(ReflectionProbeJob::kBlurFaces, *this, kAllFaces);
        manager.Schedule(ReflectionProbeJob::kBlurMipmapsAndPresent, *this, kAllFaces);
        m_RenderScheduled = true;
    }
    m_LastScheduledFrame = CurrentFrame();
    return m_LastScheduledFrame;
}

void ReflectionProbe::SetProbeDirty()
{
    m_Dirty = true;
    ReflectionProbes& manager = GetReflectionProbes();
    if (m_Mode == kModeRealtime && manager.IsRegistered(*this))
        manager.Schedule(ReflectionProbeJob::kFullUpdate, *this, kAllFaces);
}

void ReflectionProbe::UseRendererResult(ProbeRenderer& renderer)
{
    if (renderer.m_RenderTexture == nullptr)
        return;
    if (RenderTexture* target = m_TargetTexture)
    {
        if (s_Steps.copy != nullptr)
            s_Steps.copy(*renderer.m_RenderTexture, *target);
        if (m_RealtimeTexture != nullptr)
        {
            DestroySingleObject(m_RealtimeTexture);
            m_RealtimeTexture = nullptr;
        }
        return;
    }
    if (m_RealtimeTexture == nullptr)
        m_RealtimeTexture = GetReflectionProbes().AllocateRenderTexture(*this, ReflectionProbes::IsSmoothnessSupported());
    if (s_Steps.copy != nullptr)
        s_Steps.copy(*renderer.m_RenderTexture, *m_RealtimeTexture);
    m_RealtimeResultValid = true;
    m_RenderScheduled = false;
    m_LastPresentedFrame = CurrentFrame();
}

// ---- free functions

void SetProbeRendererSteps(const ProbeRendererSteps& steps) { s_Steps = steps; }
const ProbeRendererSteps& GetProbeRendererSteps() { return s_Steps; }

Vector4f GetTextureDecodeValues(const Texture* texture, float intensity)
{
    if (texture == nullptr)
        return GetTextureDecodeValues(0, 0);
    const int colorSpace = GetActiveColorSpace() == kLinearColorSpace ? (int)texture->GetStoredColorSpace() : 0;
    return GetTextureDecodeValuesWithIntensity(texture->GetUsageMode(), colorSpace, intensity);
}

float CalculateProbeInfluence(const AABB& bounds, const AABB& probeBox)
{
    const Vector3f minA = bounds.GetCenter() - bounds.GetExtent(), maxA = bounds.GetCenter() + bounds.GetExtent();
    const Vector3f minB = probeBox.GetCenter() - probeBox.GetExtent(), maxB = probeBox.GetCenter() + probeBox.GetExtent();
    float volume = 1.0F;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = std::max(minA[axis], minB[axis]), high = std::min(maxA[axis], maxB[axis]);
        if (low > high)
            return -1.0F;
        volume *= high - low;
    }
    return std::max(volume, 1e-5F);
}

float CalculateReflectionProbeLerpValue(float influence0, int importance0, const AABB& box0, float influence1, int importance1,
                                        const AABB& box1, const AABB& bounds, int usage)
{
    const float v = std::max(Volume(bounds), 1e-5F);
    if (influence1 > 0.0F)
    {
        if (importance0 > importance1)
            return influence0 / v;
        if (importance1 > importance0)
            return 1.0F - influence1 / v;
        if (IsContainedInAABB(box0, box1))
            return influence0 / v;
        if (IsContainedInAABB(box1, box0))
            return 1.0F - influence1 / v;
        return influence0 / (influence0 + influence1);
    }
    if (usage == 2)
        return std::min(std::max(influence0 / v, 0.0F), 1.0F);
    return 1.0F;
}

ReflectionProbe* FindProbeFromAnchor(Transform* anchor, AABB& bounds)
{
    if (anchor == nullptr)
        return nullptr;
    // The component is not registered, so a probe is found by the transform
    // it was placed with. No terrain interface exists to give terrain bounds.
    if (const ReflectionProbes* manager = GetReflectionProbesPtr())
    {
        for (ReflectionProbe* probe : manager->GetProbes())
        {
            if (probe->m_Transform == anchor && probe->m_Type == ReflectionProbe::kTypeCube && probe->m_LookupIndex != -1)
                return probe;
        }
    }
    bounds.GetCenter() = anchor->GetPosition();
    return nullptr;
}

void GetReflectionSample(const BaseRenderer& renderer, const AABB& bounds, const ReflectionSample& defaultSample, ReflectionSample& out)
{
    if (renderer.m_ReflectionProbeUsage <= 0)
    {
        out = defaultSample;
        return;
    }
    Transform* anchor = renderer.m_ProbeAnchor.GetInstanceID() != 0 ? static_cast<Transform*>(renderer.m_ProbeAnchor) : nullptr;
    GetReflectionProbes().GetSample(bounds, anchor, renderer.m_ReflectionProbeUsage, out);
}

// ---- the manager

ReflectionProbes::ReflectionProbes() = default;

ReflectionProbes::~ReflectionProbes()
{
    for (ReflectionProbe* probe : m_Probes)
    {
        probe->m_LookupIndex = -1;
        probe->m_CurrentRenderer = nullptr;
    }
    for (ProbeRenderer* renderer : m_Renderers)
    {
        for (RenderTexture* texture : { renderer->m_RenderTexture, renderer->m_ScratchTexture })
        {
            if (texture != nullptr)
                DestroySingleObject(texture);
        }
        delete renderer;
    }
    if (Camera* camera = m_Camera)
        DestroyObjectHighLevel(&camera->GetGameObject());
}

void ReflectionProbes::InitializeClass()
{
    if (s_Manager == nullptr)
        s_Manager = new ReflectionProbes();
}

void ReflectionProbes::CleanupClass()
{
    ReflectionProbes* manager = s_Manager;
    s_Manager = nullptr;
    delete manager;
}

ReflectionProbes& GetReflectionProbes()
{
    ReflectionProbes::InitializeClass();
    return *s_Manager;
}

ReflectionProbes* GetReflectionProbesPtr() { return s_Manager; }

void ReflectionProbes::AddProbe(ReflectionProbe& probe)
{
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    ReflectionProbe** lastProbe = std::remove(m_Probes.begin(), m_Probes.end(), &probe);
    if (lastProbe != m_Probes.end())
        m_Probes.erase(lastProbe, m_Probes.end());
    ReflectionProbeJob* lastJob = std::remove_if(m_ImmediateJobs.begin(), m_ImmediateJobs.end(),
                                                 [&](const ReflectionProbeJob& job) { return job.probe == &probe; });
    if (lastJob != m_ImmediateJobs.end())
        m_ImmediateJobs.erase(lastJob, m_ImmediateJobs.end());
    m_QueuedJobs.erase(std::remove_if(m_QueuedJobs.begin(), m_QueuedJobs.end(), [&](const ReflectionProbeJob& job) { return job.probe == &probe; }),
                       m_QueuedJobs.end());
    if (probe.m_CurrentRenderer != nullptr)
    {
        probe.m_CurrentRenderer->m_Free = true;
        probe.m_CurrentRenderer = nullptr;
    }
    probe.m_LookupIndex = -1;
}

bool ReflectionProbes::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

bool ReflectionProbes::Update()
{
    ScheduleAutomaticRefresh();
    UpdateSampleData();
    return UpdateRealtimeReflectionProbesTimesliced();
}

void ReflectionProbes::SetDefaultTexture(Texture* texture, float intensity)
{
    m_DefaultTexture = texture;
    m_DefaultIntensity = intensity;
    UpdateSampleData();
}

Texture* ReflectionProbes::GetDefaultTexture() const
{
    if (Texture* texture = m_DefaultTexture)
        return texture;
    return builtintex::GetBlackCube();
}

Vector4f ReflectionProbes::CalculateHDRDecodeValuesForDefaultTexture() const
{
    return GetTextureDecodeValues((Texture*)m_DefaultTexture, m_DefaultIntensity);
}

void ReflectionProbes::GenerateDefaultSample()
{
    const float inf = std::numeric_limits<float>::infinity();
    ReflectionSample sample;
    for (ReflectionSample::Probe& entry : sample.probes)
    {
        entry.box = AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(inf, inf, inf));
        entry.textureID = TextureIDOrBlack(m_DefaultTexture, true);
        entry.hdrDecode = CalculateHDRDecodeValuesForDefaultTexture();
    }
    m_DefaultSample = sample;
}

void ReflectionProbes::UpdateSampleData()
{
    const size_t count = m_Probes.size();
    m_CubeBoxes.clear();
    m_CubeInfos.clear();
    m_QuadPlanes.clear();
    m_Quads.clear();
    m_CubeBoxes.reserve(count);
    m_CubeInfos.reserve(count);
    m_QuadPlanes.reserve(count);
    m_Quads.reserve(count);
    GenerateDefaultSample();
    for (ReflectionProbe* probe : m_Probes)
    {
        int64_t index = -1;
        if (probe->m_Type == ReflectionProbe::kTypeCube)
        {
            index = (int64_t)m_CubeBoxes.size();
            m_CubeBoxes.push_back(AABB());
            m_CubeInfos.push_back(ReflectionProbeCubeInfo());
        }
        else if (probe->m_Type == ReflectionProbe::kTypeQuad)
        {
            index = (int64_t)m_Quads.size();
            m_QuadPlanes.push_back(PlaneWithOrigin());
            m_Quads.push_back(TexturedQuad());
        }
        UpdateProbe(*probe, index);
    }
}

void ReflectionProbes::UpdateProbe(ReflectionProbe& probe, int64_t index)
{
    if (index == -1)
        return;
    const bool cube = probe.m_Type == ReflectionProbe::kTypeCube;
    const Texture* texture = probe.GetTexture();
    const TextureID textureID = TextureIDOrBlack(texture, cube);
    probe.m_LookupIndex = index;
    const Vector4f decode = GetTextureDecodeValues(texture, probe.m_IntensityMultiplier);
    if (cube)
    {
        m_CubeBoxes[index] = probe.GetGlobalAABB();
        ReflectionProbeCubeInfo& info = m_CubeInfos[index];
        info.textureID = textureID;
        info.hdrDecode = decode;
        info.position = probe.GetPosition();
        info.boxProjection = probe.m_BoxProjection ? 1.0F : 0.0F;
        info.importance = probe.m_Importance;
        return;
    }
    Matrix4x4f matrix;
    Vector3f scale;
    probe.GetPlacement(matrix, scale);
    PlaneWithOrigin& plane = m_QuadPlanes[index];
    plane.origin = probe.GetPosition();
    plane.normal = matrix.GetAxisZ();
    TexturedQuad& quad = m_Quads[index];
    quad.xAxis = matrix.GetAxisX() / std::max(scale.x, 0.01F);
    quad.yAxis = matrix.GetAxisY() / std::max(scale.y, 0.01F);
    quad.textureID = textureID;
    quad.hdrDecode = decode;
}

void ReflectionProbes::ForceProbeToUseTexture(ReflectionProbe& probe, Texture* texture)
{
    const int64_t index = probe.m_LookupIndex;
    if (index < 0)
        return;
    const bool cube = probe.m_Type == ReflectionProbe::kTypeCube;
    const TextureID textureID = TextureIDOrBlack(texture, cube);
    const Vector4f decode = GetTextureDecodeValues(texture, probe.m_IntensityMultiplier);
    if (cube && index < (int64_t)m_CubeInfos.size())
    {
        m_CubeInfos[index].textureID = textureID;
        m_CubeInfos[index].hdrDecode = decode;
    }
    else if (!cube && index < (int64_t)m_Quads.size())
    {
        m_Quads[index].textureID = textureID;
        m_Quads[index].hdrDecode = decode;
    }
}

void ReflectionProbes::GetSample(const AABB& bounds, Transform* anchor, int usage, ReflectionSample& out) const
{
    AABB box = bounds;
    if (const ReflectionProbe* probe = FindProbeFromAnchor(anchor, box))
    {
        GetSample(box, probe->m_LookupIndex, probe->m_Importance, 3, out);
        return;
    }
    GetSample(box, -1, 0, usage, out);
}

void ReflectionProbes::GetSample(const AABB& bounds, int64_t anchorIndex, int anchorImportance, int usage, ReflectionSample& out) const
{
    if (m_CubeBoxes.empty())
    {
        out = m_DefaultSample;
        return;
    }
    // At most every cube probe: a small array on the stack for the common case.
    RuntimeReflectionProbeBlendInfo local[16];
    dynamic_array<RuntimeReflectionProbeBlendInfo> heap(kMemTempAlloc);
    RuntimeReflectionProbeBlendInfo* candidates = local;
    size_t count = 0;
    if (anchorIndex >= 0 && anchorIndex < (int64_t)m_CubeBoxes.size())
    {
        local[0] = { (uint64_t)anchorIndex, 1.0F, anchorImportance };
        count = 1;
        usage = 3;
    }
    else
    {
        if (m_CubeBoxes.size() > 16)
        {
            heap.resize_uninitialized(m_CubeBoxes.size());
            candidates = heap.data();
        }
        for (size_t i = 0; i < m_CubeBoxes.size(); ++i)
        {
            const float influence = CalculateProbeInfluence(bounds, m_CubeBoxes[i]);
            if (influence > 0.0F)
                candidates[count++] = { (uint64_t)i, influence, m_CubeInfos[i].importance };
        }
        std::sort(candidates, candidates + count, CompareReflectionProbes { m_CubeBoxes, bounds.GetCenter() });
    }
    if (count == 0)
    {
        out = m_DefaultSample;
        return;
    }
    const RuntimeReflectionProbeBlendInfo& first = candidates[0];
    FillEntry(out.probes[0], m_CubeBoxes[first.probeIndex], m_CubeInfos[first.probeIndex]);
    if (count > 1)
        FillEntry(out.probes[1], m_CubeBoxes[candidates[1].probeIndex], m_CubeInfos[candidates[1].probeIndex]);
    else
        out.probes[1] = m_DefaultSample.probes[1];

    if (usage == 3)
        out.blend = 1.0F;
    else
    {
        const AABB zero(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
        const bool second = count > 1;
        out.blend = CalculateReflectionProbeLerpValue(first.influence, first.importance, m_CubeBoxes[first.probeIndex],
                                                      second ? candidates[1].influence : 0.0F, second ? candidates[1].importance : -1,
                                                      second ? m_CubeBoxes[candidates[1].probeIndex] : zero, bounds, usage);
    }
    const Vector3f low = bounds.GetCenter() - bounds.GetExtent(), high = bounds.GetCenter() + bounds.GetExtent();
    for (ReflectionSample::Probe& entry : out.probes)
    {
        if (entry.boxProjection > 0.0F)
        {
            entry.box.Encapsulate(low);
            entry.box.Encapsulate(high);
        }
    }
}

// ---- realtime updates

void ReflectionProbes::ScheduleAutomaticRefresh()
{
    for (ReflectionProbe* probe : m_Probes)
    {
        if (probe->m_Mode == ReflectionProbe::kModeRealtime && probe->m_RefreshMode == ReflectionProbe::kRefreshEveryFrame)
            probe->ScheduleRender(probe->m_TimeSlicingMode, nullptr, false);
    }
}

void ReflectionProbes::Schedule(int jobType, ReflectionProbe& probe, int faceMask)
{
    if (!IsRegistered(probe))
        return;
    ReflectionProbeJob job;
    job.probe = &probe;
    job.faceMask = faceMask;
    job.type = jobType;
    if (jobType != ReflectionProbeJob::kFullUpdate)
    {
        m_QueuedJobs.push_back(job);
        return;
    }
    const bool queued = std::any_of(m_ImmediateJobs.begin(), m_ImmediateJobs.end(),
                                    [&](const ReflectionProbeJob& other) { return other.probe == &probe; });
    if (!queued)
        m_ImmediateJobs.push_back(job);
    probe.m_RenderScheduled = true;
}

bool ReflectionProbes::UpdateRealtimeReflectionProbesTimesliced()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    m_CachedRealtimeQuality = quality != nullptr && quality->HasCurrentLevel() && quality->GetCurrent().realtimeReflectionProbes ? 1 : 0;
    if (m_CachedRealtimeQuality == 0)
        return false;
    bool presented = false;
    // A job may schedule more: run the list as it stood.
    dynamic_array<ReflectionProbeJob> immediate;
    immediate.swap(m_ImmediateJobs);
    for (const ReflectionProbeJob& job : immediate)
        RunJob(job);
    if (!m_QueuedJobs.empty())
    {
        const ReflectionProbeJob job = m_QueuedJobs.front();
        m_QueuedJobs.pop_front();
        RunJob(job);
        presented = job.type == ReflectionProbeJob::kBlurMipmapsAndPresent;
    }
    return presented;
}

void ReflectionProbes::RunJob(const ReflectionProbeJob& job)
{
    ReflectionProbe& probe = *job.probe;
    switch (job.type)
    {
        case ReflectionProbeJob::kRenderFaces:
            RenderProbeFaces(probe, job.faceMask);
            break;
        case ReflectionProbeJob::kBlurFaces:
            BlurProbeFaces(probe);
            break;
        case ReflectionProbeJob::kBlurMipmapsAndPresent:
            BlurMipmapLevelsFrom(probe, 2);
            PresentProbe(probe);
            break;
        case ReflectionProbeJob::kFullUpdate:
            for (int bounce = 0, bounces = std::max(ReflectionBounces(), 1); bounce < bounces; ++bounce)
            {
                RenderProbeFaces(probe, kAllFaces);
                BlurProbeFaces(probe);
                BlurMipmapLevelsFrom(probe, 2);
                PresentProbe(probe);
            }
            break;
        default:
            break;
    }
}

void ReflectionProbes::RenderProbeFaces(ReflectionProbe& probe, int faceMask)
{
    const bool oneBounce = ReflectionBounces() == 1;
    if (oneBounce)
    {
        for (ReflectionProbe* other : m_Probes)
            ForceProbeToUseTexture(*other, nullptr);
    }
    if (probe.m_CurrentRenderer == nullptr)
        probe.m_CurrentRenderer = &AcquireRenderer(probe);
    if (s_Steps.render != nullptr)
        s_Steps.render(*probe.m_CurrentRenderer, &probe, faceMask, probe.m_UseOcclusionCulling);
    if (oneBounce)
        UpdateSampleData();
}

void ReflectionProbes::BlurProbeFaces(ReflectionProbe& probe)
{
    if (probe.m_CurrentRenderer == nullptr)
        probe.m_CurrentRenderer = &AcquireRenderer(probe);
    if (s_Steps.convolve != nullptr)
        s_Steps.convolve(*probe.m_CurrentRenderer, true, kAllFaces, 1, 1, false);
}

void ReflectionProbes::BlurMipmapLevelsFrom(ReflectionProbe& probe, unsigned firstMip)
{
    if (probe.m_CurrentRenderer == nullptr)
        probe.m_CurrentRenderer = &AcquireRenderer(probe);
    if (s_Steps.convolve != nullptr)
        s_Steps.convolve(*probe.m_CurrentRenderer, true, kAllFaces, firstMip, ~0u, true);
}

void ReflectionProbes::PresentProbe(ReflectionProbe& probe)
{
    if (probe.m_CurrentRenderer == nullptr)
        return;
    probe.UseRendererResult(*probe.m_CurrentRenderer);
    UpdateProbe(probe, probe.m_LookupIndex);
    probe.m_Dirty = false;
    probe.m_CurrentRenderer->m_Free = true;
    probe.m_CurrentRenderer = nullptr;
}

ProbeRenderer& ReflectionProbes::AcquireRenderer(ReflectionProbe& probe)
{
    // The key: GPU index (8 bytes), type, resolution, HDR, colour space and
    // the linear non-HDR flag, packed without padding.
    uint8_t bytes[8 + 4 + 4 + 1 + 4 + 1];
    const uint64_t gpu = 0;
    const int32_t type = probe.m_Type, resolution = probe.m_Resolution, colorSpace = GetActiveColorSpace();
    const uint8_t hdr = probe.m_HDR ? 1 : 0, linearLDR = colorSpace == kLinearColorSpace && !probe.m_HDR ? 1 : 0;
    uint8_t* p = bytes;
    std::memcpy(p, &gpu, 8), p += 8;
    std::memcpy(p, &type, 4), p += 4;
    std::memcpy(p, &resolution, 4), p += 4;
    *p++ = hdr;
    std::memcpy(p, &colorSpace, 4), p += 4;
    *p++ = linearLDR;
    Hash128 key;
    SpookyHash::Hash128(bytes, sizeof(bytes), &key.hashData.u64[0], &key.hashData.u64[1]);

    for (ProbeRenderer* renderer : m_Renderers)
    {
        if (renderer->m_Free && renderer->m_Key == key)
        {
            renderer->m_Free = false;
            return *renderer;
        }
    }
    ProbeRenderer* renderer = new ProbeRenderer();
    renderer->m_Key = key;
    renderer->m_Free = false;
    const bool mipmaps = IsSmoothnessSupported();
    renderer->m_RenderTexture = AllocateRenderTexture(probe, mipmaps);
    renderer->m_ScratchTexture = AllocateRenderTexture(probe, mipmaps);
    m_Renderers.push_back(renderer);
    return *renderer;
}

RenderTexture* ReflectionProbes::AllocateRenderTexture(const ReflectionProbe& probe, bool mipmaps) const
{
    RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName("Reflection Probe");
    texture->SetWidth(probe.m_Resolution);
    texture->SetHeight(probe.m_Resolution);
    const bool device = IsGfxDevice();
    if (device)
        texture->SetColorFormat(probe.m_HDR ? GetGfxDevice().GetDefaultHDRRTFormat() : GetGfxDevice().GetDefaultRTFormat());
    texture->SetDepthFormat(kDepthFormatNone);
    texture->SetDimension(probe.m_Type == ReflectionProbe::kTypeQuad ? kTexDim2D : kTexDimCube);
    texture->SetSRGBReadWrite(GetActiveColorSpace() == kLinearColorSpace && !probe.m_HDR);
    texture->SetMipMap(mipmaps);
    texture->SetGenerateMips(false);
    if (mipmaps)
        texture->SetFilterMode(kFilterTrilinear);
    texture->SetAnisoLevel(0);
    if (device)
        texture->Create();
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    return texture;
}

bool ReflectionProbes::IsSmoothnessSupported()
{
    if (IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20)
        return GetGraphicsCaps().gles.hasShaderTextureLod;
    return GetGraphicsCaps().shaderLevel > 20;
}

Camera& ReflectionProbes::GetCamera()
{
    if (Camera* camera = m_Camera)
        return *camera;
    Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kHideAndDontSave, "Transform", "Camera", nullptr);
    Camera* camera = gameObject.QueryComponent<Camera>();
    camera->SetEnabled(false);
    m_Camera = camera;
    return *camera;
}
