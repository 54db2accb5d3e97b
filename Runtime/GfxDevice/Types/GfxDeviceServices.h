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
