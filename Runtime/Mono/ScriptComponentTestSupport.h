#pragma once
// For tests of script components: the object life cycle initialized, the
// runtime started with the engine assembly the program links (CMake
// engine_link_engine_assembly) and whatever the test queued, a MonoManager
// over "ZuvevEngine.dll" and the test's assemblies, the time
// and delayed-call managers on a manual clock, a frame driver that runs one
// frame in the player loop's order, and a trace that test script classes
// append to. Game objects made through the fixture are destroyed when it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

// What test script classes record, in call order.
inline std::vector<std::string>& ScriptTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

// The game object's name of a script object (a ZuvevEngine.Object), or "<none>".
template<class ScriptObject>
std::string OwnerNameOf(ScriptObject* self)
{
    Object* native = self != nullptr ? static_cast<Object*>(self->m_CachedPtr) : nullptr;
    return native != nullptr ? native->GetName() : "<none>";
}

// Appends "<game object>.<what>" for a script object.
template<class ScriptObject>
void TraceCall(ScriptObject* self, const char* what)
{
    ScriptTrace().push_back(OwnerNameOf(self) + "." + what);
}

class ScriptComponentTest : public MonoManagerTest
{
protected:
    // The test's assemblies, after "ZuvevEngine.dll"; queue their images
    // (Vu2Rid::QueueImageRegistration) before SetUp, once per process, but
    // not from a static initialiser: their classes derive from the engine
    // assembly's, which static initialisation queues in no fixed order.
    explicit ScriptComponentTest(std::vector<std::string> assemblies = {}) : m_Assemblies(std::move(assemblies)) {}

    void SetUp() override
    {
        MonoManagerTest::SetUp();
        EnsureObjectLifecycleInitialized();
        std::vector<std::string> names = { "ZuvevEngine.dll" };
        names.insert(names.end(), m_Assemblies.begin(), m_Assemblies.end());
        MakeMonoManager(names);
        MakeManager<TimeManager>(ManagerContext::kTimeManager);
        MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
        StartTimeManagerAtZero(GetTimeManager());
        // The step a reset leaves due: frames then take one step per 0.02 s.
        while (GetTimeManager().StepFixedTime())
        {
        }
        ScriptTrace().clear();
    }

public:
    void TearDown() override
    {
        DestroyMadeObjects();
        GetDelayedCallManager().ClearAll();
        ScriptTrace().clear();
        MonoManagerTest::TearDown();
    }

    // Destroys the game objects made so far (for tables of scenarios).
    void DestroyMadeObjects()
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        m_Made.clear();
    }

    // An active game object with a transform, destroyed when the test ends.
    Zuvev::GameObject& MakeGameObject(const char* name, bool active = true)
    {
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, active, 0, "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    static ScriptingClassPtr ScriptClass(const char* nameSpace, const char* name)
    {
        return scripting_class_from_fullname("", nameSpace, name);
    }

    // Adds a script component of the class with every rule check; fails the
    // test when it is refused.
    MonoBehaviour& AddScript(Zuvev::GameObject& gameObject, ScriptingClassPtr klass)
    {
        std::string error;
        Zuvev::Component* added = AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), klass, &error);
        EXPECT_NE(nullptr, added) << error;
        return *static_cast<MonoBehaviour*>(added);
    }

    void RunFrame(double seconds = 0.02) { RunScriptFrame(*m_Clock, seconds); }

    ScopedManualTimeSource m_Clock;

private:
    std::vector<std::string> m_Assemblies;
    std::vector<int> m_Made;
};
