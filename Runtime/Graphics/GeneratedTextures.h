#pragma once
// The engine's fallback textures, computed in code at graphics start-up and
// bound to the device's built-in texture properties, so that a shader
// property nothing sets samples a sensible value: plain colours, a flat
// normal map, a grey ramp, a halo, light attenuation, a random-rotation
// table, dither masks, a specular lookup and one default texture for each
// dimension. They are hidden, never saved and live until shutdown.
//
// Threads: main thread.

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/TexEnv.h"

class Cubemap;
class Texture2D;

namespace builtintex
{
    // Builds every texture once, then binds them. Later calls do nothing
    // while the textures exist; once the engine's shutdown has destroyed
    // them, a new start-up builds them again.
    void GenerateBuiltinTextures();
    // The light attenuation curve (over the squared distance divided by the
    // squared range) the attenuation texture samples. The lighting code sits
    // above this library, so start-up installs its curve before generating;
    // without one no attenuation texture is built.
    typedef float LightAttenuationCurve(float distanceSquaredOverRangeSquared);
    void SetLightAttenuationCurve(LightAttenuationCurve* curve);
    // Binds the device's built-in texture properties to the generated
    // textures (texture ID 0 where one is missing).
    void ReinitBuiltinTextures();

    // The generated textures; null before generation or once destroyed.
    Texture2D* GetWhiteTexture();
    Texture2D* GetBlackTexture();
    Texture2D* GetAttenuationTexture();
    Texture2D* GetHaloTexture();
    Cubemap* GetBlackCube();
    // The immediate-mode GUI's clip texture "ZuvevGUIClip": 16 x 16 Alpha8,
    // point filtered, clamped, 255 inside a one-texel border of 0. Built on
    // first call (not by GenerateBuiltinTextures: only the GUI asks for it).
    Texture2D* GetGUIClipTexture();
    // Their device texture IDs; 0 while the texture is missing.
    TextureID GetBlackTextureID();
    TextureID GetBlackCubeTextureID();

    // The default texture of a TextureDimension (0 to 5): 2D (also "any"),
    // 3D (only with volume textures) and cube; 0 for the others, out of
    // range and before generation.
    TextureID GetDefaultTexture(int dimension);
    // The environment of that texture, bound as its dimension; the one of
    // "any" binds nothing (it was set before its entry had a texture).
    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension);

    // Test support: destroys the generated textures, empties the tables and
    // restarts the random-rotation generator, so that a test can generate
    // again on another device.
    void ForgetBuiltinTexturesForTests();
}
