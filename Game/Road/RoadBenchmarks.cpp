// One checkpoint pass over the test road (three templates, three copies
// each, five sections in the road):
// - ours: the road manager's pass takes a pooled section, places and starts
//   it (OnGameInit, OnGameStart) at the end of the road and parks the oldest
//   one back in the pool;
// - baseline: a fresh clone of the same template is instantiated, placed and
//   started the same way, and the oldest section is destroyed.
// Each iteration ends as a frame of the player loop would: one step of the
// 2D world (without it the broad phase's move buffer, which a step empties,
// grows with every moved collider and slows both sides alike) and the
// frame's delayed-call pass, which carries out the baseline's queued
// destruction.

#include <benchmark/benchmark.h>

#include <deque>

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Game/CarSceneTestSupport.h"
#include "Game/GameAssembly.h"
#include "Game/Road/RoadSceneTestSupport.h"
#include "Game/Score/ScoreSceneTestSupport.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "ServiceKits/ServiceKitsAssembly.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace
{
    using Game::LevelSection;
    using ZuvevEngine::ObjectRef;
    using ZuvevEngine::Vector3;

    template<class T>
    T& MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager->Reset();
        SetManagerPtrInContext(slot, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *manager;
    }

    // The runtime with the game's images and the managers the road needs,
    // started once for the process the way the game's other benchmark starts
    // it (whichever runs first), and kept.
    void StartOnce()
    {
        static ManualTimeSource* clock = nullptr;
        static UserDefaults* prefs = nullptr;
        if (prefs != nullptr)
            return;
        RegisterPlayerStandIns();
        ZuvevEngine::UI::QueueRegistration();
        Game::QueueRegistration();
        EngineScriptingAPIBench::StartEngineAssemblyOnce();
        GetMonoManager().SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, ServiceKits::kAssemblyName, Game::kAssemblyName});
        GetMonoManager().LoadAssemblies();
        if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
        {
            clock = new ManualTimeSource();
            SetTimeSource(clock);
            StartTimeManagerAtZero(MakeManager<TimeManager>(ManagerContext::kTimeManager));
        }
        if (GetManagerPtrFromContext(ManagerContext::kDelayedCallManager) == nullptr)
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
        if (GetPhysicsManager2D() == nullptr)
            GameTests::CarScene::Prepare();
        prefs = new UserDefaults();
    }

    void DelayedCallPass() { GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame); }
    void EndFrame()
    {
        GameTests::StepPhysics2D();
        DelayedCallPass();
    }

    // The road laid out and started, built for one benchmark run and
    // destroyed after it, so that nothing of it outlives the run.
    struct RoadBench : GameTests::RoadScene
    {
        GameTests::ScoreScene score;
        UserDefaults prefs;

        RoadBench()
        {
            StartOnce();
            SetStandardUserDefaults(&prefs);
            score.Build();
            Build();
            m_Manager->OnGameInit();
            m_Manager->OnGameStart();
            // From the third pass on, every pass returns one section.
            for (int i = 0; i < 3; ++i)
            {
                Pass();
                EndFrame();
            }
        }
        ~RoadBench()
        {
            Destroy();
            score.Destroy();
            DelayedCallPass();
            SetStandardUserDefaults(nullptr);
        }

        void Pass() { m_Manager->SectionPassed(List()->get_Item(2)); }
        System::Collections::Generic::List<LevelSection*>* List() { return m_Manager->activeSections; }
    };
}

static void BM_SectionStreaming(benchmark::State& state)
{
    RoadBench bench;
    for (auto _ : state)
    {
        bench.Pass();
        EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionStreaming)->Unit(benchmark::kMicrosecond);

static void BM_SectionStreaming_Baseline(benchmark::State& state)
{
    RoadBench bench;
    // A road of five fresh clones after the pooled road's end, kept apart from it.
    std::deque<ObjectRef<LevelSection>> road;
    Vector3 end = ObjectRef(bench.List()->get_Item(bench.List()->get_Count() - 1))->sectionEndPoint->get_position() + Vector3(0.0F, 500.0F, 0.0F);
    int32_t number = 1;
    int next = 0;
    auto spawn = [&] {
        ZuvevEngine::GameObject* prefab = bench.m_Templates[next];
        next = (next + 1) % GameTests::RoadScene::kTemplates;
        ZuvevEngine::Object* clone = ZuvevEngine::Object::Instantiate(prefab, Vector3(-2000.0F, -2000.0F, 0.0F), ZuvevEngine::Quaternion::get_identity());
        ObjectRef<LevelSection> section = Vu2Rid::Cast<ZuvevEngine::GameObject>(clone)->GetComponent<LevelSection>();
        section->OnGameInit(number, end);
        section->OnGameStart();
        number = section->nextScoreNumber;
        end = section->sectionEndPoint->get_position();
        road.push_back(section);
    };
    for (int i = 0; i < 5; ++i)
        spawn();
    for (auto _ : state)
    {
        spawn();
        // A destroyed bumper's pending pulse is dropped only when it falls
        // due, and game time stands still here: it is cancelled as parking
        // cancels it, or the queue would grow with every clone.
        for (Game::Bumper* bumper : road.front()->bumpers)
            ObjectRef(bumper)->CancelInvoke();
        ZuvevEngine::Object::Destroy(road.front()->get_gameObject());
        road.pop_front();
        EndFrame();
    }
    for (ObjectRef<LevelSection>& section : road)
        ZuvevEngine::Object::Destroy(section->get_gameObject());
    DelayedCallPass();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionStreaming_Baseline)->Unit(benchmark::kMicrosecond);
