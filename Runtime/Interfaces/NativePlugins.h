#pragma once
// The native plug-in registry: plug-ins hook into rendering (a render event
// that script code issues through the graphics device's custom marker) and
// into audio (effect definitions the audio manager adds to its list). This
// player adds no plug-in, so every query walks an empty list; the registry,
// its queries and the preload hook are still called.
//
// Threads: main thread. The registry is only read after start-up, so it takes
// no lock; PluginPathNameContainer has its own mutex.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"

struct ZuvevAudioEffectDefinition;

typedef void ZuvevRenderingEvent(int eventID);
// Fills definitions with an array of pointers and answers their count.
typedef int ZuvevGetAudioEffectDefinitionsFunc(ZuvevAudioEffectDefinition*** definitions);

// One plug-in; the fields other than these two are the plug-in's own.
struct ZuvevPluginRecord
{
    ZuvevRenderingEvent* renderEvent = nullptr;
    ZuvevGetAudioEffectDefinitionsFunc* getAudioEffectDefinitions = nullptr;
    void* reserved[4] = {};
};

// The plug-ins in registration order (a runtime static: null before start-up
// and after shutdown, when every query answers as for an empty list).
typedef std::vector<ZuvevPluginRecord> ZuvevPluginRegistry;
ZuvevPluginRegistry* GetPluginRegistry();

// With a graphics device: every plug-in's render event in registry order,
// each between the device's BeforePluginRender and AfterPluginRender.
// Without a device nothing happens.
void PluginsRenderMarker(int eventID);
int PluginsGetCount();
// 0 for an index outside the registry or a plug-in without audio effects,
// else the plug-in's answer.
int GetAudioEffectDefinitions(int index, ZuvevAudioEffectDefinition*** definitions);
// Loads the build's preloaded plug-ins: nothing on this platform.
void PluginsInitializePreloadedPlugins();

// Plug-in name to file path; empty on this platform.
class PluginPathNameContainer
{
public:
    // Empty when the name is unknown.
    std::string Get(const std::string& name);

private:
    Mutex m_Mutex;
    std::map<std::string, std::string> m_Paths;
};
PluginPathNameContainer* GetPluginPathNameContainer();
