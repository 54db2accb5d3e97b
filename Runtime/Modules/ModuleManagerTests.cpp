#include "Runtime/Modules/Cursors.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <string>

#include <gtest/gtest.h>

namespace
{
    std::string s_Calls;
    void Record(const char* what) { s_Calls += what; s_Calls += ' '; }
}

// Two of the statically linked modules, as a module library defines them.
void InitializeModule_Physics2D() { Record("setup:Physics2D"); }
void CleanupModule_Physics2D() { Record("cleanup:Physics2D"); }
void RegisterModuleICalls_Physics2D() { Record("icalls:Physics2D"); }
void RegisterModule_Physics2D()
{
    ModuleManager::Get().GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_Physics2D);
    ModuleManager::Get().GetSetupCallbacks().Register(&InitializeModule_Physics2D);
    ModuleManager::Get().GetCleanupCallbacks().Register(&CleanupModule_Physics2D);
    RegisterRuntimeInitializeAndCleanup::Register([](void*) { Record("static:Physics2D"); }, nullptr, 0, nullptr);
}
void InitializeModule_Audio() { Record("setup:Audio"); }
void RegisterModule_Audio()
{
    ModuleManager::Get().GetSetupCallbacks().Register(&InitializeModule_Audio);
}

TEST(ModuleManager, Load_RegistersModulesInFixedOrderAndRunsOnce)
{
    s_Calls.clear();
    ModuleManager& manager = ModuleManager::Get();
    manager.GetPostLoadCallbacks().Register([] { Record("postload"); });
    manager.Load();
    EXPECT_TRUE(manager.IsLoaded());
    // Statics registered by modules are created before the post-load callbacks.
    EXPECT_EQ("static:Physics2D postload ", s_Calls);
    EXPECT_EQ(1u, manager.GetInternalCallRegistrationCallbacks().GetNumRegistered());
    EXPECT_EQ(2u, manager.GetSetupCallbacks().GetNumRegistered());
    ASSERT_EQ(2u, manager.GetRegisteredModules().size());
    EXPECT_EQ(std::string("Audio"), manager.GetRegisteredModules()[0]);
    EXPECT_EQ(std::string("Physics2D"), manager.GetRegisteredModules()[1]);
    manager.Load();
    EXPECT_EQ("static:Physics2D postload ", s_Calls);

    s_Calls.clear();
    manager.InvokeSetup();
    manager.InvokeSetup();
    EXPECT_EQ("setup:Audio setup:Physics2D setup:Audio setup:Physics2D ", s_Calls);
    s_Calls.clear();
    manager.InvokeCleanupAllModules();
    EXPECT_EQ("cleanup:Physics2D ", s_Calls);
}

namespace
{
    struct FakeTexture
    {
        int GetInstanceID() const { return 1234; }
    };
}

TEST(Cursors, InitializeWithNullTexture_OnlyCreatesTheManager)
{
    EXPECT_EQ(nullptr, Cursors::GetCursorManagerIfExists());
    Cursors::InitializeCursors(static_cast<FakeTexture*>(nullptr), 1.0f, 2.0f);
    Cursors::CursorManager* manager = Cursors::GetCursorManagerIfExists();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(0, manager->m_DefaultCursor.textureInstanceID);
    EXPECT_FALSE(manager->m_Changed);

    FakeTexture texture;
    Cursors::InitializeCursors(&texture, 3.0f, 4.0f);
    EXPECT_EQ(manager, Cursors::GetCursorManagerIfExists());
    EXPECT_EQ(1234, manager->m_DefaultCursor.textureInstanceID);
    EXPECT_EQ(3.0f, manager->m_CurrentCursor.hotspotX);
    EXPECT_EQ(4.0f, manager->m_CurrentCursor.hotspotY);
    EXPECT_TRUE(manager->m_Changed);

    Cursors::CleanupCursors();
    EXPECT_EQ(nullptr, Cursors::GetCursorManagerIfExists());
    Cursors::CleanupCursors();  // none: one is made and destroyed
    EXPECT_EQ(nullptr, Cursors::GetCursorManagerIfExists());
}

TEST(WorldPlaying, IsTrueFromProgramLoad)
{
    EXPECT_TRUE(IsWorldPlaying());
}
