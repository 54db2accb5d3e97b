#pragma once
// Test-only: an operation that records what the preload manager asks of it,
// and a fixture with a private preload manager and the manual clock.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Threads/Thread.h"

// The manual clock of the loading tests, in nanosecond ticks so that the
// milliseconds a slice costs stay exact.
inline ManualTimeSource& GetLoadingTestClock()
{
    static ManualTimeSource clock(1, 1);
    return clock;
}

// What happened, in order, from both threads.
class OperationLog
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(entry);
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.clear();
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(OperationLog& log, std::string name, int priority = 0) : m_Log(log), m_Name(std::move(name)) { m_Priority = priority; }
    ~RecordingOperation() override
    {
        if (m_Deleted != nullptr)
            *m_Deleted = true;
    }

    void Perform() override
    {
        m_Log.Add("perform " + m_Name);
        m_AttachedWhilePerforming = scripting_thread_current() != nullptr;
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        m_ThreadName = name;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getstacksize(&attributes, &m_StackSize);
            pthread_attr_destroy(&attributes);
        }
    }
    bool IntegrateTimeSliced(int budgetMs) override
    {
        m_Budgets.push_back(budgetMs);
        GetLoadingTestClock().AdvanceSeconds(m_SliceCostMs / 1000.0);
        return m_SliceResult;
    }
    void IntegrateMainThread() override { m_Log.Add("integrate " + m_Name); }
    bool GetAllowSceneActivation() override { return m_AllowActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowActivation.store(allow); }
    bool MustCompleteNextFrame() override { return m_MustComplete; }
    bool GetAllowParallelExecution() const override { return m_Parallel; }

    // Set by the test before queueing.
    double m_SliceCostMs = 0;
    bool m_SliceResult = true;
    std::atomic<bool> m_AllowActivation{ true };
    bool m_MustComplete = false;
    bool m_Parallel = true;
    bool* m_Deleted = nullptr;

    std::vector<int> m_Budgets;
    bool m_AttachedWhilePerforming = false;
    std::string m_ThreadName;
    size_t m_StackSize = 0;

private:
    OperationLog& m_Log;
    std::string m_Name;
};

class PreloadManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loading thread attaches to the managed runtime.
        Vu2Rid::StartRuntimeForTests();
        SetTimeSource(&GetLoadingTestClock());
    }
    void TearDown() override
    {
        m_Manager.Stop();
        ReleaseAll();
        SetTimeSource(nullptr);
    }

    // Queued; the returned pointer stays valid while the test holds its reference.
    RecordingOperation* Queue(const std::string& name, int priority = 0)
    {
        RecordingOperation* operation = new RecordingOperation(m_Log, name, priority);
        m_Owned.push_back(operation);
        return operation;
    }
    void AddAll()
    {
        for (RecordingOperation* operation : m_Owned)
            m_Manager.AddToQueue(operation);
    }
    // Starts the loading thread and waits until it performed each operation given.
    void WaitPerformed(const std::vector<RecordingOperation*>& operations)
    {
        m_Manager.LaunchLoadingThreadIfNeeded(false);
        for (RecordingOperation* operation : operations)
            while (operation->GetStatus() == AsyncOperation::kNotPerformed)
                Thread::Sleep(0.0005);
    }
    void ReleaseAll()
    {
        for (RecordingOperation* operation : m_Owned)
            operation->Release();
        m_Owned.clear();
    }

    OperationLog m_Log;
    PreloadManager m_Manager;
    std::vector<RecordingOperation*> m_Owned;
};
