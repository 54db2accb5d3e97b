#pragma once
// The interface registry native plug-ins reach engine services through: each
// interface is a table of functions registered under a 128-bit identifier. A
// plug-in asks for an interface by identifier, or registers one of its own
// for other plug-ins. The engine registers IZuvevGraphics here: the renderer
// in use and the graphics-device event callbacks, which device creation and
// destruction invoke (gGlobalCallback.gfxDeviceEvent, at most 64 entries).
//
// The registry exists from the runtime initializers (order -1, before the
// order-0 ones that register into it) to the runtime cleanup.
//
// Render-event callbacks are registered here too: what a command buffer
// stores is the handle, so no stream chooses the code that runs.
//
// Threads: the main thread; the render-event callbacks are also looked up
// from the threads that execute command buffers (under a lock).

#include <cstdint>

struct ZuvevInterfaceGUID
{
    uint64_t high;
    uint64_t low;
};
// By the high half, then by the low half.
bool operator<(const ZuvevInterfaceGUID& a, const ZuvevInterfaceGUID& b);
bool operator==(const ZuvevInterfaceGUID& a, const ZuvevInterfaceGUID& b);

// Every interface starts as a table of function pointers; the registry does
// not look inside.
struct IZuvevInterface
{
};

// What plug-ins are handed: the lookup (null for an identifier not
// registered) and the registration (an identifier already registered keeps
// its first interface).
struct IZuvevInterfaces
{
    IZuvevInterface* (*GetInterfaceImpl)(ZuvevInterfaceGUID guid);
    void (*RegisterInterfaceImpl)(ZuvevInterfaceGUID guid, IZuvevInterface* ptr);
};

IZuvevInterfaces* GetZuvevInterfaces();

// The events of the graphics device's life; the callbacks receive them as
// the int the global callback list passes.
enum ZuvevGfxDeviceEventType : int
{
    kZuvevGfxDeviceEventInitialize = 0,
    kZuvevGfxDeviceEventShutdown = 1,
};
typedef void (*IZuvevGraphicsDeviceEventCallback)(ZuvevGfxDeviceEventType eventType);

// The engine's graphics interface: the renderer in use (GfxDeviceRenderer
// values; 4 before a device exists) and the device-event callback list
// (registration appends, with "Callback registration failed. Increase
// kMaxCallback." and no change once 64 are held; unregistration removes the
// first equal entry, keeping the order of the rest).
struct IZuvevGraphics : IZuvevInterface
{
    int32_t (*GetRendererImpl)();
    void (*RegisterDeviceEventCallbackImpl)(IZuvevGraphicsDeviceEventCallback callback);
    void (*UnregisterDeviceEventCallbackImpl)(IZuvevGraphicsDeviceEventCallback callback);
};
inline constexpr ZuvevInterfaceGUID kIZuvevGraphicsGUID = { 0x7CBA0A9CA4DDB544ULL, 0x8C5AD4926EB17B11ULL };

// Device creation sets the renderer GetRendererImpl reports; device
// destruction sets it back to 4.
void SetZuvevGraphicsRenderer(int renderer);
// Calls every registered device-event callback, in registration order.
void SendZuvevGfxDeviceEvent(ZuvevGfxDeviceEventType eventType);

// A render-event callback a command buffer can call by handle. Handles count
// from 1 and are never reused; 0 is never a handle. Registration and removal
// on the main thread; the lookup answers null for a handle not registered.
typedef void (*ZuvevRenderingEventCallback)(int eventID);
uint64_t RegisterRenderingEventCallback(ZuvevRenderingEventCallback callback);
void UnregisterRenderingEventCallback(uint64_t handle);
ZuvevRenderingEventCallback FindRenderingEventCallback(uint64_t handle);
