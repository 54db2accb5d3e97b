#include "Runtime/Modules/ModuleManager.h"

#include <string>

#include <gtest/gtest.h>

// The module library is linked as engine_module_library links one into the
// player: a plain static link would drop its only file, which nothing here names.
TEST(ModuleLinking, ModuleLibraryLinkedWhole_RegistersThroughTheWeakReference)
{
    ModuleManager& manager = ModuleManager::Get();
    manager.Load();
    ASSERT_EQ(1u, manager.GetRegisteredModules().size());
    EXPECT_EQ(std::string("Animation"), manager.GetRegisteredModules()[0]);
    EXPECT_EQ(1u, manager.GetSetupCallbacks().GetNumRegistered());
}
