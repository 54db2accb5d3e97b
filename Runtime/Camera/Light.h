#pragma once
// The light component (class 108). Its settings live in a SharedLightData
// record that culling and rendering hold references to; every change first
// makes the record private (UnshareLightData), so a record someone else holds
// is never modified. The light is in the light manager's list exactly while
// it is enabled in an active game object; its halo and flare are registered
// only then.
//
// Threads: main thread.

#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Misc/Behaviour.h"

class Light : public Behaviour
{
public:
    Light(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Light() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 108; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The transform-changed handler, the "m_IndirectIntensity" rename and the
    // animation binding; CleanupClass removes the binding.
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransformChanged();

    // The record frames read. Hold a reference (AddRef) to keep it past the
    // next change of the light.
    const SharedLightData& GetLightData() const { return *m_LightData; }
    // Replaces a record that anyone else references with a private copy.
    void UnshareLightData();
    // The record made private, for a writer outside the light (its
    // command-buffer events); valid until the light's next change is read.
    SharedLightData& GetWritableLightData() { return Writable(); }
    void Precalc();

    LightType GetType() const { return m_LightData->GetType(); }
    void SetType(LightType type);
    ColorRGBAf GetColor() const { return m_LightData->m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_LightData->m_Intensity; }
    // Clamped to [0, 8].
    void SetIntensity(float intensity);
    float GetRange() const { return m_LightData->m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_LightData->m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_LightData->m_CookieSize; }
    Texture* GetCookie() const { return m_LightData->GetCookie(); }
    void SetCookie(Texture* cookie);
    uint32_t GetCullingMask() const { return m_LightData->m_CullingMask; }
    void SetCullingMask(uint32_t mask);
    int GetRenderMode() const { return m_LightData->m_RenderMode; }
    void SetRenderMode(LightRenderMode mode);
    int GetLightmapping() const { return m_LightData->m_Lightmapping; }
    void SetLightmapping(int lightmapping);
    bool GetActuallyLightmapped() const { return m_LightData->m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped);
    bool GetDrawHalo() const { return m_LightData->m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);
    ShadowType GetShadowType() const { return (ShadowType)m_LightData->m_Shadows.m_Type; }
    // Stores the type only; nothing derived depends on it.
    void SetShadowType(ShadowType type);
    const ShadowSettings& GetShadowSettings() const { return m_LightData->m_Shadows; }
    void SetShadowNearPlane(float nearPlane);
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    // What the animation binding writes, by attribute index (see Light.cpp):
    // a set unshares, stores and recomputes what the value feeds.
    float GetAnimatedValue(int attribute) const;
    void SetAnimatedValue(int attribute, float value);

    // The manager's link.
    ListNode<Light>& GetListNode() { return m_ListNode; }

    DECLARE_OBJECT_SERIALIZE()

    // Register, update or delete the halo and flare to match the settings
    // (the render settings call them when their strengths change).
    void SetupHalo();
    void SetupFlare();

private:
    SharedLightData& Writable();
    bool IsEnabledAndActive() const;

    ListNode<Light> m_ListNode;
    SharedLightData* m_LightData;
    float m_BounceIntensity = 1.0F;
    int m_HaloHandle = 0;   // 0: no halo registered
    int m_FlareHandle = -1;  // -1: no flare registered
};

void RegisterClass_Light();

// The light's animatable properties, registered with the animation module
// (binding type 25) when one is registered (GetIAnimation); the class
// initialisation and clean-up call these.
void InitializeLightAnimationBindingInterface();
void CleanupLightAnimationBindingInterface();
