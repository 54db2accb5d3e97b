#include "Runtime/GfxDevice/PluginInterfaces.h"

#include <map>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

bool operator<(const ZuvevInterfaceGUID& a, const ZuvevInterfaceGUID& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

bool operator==(const ZuvevInterfaceGUID& a, const ZuvevInterfaceGUID& b)
{
    return a.high == b.high && a.low == b.low;
}

namespace
{
    typedef std::map<ZuvevInterfaceGUID, IZuvevInterface*, std::less<ZuvevInterfaceGUID>,
                     stl_allocator<std::pair<const ZuvevInterfaceGUID, IZuvevInterface*>, kMemPermanent> >
        InterfaceMap;
    InterfaceMap* s_Interfaces = nullptr;

    IZuvevInterface* GetInterface(ZuvevInterfaceGUID guid)
    {
        if (s_Interfaces == nullptr)
            return nullptr;
        InterfaceMap::const_iterator found = s_Interfaces->find(guid);
        return found != s_Interfaces->end() ? found->second : nullptr;
    }

    void RegisterInterface(ZuvevInterfaceGUID guid, IZuvevInterface* ptr)
    {
        if (s_Interfaces != nullptr)
            s_Interfaces->insert(InterfaceMap::value_type(guid, ptr));  // an earlier registration stays
    }

    IZuvevInterfaces s_ZuvevInterfaces = { nullptr, nullptr };

    void StaticInitializeIZuvevInterfaces(void*)
    {
        s_Interfaces = ZUVEV_NEW(InterfaceMap, kMemPermanent)();
        s_ZuvevInterfaces.GetInterfaceImpl = &GetInterface;
        s_ZuvevInterfaces.RegisterInterfaceImpl = &RegisterInterface;
    }

    void StaticCleanupIZuvevInterfaces(void*)
    {
        ZUVEV_DELETE(s_Interfaces, kMemPermanent);
        s_Interfaces = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_InterfacesInitializer(&StaticInitializeIZuvevInterfaces, &StaticCleanupIZuvevInterfaces, -1);

    // ---------------------------------------------------------------- the graphics interface

    int32_t s_ZuvevGraphicsRenderer = kGfxRendererNone;

    int32_t GetRenderer()
    {
        return s_ZuvevGraphicsRenderer;
    }

    // The global list holds functions of an int; an enum over int passes the same way.
    void RegisterDeviceEventCallback(IZuvevGraphicsDeviceEventCallback callback)
    {
        gGlobalCallback.gfxDeviceEvent.Register(reinterpret_cast<void (*)(int)>(callback));
    }

    void UnregisterDeviceEventCallback(IZuvevGraphicsDeviceEventCallback callback)
    {
        gGlobalCallback.gfxDeviceEvent.Unregister(reinterpret_cast<void (*)(int)>(callback));
    }

    IZuvevGraphics s_ZuvevGraphics = { {}, &GetRenderer, &RegisterDeviceEventCallback, &UnregisterDeviceEventCallback };

    void StaticInitializeIZuvevGraphics(void*)
    {
        RegisterInterface(kIZuvevGraphicsGUID, &s_ZuvevGraphics);
    }

    RegisterRuntimeInitializeAndCleanup s_GraphicsInitializer(&StaticInitializeIZuvevGraphics, nullptr, 0);

    // ---------------------------------------------------------------- render-event callbacks

    struct RenderingEventEntry
    {
        uint64_t handle;
        ZuvevRenderingEventCallback callback;
    };
    Mutex s_RenderingEventsMutex;
    std::vector<RenderingEventEntry> s_RenderingEvents;
    uint64_t s_LastRenderingEventHandle = 0;
}

IZuvevInterfaces* GetZuvevInterfaces()
{
    return &s_ZuvevInterfaces;
}

void SetZuvevGraphicsRenderer(int renderer)
{
    s_ZuvevGraphicsRenderer = renderer;
}

void SendZuvevGfxDeviceEvent(ZuvevGfxDeviceEventType eventType)
{
    gGlobalCallback.gfxDeviceEvent.Invoke(int(eventType));
}

uint64_t RegisterRenderingEventCallback(ZuvevRenderingEventCallback callback)
{
    if (callback == nullptr)
        return 0;
    Mutex::AutoLock lock(s_RenderingEventsMutex);
    const uint64_t handle = ++s_LastRenderingEventHandle;
    s_RenderingEvents.push_back(RenderingEventEntry{handle, callback});
    return handle;
}

void UnregisterRenderingEventCallback(uint64_t handle)
{
    Mutex::AutoLock lock(s_RenderingEventsMutex);
    for (size_t i = 0; i < s_RenderingEvents.size(); ++i)
    {
        if (s_RenderingEvents[i].handle == handle)
        {
            s_RenderingEvents.erase(s_RenderingEvents.begin() + (ptrdiff_t)i);
            return;
        }
    }
}

ZuvevRenderingEventCallback FindRenderingEventCallback(uint64_t handle)
{
    Mutex::AutoLock lock(s_RenderingEventsMutex);
    for (const RenderingEventEntry& entry : s_RenderingEvents)
        if (entry.handle == handle)
            return entry.callback;
    return nullptr;
}
