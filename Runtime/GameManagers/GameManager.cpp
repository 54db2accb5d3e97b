#include "Runtime/GameManagers/GameManager.h"

GameManager::GameManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : Object(label, mode)
{
}

GameManager::~GameManager()
{
    ThreadedCleanup();
}

void GameManager::MainThreadCleanup()
{
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (context.m_Managers[slot] == this)
            context.m_Managers[slot] = nullptr;
    }
    Object::MainThreadCleanup();
}

Object* GameManager::PRODUCE(MemLabelIdentifier, ObjectCreationMode)
{
    return nullptr;
}

void GameManager::RegisterClass()
{
    if (Object::ClassIDToRTTI(Object::GetClassIDStatic()) == nullptr)
        Object::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Object::GetClassIDStatic(), "GameManager", (int)sizeof(GameManager),
                          &GameManager::PRODUCE, true, false);
}

GlobalGameManager::GlobalGameManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

GlobalGameManager::~GlobalGameManager()
{
    ThreadedCleanup();
}

Object* GlobalGameManager::PRODUCE(MemLabelIdentifier, ObjectCreationMode)
{
    return nullptr;
}

void GlobalGameManager::RegisterClass()
{
    if (Object::ClassIDToRTTI(GameManager::GetClassIDStatic()) == nullptr)
        GameManager::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), GameManager::GetClassIDStatic(), "GlobalGameManager",
                          (int)sizeof(GlobalGameManager), &GlobalGameManager::PRODUCE, true, false);
}

IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)

LevelGameManager::LevelGameManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

LevelGameManager::~LevelGameManager()
{
    ThreadedCleanup();
}

Object* LevelGameManager::PRODUCE(MemLabelIdentifier, ObjectCreationMode)
{
    return nullptr;
}

void LevelGameManager::RegisterClass()
{
    if (Object::ClassIDToRTTI(GameManager::GetClassIDStatic()) == nullptr)
        GameManager::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), GameManager::GetClassIDStatic(), "LevelGameManager",
                          (int)sizeof(LevelGameManager), &LevelGameManager::PRODUCE, true, false);
}

IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)

void RegisterClass_GameManager()
{
    RegisterInitializeClassCallback(GameManager::GetClassIDStatic(), &GameManager::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_GlobalGameManager()
{
    RegisterInitializeClassCallback(GlobalGameManager::GetClassIDStatic(), &GlobalGameManager::RegisterClass, nullptr,
                                    nullptr, nullptr);
}

void RegisterClass_LevelGameManager()
{
    RegisterInitializeClassCallback(LevelGameManager::GetClassIDStatic(), &LevelGameManager::RegisterClass, nullptr,
                                    nullptr, nullptr);
}
