#pragma once
// Test doubles of the playable graph: an engine node that records its
// PrepareFrame and Process calls, a director player that records its process
// stages and topology changes, and the clean-up of what a test left in the
// director manager.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/DirectorPlayer.h"

namespace DirectorTest
{
    // "<name>.Prepare <frame id>", "<name>.Process <port>", "<name>.SetTime <t>", under a lock (prepares run on job threads).
    struct Trace
    {
        std::mutex lock;
        std::vector<std::string> lines;
        void Add(const std::string& line)
        {
            std::lock_guard<std::mutex> guard(lock);
            lines.push_back(line);
        }
        std::vector<std::string> Take()
        {
            std::lock_guard<std::mutex> guard(lock);
            std::vector<std::string> taken;
            taken.swap(lines);
            return taken;
        }
    };
    inline Trace& GetTrace()
    {
        static Trace trace;
        return trace;
    }

    class RecordingPlayable : public Playable
    {
    public:
        explicit RecordingPlayable(const char* name, bool multithreadable = true) : m_Name(name), m_Multithreadable(multithreadable) {}
        ~RecordingPlayable() override
        {
            if (m_DestroyedFlag != nullptr)
                *m_DestroyedFlag = true;
        }
        bool IsMultithreadable() const override { return m_Multithreadable; }
        void PrepareFrame(const FrameData& frame, Playable*) override
        {
            prepareThread = std::this_thread::get_id();
            if (onPrepare)
                onPrepare();
            GetTrace().Add(m_Name + ".Prepare " + std::to_string(frame.frameId));
        }
        void Process(int port, const FrameData&, DirectorPlayer*, void*) override { GetTrace().Add(m_Name + ".Process " + std::to_string(port)); }
        void SetTime(double time) override
        {
            GetTrace().Add(m_Name + ".SetTime " + std::to_string((int)(time * 10)));
            Playable::SetTime(time);
        }

        std::thread::id prepareThread;
        void (*onPrepare)() = nullptr;
        bool* m_DestroyedFlag = nullptr;

    private:
        std::string m_Name;
        bool m_Multithreadable;
    };

    inline RecordingPlayable* MakeNode(const char* name, bool multithreadable = true)
    {
        return ZUVEV_NEW(RecordingPlayable, kMemDirector)(name, multithreadable);
    }
    inline void DeleteNode(Playable* node)
    {
        ZUVEV_DELETE(node, kMemDirector);
    }

    // Processes at the stages it is given (Update when none), tracing
    // "<callback> <stage>: <jobs>" and the topology changes it is told of.
    class RecordingPlayer : public DirectorPlayer
    {
    public:
        RecordingPlayer() : DirectorPlayer(kMemBaseObject, kCreateObjectFromNonMainThread) {}
        ~RecordingPlayer() override { Stop(); }

        void GetStages(dynamic_array<StageDesc>& stages) override
        {
            if (processStages.empty())
                DirectorPlayer::GetStages(stages);
            for (DirectorStage stage : processStages)
                stages.push_back(StageDesc{StageCallbackFor(stage), stage});
        }
        void PostProcessTopologyChangeMultithreaded(const FrameData& frame, Playable*, int port) override
        {
            topologyChanges.fetch_add(1);
            GetTrace().Add("topology changed, flags " + std::to_string(frame.flags) + " port " + std::to_string(port));
        }
        DirectorUpdateMode GetTimeUpdateMode() const override { return mode; }
        void SetPrepareStage() override
        {
            if (m_Controller != nullptr)
                m_Controller->SetPrepareStage(prepareStage);
        }

        std::vector<DirectorStage> processStages;
        DirectorUpdateMode mode = kDirectorUpdateModeGameTime;
        DirectorStage prepareStage = kDirectorStageUpdate;
        std::atomic<int> topologyChanges{0};

    private:
        template<int Stage>
        static void TraceStage(const dynamic_array<DirectorJob>& jobs)
        {
            GetTrace().Add("stage " + std::to_string(Stage) + ": " + std::to_string(jobs.size()));
        }
        static DirectorProcessCallback StageCallbackFor(DirectorStage stage)
        {
            static const DirectorProcessCallback callbacks[] = {&TraceStage<0>, &TraceStage<1>, &TraceStage<2>, &TraceStage<3>,
                                                                &TraceStage<4>, &TraceStage<5>, &TraceStage<6>};
            return callbacks[stage];
        }
    };

    // Runs what the next stage would run first: stopped controllers leave,
    // pending nodes are inserted or destroyed.
    inline void SettleDirector()
    {
        GetDirectorManager().StopPlayableControllersScheduledForRemoval();
        GetDirectorManager().InsertAndDestroyPendingPlayables();
    }
}
