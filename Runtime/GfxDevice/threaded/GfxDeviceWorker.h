#pragma once
// The reading end of the threaded command stream: owns the real device and
// performs, in order, every command the client device writes, turning the
// client's objects into the real ones they stand for, storing replies where
// the client waits for them and waking it. Threaded, it runs its own thread
// ("ZuvevGfxDeviceWorker"), the only one that touches the real device except
// while the client holds it; without a thread it still owns the device.
//
// Display lists play from a read-only queue per nesting level; without a
// thread the client plays them at once through CallImmediate.
//
// Threads: Run on the worker thread; WaitForSignal, WaitForEvent,
// WaitOnCPUFence, GetLastFrameStats and CallImmediate on the client's.

#include <atomic>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class ThreadedStreamBuffer;
class ThreadedDisplayList;

class GfxDeviceWorker
{
public:
    enum EventType
    {
        kEventTypePresent = 0,
        kEventTypeCPUFence = 2,
        kEventTypeCount = 4,
    };

    GfxDeviceWorker(int maxCallDepth, ThreadedStreamBuffer* commandQueue);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device and, when threaded, the render thread; null,
    // starting nothing, when the device cannot be made.
    GfxThreadableDevice* Startup(GfxDeviceRenderer renderer, bool threaded, bool deviceFlag);
    static void* RunGfxDeviceWorker(void* worker);

    // The command loop, until the quit command.
    void Run();
    // One command of the stream.
    void RunCommand(ThreadedStreamBuffer& stream);
    // Ids the loop does not handle: logged; nothing is read.
    virtual void RunCommandExt(int lastCommand, int command, ThreadedStreamBuffer& stream);
    virtual int GetDeviceWorkerProcessor() const { return -1; }
    virtual ThreadPriority GetDeviceWorkerPriority() const { return (ThreadPriority)2; }

    // The client's waits: for the reply to a synchronous command, for an
    // event, and until the worker has passed a CPU fence.
    void WaitForSignal() { m_WaitSemaphore.WaitForSignal(); }
    void WaitForEvent(EventType type) { m_EventSemaphores[type].WaitForSignal(); }
    void WaitOnCPUFence(unsigned fence);
    // The draw statistics of the last frame the worker synchronized.
    void GetLastFrameStats(GfxDeviceStats& stats);

    // Plays a patched display list to its end on the calling thread, for a
    // client that does not serialize.
    void CallImmediate(ThreadedDisplayList& list);
    // Display lists being played now (0 at the top level).
    int GetCallDepth() const { return m_CallDepth; }

    // The data after a command by the buffer-data rule.
    const void* ReadBufferData(ThreadedStreamBuffer& stream, size_t size, bool byReference);

    GfxThreadableDevice* GetDevice() const { return m_Device; }
    bool IsThreaded() const { return m_WorkerThread != nullptr; }
    int GetCurrentCPUFence() const { return m_CurrentCPUFence.load(); }

    // The test maker of the real device, in place of CreateRealGfxDevice;
    // null restores it.
    typedef GfxThreadableDevice* RealDeviceMaker(GfxDeviceRenderer renderer, bool deviceFlag);
    static void SetRealDeviceMakerForTests(RealDeviceMaker* maker);

    // The process-wide lists that ReleaseClientDevice moves devices between.
    // Nothing in the engine reserves a client device yet; tests do.
    static void ReserveClientDeviceForTests(GfxDevice* device);
    static std::vector<GfxDevice*> GetReservedClientDevicesForTests();
    static std::vector<GfxDevice*> GetReleasedClientDevicesForTests();
    static void ClearClientDeviceListsForTests();

private:
    void Signal() { m_WaitSemaphore.Signal(); }
    // Gives the streamed-data storage back after a texture upload.
    void ReleaseTempBuffer();
    // Makes the list's bytes the queue read next, one level down; the
    // reference its caller added travels with it. False, playing nothing,
    // when its calls would nest deeper than the worker's levels.
    bool EnterDisplayList(ThreadedDisplayList* list);
    void LeaveDisplayList();

    dynamic_array<uint8_t> m_TempBuffer;
    Semaphore m_EventSemaphores[kEventTypeCount];
    Semaphore m_WaitSemaphore;
    Mutex m_StatsMutex;
    GfxDeviceStats m_FrameStats;
    GfxThreadableDevice* m_Device = nullptr;
    Thread* m_WorkerThread = nullptr;
    ThreadedStreamBuffer* m_CommandQueue;
    ThreadedStreamBuffer* m_MainCommandQueue;
    int m_CallDepth = 0;
    int m_MaxCallDepth;
    // One read-only queue (owned) and the list it plays, per nesting level.
    dynamic_array<ThreadedStreamBuffer*> m_PlaybackCommandQueues{ kMemGfxThread };
    dynamic_array<ThreadedDisplayList*> m_PlaybackDisplayLists{ kMemGfxThread };
    std::atomic<int> m_CurrentCPUFence{ 0 };
    bool m_Quit = false;
    int m_LastCommand = 0;
};

GfxDeviceWorker* CreateGfxDeviceWorker(int maxCallDepth, ThreadedStreamBuffer* commandQueue);

// Moves a client device from the reserved list to the released one, under
// the lists' lock; on the main thread, or for a device not reserved, it does
// nothing. Called by the worker at kGfxCmd_ReleaseClientDevice.
void ReleaseClientDevice(GfxDevice* device);
