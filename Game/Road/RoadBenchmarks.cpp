// One checkpoint pass over the test road (three templates, three copies
// each, five sections in the road):
// - ours: the road manager's pass takes a pooled section, places and starts
//   it (OnGameInit, OnGameStart) at the end of the road and parks the oldest
//   one back in the pool;
// - baseline: a fresh clone of the same template is instantiated, placed and
//   started the same way, and the oldest section is destroyed.
// Each iteration ends with the frame's delayed-call pass, which carries out
// the baseline's queued destruction.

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

    // The runtime with the game's images, the managers the road needs and the
    // road laid out and started; made once and kept for the process.
    struct RoadBench : GameTests::RoadScene
    {
        ManualTimeSource clock;
        UserDefaults prefs;
        GameTests::ScoreScene score;

        RoadBench()
        {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            RegisterTestImageOnce(Game::RegisterGameAssembly);
            RegisterPlayerStandIns();
            GetMonoManager().SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, ServiceKits::kAssemblyName, Game::kAssemblyName});
            GetMonoManager().LoadAssemblies();
            SetTimeSource(&clock);
            StartTimeManagerAtZero(MakeManager<TimeManager>(ManagerContext::kTimeManager));
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            GameTests::CarScene::Prepare();
            SetStandardUserDefaults(&prefs);
            score.Build();
            Build();
            m_Manager->OnGameInit();
            m_Manager->OnGameStart();
            // From the third pass on, every pass returns one section.
            for (int i = 0; i < 3; ++i)
                Pass();
        }

        void Pass()
        {
            m_Manager->SectionPassed(List()->get_Item(2));
        }
        System::Collections::Generic::List<LevelSection*>* List() { return m_Manager->activeSections; }
    };

    RoadBench& Bench()
    {
        static RoadBench* bench = new RoadBench();
        return *bench;
    }

    void DelayedCallPass() { GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame); }
}

static void BM_SectionStreaming(benchmark::State& state)
{
    RoadBench& bench = Bench();
    for (auto _ : state)
    {
        bench.Pass();
        DelayedCallPass();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionStreaming)->Unit(benchmark::kMicrosecond);

static void BM_SectionStreaming_Baseline(benchmark::State& state)
{
    RoadBench& bench = Bench();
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
        ZuvevEngine::Object::Destroy(road.front()->get_gameObject());
        road.pop_front();
        DelayedCallPass();
    }
    for (ObjectRef<LevelSection>& section : road)
        ZuvevEngine::Object::Destroy(section->get_gameObject());
    DelayedCallPass();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionStreaming_Baseline)->Unit(benchmark::kMicrosecond);
