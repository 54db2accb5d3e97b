#include "Runtime/Interfaces/NativePlugins.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Utilities/RuntimeStatic.h"

static RuntimeStatic<ZuvevPluginRegistry> s_PluginRegistry(kMemManager, kDefaultMemoryAlignment,
                                                           kRuntimeStaticInitializeWithRegistry, "Plugins", "Registry");
static RuntimeStatic<PluginPathNameContainer> s_PluginPaths(kMemManager, kDefaultMemoryAlignment,
                                                            kRuntimeStaticInitializeWithRegistry, "Plugins", "PathNames");

// The device's custom markers reach the plug-ins through this.
static const bool s_RenderMarkerInstalled = (g_GfxPluginsRenderMarker = &PluginsRenderMarker, true);

ZuvevPluginRegistry* GetPluginRegistry()
{
    return s_PluginRegistry.Get();
}

void PluginsRenderMarker(int eventID)
{
    ZuvevPluginRegistry* registry = s_PluginRegistry.Get();
    if (!IsGfxDevice() || registry == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    for (const ZuvevPluginRecord& plugin : *registry)
    {
        if (plugin.renderEvent == nullptr)
            continue;
        device.BeforePluginRender();
        plugin.renderEvent(eventID);
        device.AfterPluginRender();
    }
}

int PluginsGetCount()
{
    ZuvevPluginRegistry* registry = s_PluginRegistry.Get();
    return registry != nullptr ? (int)registry->size() : 0;
}

int GetAudioEffectDefinitions(int index, ZuvevAudioEffectDefinition*** definitions)
{
    if (index < 0 || index >= PluginsGetCount())
        return 0;
    const ZuvevPluginRecord& plugin = (*s_PluginRegistry.Get())[(size_t)index];
    return plugin.getAudioEffectDefinitions != nullptr ? plugin.getAudioEffectDefinitions(definitions) : 0;
}

void PluginsInitializePreloadedPlugins()
{
}

std::string PluginPathNameContainer::Get(const std::string& name)
{
    Mutex::AutoLock lock(m_Mutex);
    std::map<std::string, std::string>::const_iterator found = m_Paths.find(name);
    return found != m_Paths.end() ? found->second : std::string();
}

PluginPathNameContainer* GetPluginPathNameContainer()
{
    return s_PluginPaths.Get();
}
