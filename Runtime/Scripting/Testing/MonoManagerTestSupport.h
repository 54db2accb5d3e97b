#pragma once
// For tests above the object model that need open script assemblies: the
// runtime started with the engine assembly the program links (and whatever
// the test queued before), and a MonoManager awakened over an assembly list, destroyed again
// when the fixture ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

// Registers a test image whose classes derive from the engine assembly's,
// once per process, after the assembly: the runtime is started first, since
// a static initialiser of the test's own may run before the assembly queues
// itself. Images of core-library subclasses only may still be queued at load.
// Main thread.
inline void RegisterTestImageOnce(void (*registerImage)())
{
    Vu2Rid::StartRuntimeForTests();
    static std::vector<void (*)()> s_Registered;
    if (std::find(s_Registered.begin(), s_Registered.end(), registerImage) != s_Registered.end())
        return;
    s_Registered.push_back(registerImage);
    Vu2Rid::QueueImageRegistration(registerImage);
}

class MonoManagerTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        Vu2Rid::StartRuntimeForTests();
        ManagerContextTest::SetUp();
    }

    // A MonoManager in slot 5 over the names; awakened (assemblies opened and
    // every table built) unless awake is false.
    MonoManager& MakeMonoManager(const std::vector<std::string>& names, bool awake = true)
    {
        MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
        manager->SetAssemblyNames(names);
        if (awake)
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *manager;
    }
};
