#pragma once
// A light's settings and the values derived from them, in a reference-counted
// record: the culling and render code of a frame takes references, and the
// light replaces the record with a private copy before every change (copy on
// write), so a frame that captured a record keeps a consistent one.
//
// Threads: only the main thread writes; any thread reads a record it holds a
// reference on (AddRef during culling, Release when the frame is done).

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class Flare;
class RenderEventsContext;
class Texture;
class Transform;
struct ShaderPassContext;

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

enum ShadowType
{
    kShadowNone = 0,
    kShadowHard = 1,
    kShadowSoft = 2,
};

// Light lightmapping values: single bits.
enum
{
    kLightmappingRealtimeOnly = 1,
    kLightmappingAuto = 2,
    kLightmappingBakedOnly = 4,
};

// The light's shadow settings, stored as "m_Shadows".
struct ShadowSettings
{
    int m_Type;          // ShadowType
    int m_Resolution;    // -1: the quality level's shadow resolution
    float m_Strength;
    float m_Bias;
    float m_NormalBias;
    float m_NearPlane;

    ShadowSettings() { Reset(); }
    void Reset();
    DECLARE_SERIALIZE(ShadowSettings)
};

// What vertex lighting and the additive passes read of a light. For an area
// light only type, colour and range are written.
struct GfxVertexLight
{
    Vector4f position = Vector4f(0.0F, 0.0F, 0.0F, 1.0F);       // spot, point: (position, 1); directional: (forward, 0)
    Vector4f spotDirection = Vector4f(1.0F, 0.0F, 0.0F, 0.0F);  // spot: (forward, 0)
    Vector4f color = Vector4f(1.0F, 1.0F, 1.0F, 1.0F);          // intensity x colour, RGB linear in linear colour space
    float range = 10.0F;
    float quadAtten = 0.25F;  // 25 / range² for spot and point lights
    float spotAngle = -1.0F;  // degrees for spot lights, -1 otherwise
    int type = kLightPoint;
};

// How a light's command-buffer events are copied and destroyed: the
// command-buffer code, above this library, makes the events and gives these
// with them (Runtime/Graphics/CommandBuffer/LightRenderEvents.h).
struct LightRenderEventsFunctions
{
    RenderEventsContext* (*copy)(const RenderEventsContext& events);  // new references to the same buffers
    void (*destroy)(RenderEventsContext* events);                     // releases every buffer
    // Runs the buffers of one event (code below the command buffers calls it
    // through ExecuteLightEvent).
    void (*execute)(const RenderEventsContext& events, int event, ShaderPassContext& passContext, int instanceID);
};

class SharedLightData : public ThreadSharedObject
{
public:
    SharedLightData();
    // Copies every field, the events with new references to the same
    // command buffers; the copy starts with one reference.
    explicit SharedLightData(const SharedLightData& other);
    SharedLightData& operator=(const SharedLightData&) = delete;
    ~SharedLightData() override;

    // The defaults of a new light (see the fields); the instance ID, the
    // lightmapped flag, the flare and cookie references, the vertex-light
    // record and the matrices stay.
    void Reset();
    // Drops an unusable cookie and clamps the settings to their ranges.
    void CheckConsistency();
    // The derived values: has cookie, linear colour, spot values, vertex light.
    void Precalc();
    void UpdateTransform(const Transform& transform);
    int GetFinalShadowResolution() const;
    // Before the owning light goes away (main thread): removes every command
    // buffer from the light's events.
    void MainThreadCleanup();

    LightType GetType() const { return (LightType)m_Type; }
    ShadowType GetShadowType() const { return (ShadowType)m_Shadows.m_Type; }
    Vector3f GetPosition() const { return Vector3f(m_LocalToWorld.m_Data[12], m_LocalToWorld.m_Data[13], m_LocalToWorld.m_Data[14]); }
    Vector3f GetForward() const { return Vector3f(m_LocalToWorld.m_Data[8], m_LocalToWorld.m_Data[9], m_LocalToWorld.m_Data[10]); }
    // The cookie when it resolves to a live texture.
    Texture* GetCookie() const;
    // Intensity x (0.3 R + 0.59 G + 0.11 B) of the colour.
    float GetLuminance() const;

    int m_LightInstanceID = 0;  // the owning light, as log context; 0 until it awakes
    ColorRGBAf m_Color;
    uint32_t m_CullingMask;
    int m_Type;  // LightType, 0..3 after CheckConsistency
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;  // full cone, degrees
    float m_CookieSize;
    float m_CotanHalfSpotAngle;
    float m_InvCosHalfSpotAngle;
    int m_RenderMode;  // LightRenderMode
    int m_Lightmapping;
    bool m_HasCookie;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    PPtr<Texture> m_Cookie;
    ShadowSettings m_Shadows;
    GfxVertexLight m_VertexLight;
    ColorRGBAf m_ConvertedFinalColor;  // intensity x colour with RGB in linear space
    Matrix4x4f m_LocalToWorld = Matrix4x4f::identity;  // without scale: column 2 forward, 3 position
    Matrix4x4f m_WorldToLocal = Matrix4x4f::identity;
    // The command buffers of the light's four events; null until the
    // command-buffer code attaches the first, giving the functions with them.
    RenderEventsContext* m_Events = nullptr;
    const LightRenderEventsFunctions* m_EventsFunctions = nullptr;
};

// The light's command buffers of one event; nothing when none was attached.
void ExecuteLightEvent(const SharedLightData& light, int event, ShaderPassContext& passContext);
