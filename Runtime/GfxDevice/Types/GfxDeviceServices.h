#pragma once
// What the graphics device asks of the code above it, as services that code
// installs: the texture code reloads every texture and releases every render
// texture when the device's resources are reloaded, uploads the streamed
// textures' data for the upload manager and answers a texture's pending
// upload. Without an installed service the calls do nothing (uploads report
// failure).
//
// Threads: installed at start-up on the main thread, called on the device's
// thread; GetAsyncFence on any thread.

#include <cstddef>
#include <cstdint>

class GfxDevice;
class Object;

// The pending streamed upload of a texture: it has completed once the
// instruction's fence counter differs from the value. A null instruction is
// no pending upload.
struct FileTextureUploadInstruction;
struct AsyncFence
{
    FileTextureUploadInstruction* instruction = nullptr;
    uint32_t value = 0;
};

class GfxTextureService
{
public:
    virtual ~GfxTextureService() {}
    // Re-uploads every texture (the device passes true, true, false).
    virtual void ReloadAllTextures(bool unload, bool load, bool forceUnloadAll) = 0;
    // Releases the device resources of every render texture.
    virtual void ReleaseAllRenderTextures() = 0;
    // Device creation, once the device exists: the render-texture map, then
    // the back buffer (no render texture) as the active render target.
    virtual void InitializeRenderTextureMap() {}
    // Device shutdown: the render-texture map goes with the device.
    virtual void CleanupRenderTextureMap() {}
    virtual void ActivateBackBuffer(int mipLevel, int face, unsigned flags) {}

    // The pending upload of a 2D texture (or a derived one); the null fence
    // for every other object.
    virtual AsyncFence GetAsyncFence(const Object* object) { return AsyncFence(); }
    // Uploads a 2D texture's data (size bytes: its mip chain) through the
    // device, skipping masterTextureLimit top levels where the chain allows;
    // false when nothing could be uploaded. Format, usage mode and colour
    // space are the engine's TextureFormat, TextureUsageMode and
    // TextureColorSpace codes.
    virtual bool UploadTexture2DData(int texture, const uint8_t* data, size_t size, int width, int height, int mipCount, int format,
                                     unsigned uploadFlags, int usageMode, int colorSpace, int masterTextureLimit, GfxDevice& device)
    {
        return false;
    }
    // Uploads a cube map's six faces (faceDataSize bytes apart) through the device.
    virtual bool UploadCubemapData(int texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height,
                                   int mipCount, int format, unsigned uploadFlags, int colorSpace, GfxDevice& device)
    {
        return false;
    }
    // The number of top mip levels every texture skips.
    virtual int GetMasterTextureLimit() { return 0; }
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

// The current quality level's streaming settings, installed by the quality
// settings (they live above the device): the upload time slice per frame in
// milliseconds and the staging buffer in megabytes. Without a query, 2 and 4.
typedef void GfxAsyncUploadSettingsFunc(int& timeSliceMs, int& bufferSizeMB);
inline GfxAsyncUploadSettingsFunc* g_GfxAsyncUploadSettings = nullptr;
inline void GetGfxAsyncUploadSettings(int& timeSliceMs, int& bufferSizeMB)
{
    timeSliceMs = 2;
    bufferSizeMB = 4;
    if (g_GfxAsyncUploadSettings != nullptr)
        g_GfxAsyncUploadSettings(timeSliceMs, bufferSizeMB);
}

// The render-texture format (a RenderTextureFormat code) of the engine
// texture object behind a texture ID, which decides whether it may be bound
// for random writes; installed by the texture code (it lives above the
// device). False when the ID has no texture object, or without a query.
typedef bool GfxTextureObjectFormatQueryFunc(int texture, int& renderTextureFormat);
inline GfxTextureObjectFormatQueryFunc* g_GfxTextureObjectFormatQuery = nullptr;
inline bool GetTextureObjectRenderTextureFormat(int texture, int& renderTextureFormat)
{
    return g_GfxTextureObjectFormatQuery != nullptr && g_GfxTextureObjectFormatQuery(texture, renderTextureFormat);
}

// Vertex formats, installed by the mesh code (it lives above the device): the
// shared format of a vertex layout, with the device declarations made from it
// per wanted channel mask, and the default streams a draw gets for channels
// its shader wants and its data lacks. Without a service the device code
// declares the layout as it stands, reduced to the wanted channels, and adds
// no default streams (VertexFormatService.h).
class MeshVertexFormat;
struct VertexChannelsInfo;
struct MeshBuffers;
struct VertexDeclaration;
class GfxVertexFormatService
{
public:
    virtual ~GfxVertexFormatService() {}
    // A format of the caller's own (freed with DestroyVertexFormat); with
    // useRealDevice its declarations come from the device the render thread owns.
    virtual MeshVertexFormat* CreateVertexFormat(const VertexChannelsInfo& channels, bool useRealDevice) = 0;
    virtual void DestroyVertexFormat(MeshVertexFormat* format) = 0;
    // The shared format of a layout; it lives until shutdown.
    virtual MeshVertexFormat* GetMeshVertexFormat(const VertexChannelsInfo& channels) = 0;
    // The shared format of one interleaved stream of the mask's channels in
    // their default formats; it lives until shutdown.
    virtual MeshVertexFormat* GetDefaultVertexFormat(unsigned channelMask) = 0;
    virtual unsigned GetAvailableChannels(const MeshVertexFormat& format) = 0;
    virtual VertexDeclaration* GetVertexDeclaration(MeshVertexFormat& format, unsigned wantedChannels) = 0;
    // Appends the default streams for vertexCount vertices.
    virtual void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, size_t vertexCount, unsigned wantedChannels,
                                                unsigned presentChannels) = 0;
};
inline GfxVertexFormatService* g_GfxVertexFormatService = nullptr;
inline void SetGfxVertexFormatService(GfxVertexFormatService* service) { g_GfxVertexFormatService = service; }
inline GfxVertexFormatService* GetGfxVertexFormatService() { return g_GfxVertexFormatService; }
