#pragma once
// What the graphics device asks of the code above it, as services that code
// installs: the texture code reloads every texture and releases every render
// texture when the device's resources are reloaded. Without an installed
// service the calls do nothing.
//
// Threads: installed at start-up on the main thread, called on the device's thread.

class GfxTextureService
{
public:
    virtual ~GfxTextureService() {}
    // Re-uploads every texture (the device passes true, true, false).
    virtual void ReloadAllTextures(bool unload, bool load, bool forceUnloadAll) = 0;
    // Releases the device resources of every render texture.
    virtual void ReleaseAllRenderTextures() = 0;
};

// Null until installed; not owned.
inline GfxTextureService* g_GfxTextureService = nullptr;
inline void SetGfxTextureService(GfxTextureService* service) { g_GfxTextureService = service; }
inline GfxTextureService* GetGfxTextureService() { return g_GfxTextureService; }

// The native plug-ins' render events for a custom marker, installed by the
// plug-in registry: nothing is called before it is.
typedef void GfxPluginsRenderMarkerFunc(int eventID);
inline GfxPluginsRenderMarkerFunc* g_GfxPluginsRenderMarker = nullptr;

// What the shader property sheets and lookups read of textures, installed by
// the texture code (they live below it). Without a service a texture binds as
// none.
class Texture;
struct TexEnvData;
struct ShaderTextureInfo
{
    int textureID = 0;          // the scaled texture's ID
    int unscaledTextureID = 0;
    int dimension = 2;          // TextureDimension
    int glWidth = 0;            // the size on the GPU
    int glHeight = 0;
    int dataWidth = 0;          // the size of the texture's data
    int dataHeight = 0;
    float texelSizeX = 1.0F;
    float texelSizeY = 1.0F;
    int usageMode = 0;          // TextureUsageMode
    int colorSpace = 0;         // TextureColorSpace
};
class ShaderTextureService
{
public:
    virtual ~ShaderTextureService() {}
    virtual void GetShaderTextureInfo(const Texture& texture, ShaderTextureInfo& info) = 0;
    // The four shader decode values ("_HDR") of textures of that kind.
    virtual void GetTextureDecodeValues(int usageMode, int colorSpace, float values[4]) = 0;
    // The environment of the built-in default texture of a dimension; null
    // binds nothing.
    virtual const TexEnvData* GetDefaultTexEnv(int dimension) = 0;
};
inline ShaderTextureService* g_ShaderTextureService = nullptr;
inline void SetShaderTextureService(ShaderTextureService* service) { g_ShaderTextureService = service; }
inline ShaderTextureService* GetShaderTextureService() { return g_ShaderTextureService; }

// Deletes a sub-program handed to the device's DestroySubProgram, on the
// device's thread. Installed by the shader code that makes sub-programs (it
// lives above the device); before that the devices have none to delete.
namespace DadedoRoz { class SubProgram; }
typedef void SubProgramDeleterFunc(DadedoRoz::SubProgram* subprogram);
inline SubProgramDeleterFunc* g_SubProgramDeleter = nullptr;
inline void DeleteSubProgramOnDevice(DadedoRoz::SubProgram* subprogram)
{
    if (subprogram != nullptr && g_SubProgramDeleter != nullptr)
        g_SubProgramDeleter(subprogram);
}
