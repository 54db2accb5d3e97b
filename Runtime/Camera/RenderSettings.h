#pragma once
// The scene's lighting environment (class 104, manager-context slot 24): fog,
// ambient light (three colours, an intensity, a mode and a stored probe), the
// skybox material, halo and flare strengths, the default spot cookie, the
// default reflection and an optional sun. When it becomes the active scene's
// settings it pushes its state into the global rendering state (device
// built-in values, the shared pass context's keywords and textures, the
// lights' halos and flares); render loops read it afterwards.
//
// Threads: main thread.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/SphericalHarmonics.h"

class Cubemap;
class Light;
class Texture;
class Texture2D;
namespace Zuvev { class Material; }

class RenderSettings : public LevelGameManager
{
public:
    enum AmbientMode
    {
        kAmbientSkybox = 0,
        kAmbientGradient = 1,
        kAmbientFlat = 3,
        kAmbientCustom = 4,
    };
    enum FogMode
    {
        kFogOff = 0,  // the global fog mode only
        kFogLinear = 1,
        kFogExp = 2,
        kFogExp2 = 3,
    };
    // What ApplyLightChanges sets up again on every listed light.
    enum LightsUpdateType
    {
        kLightsUpdateHalosAndFlares = 0,
        kLightsUpdateHalos = 1,
        kLightsUpdateFlares = 2,
    };

    RenderSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~RenderSettings() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 104; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The two old field names, the light manager, and the active-scene hook.
    static void InitializeClass();
    // Installs the light attenuation curve and generates the built-in textures.
    static void PostInitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    // With mode 0, while in slot 24: UpdateGlobalState.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // "_LightTextureB0", the spot cookie's repair, the final ambient probe,
    // fog, the halo texture, every light's halo and flare and the default
    // reflection.
    void UpdateGlobalState();
    void UpdateFinalAmbientProbe();
    void ApplyFogParams();
    void ApplyHaloTexture();
    void ApplyLightChanges(LightsUpdateType type);

    // The ambient device values the forward loop draws with.
    void SetupAmbient() const;
    // Sky colour x intensity (all four channels).
    ColorRGBAf GetFlatAmbientColor() const;
    // Sky colour x intensity, linear in linear colour space, then halved.
    ColorRGBAf GetFFAmbientDeviceColor() const;
    // 0 with fog off, else 1 - exp(-(density² distance²)) whatever the mode.
    float CalcFogFactor(float distance) const;
    Texture* GetDefaultSpotCookie() const;
    Zuvev::Material* GetSkyboxMaterial() const;
    // The assigned sun, else the brightest directional light (or null).
    Light* GetSun() const;

    bool GetUseFog() const { return m_Fog; }
    // Switches fog for the passes to come without marking the settings changed.
    void SetUseFogNoDirty(bool useFog);
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int GetReflectionBounces() const { return m_ReflectionBounces; }
    // Linear colour; rebuilt by UpdateFinalAmbientProbe.
    const SphericalHarmonicsL2& GetFinalAmbientProbe() const { return m_FinalAmbientProbe; }

    DECLARE_OBJECT_SERIALIZE()

    // The stored settings (see Reset for the defaults).
    bool m_Fog;
    ColorRGBAf m_FogColor;
    int m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    float m_AmbientIntensity;
    int m_AmbientMode;
    PPtr<Zuvev::Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int m_DefaultReflectionMode;
    int m_DefaultReflectionResolution;
    int m_ReflectionBounces;
    float m_ReflectionIntensity;
    PPtr<Cubemap> m_CustomReflection;
    SphericalHarmonicsL2 m_AmbientProbe;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;

private:
    SphericalHarmonicsL2 m_FinalAmbientProbe;
};

// The settings in slot 24; the Ptr form is null while no scene brought any
// (the reference form must not be called then).
RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();
// The current settings' final ambient probe; zero without settings.
const SphericalHarmonicsL2& GetCurrentAmbientProbe();

void RegisterClass_RenderSettings();
