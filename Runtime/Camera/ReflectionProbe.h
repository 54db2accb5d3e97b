#pragma once
// The reflection probe component's fields and the calls the probe manager
// makes on them. The component (class 215) is not registered: probes are made
// in code, placed by the transform they are given, and added to the manager's
// list with ReflectionProbes::AddProbe.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ProbeRenderer;
class RenderTexture;
class Texture;
class Transform;

class ReflectionProbe
{
public:
    enum Type { kTypeCube = 0, kTypeQuad = 1 };
    enum Mode { kModeBaked = 0, kModeRealtime = 1, kModeCustom = 2 };
    enum RefreshMode { kRefreshOnAwake = 0, kRefreshEveryFrame = 1, kRefreshViaScripting = 2 };
    enum TimeSlicingMode { kAllFacesAtOnce = 0, kIndividualFaces = 1, kNoTimeSlicing = 2 };

    ReflectionProbe() = default;
    ~ReflectionProbe();
    ReflectionProbe(const ReflectionProbe&) = delete;
    ReflectionProbe& operator=(const ReflectionProbe&) = delete;

    // The texture the probe shows: the custom baked one, the realtime one
    // while its result is valid (else the black cube), or the baked one; an
    // unknown mode logs "Unknown probe mode: %d" and answers null.
    Texture* GetTexture() const;
    // The decode values of the current texture with the probe's intensity.
    Vector4f CalculateHDRDecodeValues() const;
    // The probe box in world space: the transform position plus the box
    // offset, half the box size per axis.
    Vector3f GetGlobalCenter() const;
    Vector3f GetGlobalExtents() const;
    AABB GetGlobalAABB() const { return AABB(GetGlobalCenter(), GetGlobalExtents()); }
    Vector3f GetPosition() const;
    // The transform's rotation and position, and its lossy world scale
    // (identity and 1 without a transform): what places a quad probe.
    void GetPlacement(Matrix4x4f& localToWorldNoScale, Vector3f& lossyScale) const;

    // Queues the jobs of one realtime update by time slicing mode and answers
    // the frame it was scheduled in; while a render is scheduled and force is
    // false, the frame of that schedule.
    int ScheduleRender(int timeSlicingMode, RenderTexture* target, bool force);
    // Marks the probe for a full update in the next manager update.
    void SetProbeDirty();
    // Takes over the renderer's finished cube: into the target texture when
    // there is one, else into the probe's own realtime texture.
    void UseRendererResult(ProbeRenderer& renderer);

    // The probe's place; null puts it at the origin.
    Transform* m_Transform = nullptr;
    int m_Type = kTypeCube;
    int m_Mode = kModeBaked;
    int m_RefreshMode = kRefreshOnAwake;
    int m_TimeSlicingMode = kAllFacesAtOnce;
    int m_Resolution = 128;
    int m_Importance = 1;
    Vector3f m_BoxSize = Vector3f(10.0F, 10.0F, 10.0F);
    Vector3f m_BoxOffset = Vector3f(0.0F, 0.0F, 0.0F);
    float m_NearClip = 0.3F;
    float m_FarClip = 1000.0F;
    float m_ShadowDistance = 100.0F;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int m_ClearFlags = 1;
    ColorRGBAf m_BackgroundColor = ColorRGBAf(0.192157F, 0.301961F, 0.47451F, 0.0F);
    PPtr<Texture> m_BakedTexture;
    PPtr<Texture> m_CustomBakedTexture;
    float m_IntensityMultiplier = 1.0F;
    // The deferred reflections' fade at the box edge.
    float m_BlendDistance = 1.0F;
    bool m_HDR = true;
    bool m_BoxProjection = false;
    bool m_UseOcclusionCulling = true;

    // Realtime state, kept by the manager.
    bool m_RealtimeResultValid = false;
    bool m_RenderScheduled = false;
    int m_LastPresentedFrame = -1;
    int m_LastScheduledFrame = -1;
    // The probe's entry in the manager's lookup arrays, or -1.
    int64_t m_LookupIndex = -1;
    bool m_Dirty = false;
    RenderTexture* m_RealtimeTexture = nullptr;
    ProbeRenderer* m_CurrentRenderer = nullptr;
    PPtr<RenderTexture> m_TargetTexture;
};
