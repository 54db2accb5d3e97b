// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read into a particle system on an active game object
// by the checked reader (through the object's type tree) and by the streamed
// reader. The particle cap is then lowered to 10,000 (the target tests the
// reading and the arithmetic, not how many particles a file may ask for),
// and the system is simulated for 2 s with a restart and advanced by 30
// frames of the job path. Any crash, hang, huge allocation or sanitizer
// report is a fault.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

namespace
{
    ManualTimeSource s_Clock;
    TimeManager* s_Time = nullptr;
    Zuvev::GameObject* s_GameObject = nullptr;

    ParticleSystem* NewSystem()
    {
        return static_cast<ParticleSystem*>(AddComponentUnchecked(*s_GameObject, ParticleSystem::GetClassIDStatic(), nullptr, nullptr, nullptr));
    }

    void Run(ParticleSystem& system)
    {
        InitialModule& initial = system.GetInitialModule();
        initial.maxNumParticles = std::min(initial.maxNumParticles, 10000);
        system.Simulate(2.0F, true);
        system.Play(false);
        for (int frame = 0; frame < 30; ++frame)
        {
            s_Clock.AdvanceSeconds(1.0 / 30.0);
            s_Time->Update();
            ParticleSystem::BeginUpdateAll();
            ParticleSystem::EndUpdateAll();
        }
        DestroyObjectHighLevel(&system, true);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    SetTimeSource(&s_Clock);
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    s_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kTimeManager, s_Time);
    s_Time->ResetTime(true);
    s_Time->Update();
    s_GameObject = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    s_GameObject->Reset();
    s_GameObject->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    s_GameObject->Activate();
    AddComponentUnchecked(*s_GameObject, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ForEachFuzzedObject(data, size, 4, [](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        {
            ParticleSystem* system = NewSystem();
            StreamedBinaryRead<false> reader;
            reader.Init(0).InitRead(back, start, byteSize);
            system->VirtualRedirectTransfer(reader);
            reader.GetCachedReader().End();
            system->SetGameObjectInternal(s_GameObject);
            Run(*system);
        }
        if (stored != nullptr)
        {
            ParticleSystem* system = NewSystem();
            SafeBinaryRead reader;
            reader.Init(stored->Root(), (int64_t)start, (int64_t)byteSize, 0, kMemDefault).InitRead(back, start, byteSize);
            if (reader.BeginTransfer("Base", "ParticleSystem", nullptr, true) != SafeBinaryRead::kNotFound)
            {
                system->VirtualRedirectTransfer(reader);
                reader.EndTransfer();
            }
            reader.GetCachedReader().End();
            system->SetGameObjectInternal(s_GameObject);
            Run(*system);
        }
    });
    return 0;
}
