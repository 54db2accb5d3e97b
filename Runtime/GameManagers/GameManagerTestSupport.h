#pragma once
// Shared by the game-manager tests: the start-up class passes and a manager
// context that is empty before and after each test.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GameManagers/GameManager.h"

inline void EnsureManagerClassesRegistered()
{
    EnsureAllClassesRegistered();
    ManagerContextInitializeClasses();
}

// Destroys what the test left in the context, so every test starts empty.
inline void DestroyManagersInContext()
{
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (Object* manager = GetManagerFromContext(slot))
            DestroySingleObject(manager);
        SetManagerPtrInContext(slot, nullptr);
    }
}

class ManagerContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
    }
    void TearDown() override { DestroyManagersInContext(); }

    // A registered manager of class T, also placed in its slot when slot >= 0.
    template<class T>
    T* MakeManager(int slot = -1)
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
        T* manager = dynamic_instanceID_cast_object<T>(object);
        EXPECT_NE(nullptr, manager);
        if (slot >= 0)
            SetManagerPtrInContext(slot, manager);
        return manager;
    }
};
