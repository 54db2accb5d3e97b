#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Testing/LogCapture.h"

TEST(ScriptingArguments, ValueArguments_PointIntoTheirSlots_AndReferencesAreThemselves)
{
    ScriptingArguments arguments;
    EXPECT_EQ(0, arguments.GetCount());
    int marker = 0;
    arguments.AddBoolean(true);
    arguments.AddInt(-5);
    arguments.AddFloat(2.5f);
    arguments.AddStruct(&marker);
    arguments.AddInt64(int64_t(1) << 40);
    arguments.AddIntPtr(&marker);
    arguments.AddEnum(3);
    ASSERT_EQ(7, arguments.GetCount());
    void** table = arguments.InParameterArray();
    EXPECT_EQ(&arguments.ints[0], table[0]);
    EXPECT_TRUE(*static_cast<bool*>(table[0]));
    EXPECT_EQ(-5, *static_cast<int32_t*>(table[1]));
    EXPECT_EQ(2.5f, *static_cast<float*>(table[2]));
    EXPECT_EQ(&marker, table[3]);
    EXPECT_EQ(int64_t(1) << 40, *static_cast<int64_t*>(table[4]));
    EXPECT_EQ(static_cast<void*>(&marker), *static_cast<void**>(table[5]));
    EXPECT_EQ(ScriptingArguments::ARGTYPE_ENUM, arguments.argumentTypes[6]);
}

TEST(ScriptingArguments, AnEleventhArgument_IsLoggedAndDropped)
{
    ScriptingArguments arguments;
    for (int i = 0; i < ScriptingArguments::MAXARGS; ++i)
        arguments.AddInt(i);
    LogCapture log;
    arguments.AddInt(99);
    arguments.AddObject(nullptr);
    EXPECT_EQ(ScriptingArguments::MAXARGS, arguments.GetCount());
    EXPECT_EQ(2u, log.Count("more than 10 arguments"));
    EXPECT_EQ(9, *static_cast<int32_t*>(arguments.InParameterArray()[9]));
}

TEST(ScriptingArguments, AddString_MakesAManagedString)
{
    Vu2Rid::StartRuntimeForTests();
    ScriptingArguments arguments;
    arguments.AddString("text");
    EXPECT_EQ(ScriptingArguments::ARGTYPE_STRING, arguments.argumentTypes[0]);
    auto* string = static_cast<ScriptingStringPtr>(const_cast<void*>(arguments.arguments[0]));
    EXPECT_EQ("text", std::string(scripting_cpp_string_for(string).c_str()));
}
