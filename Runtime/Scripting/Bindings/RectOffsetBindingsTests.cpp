#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"

namespace
{
    typedef ScriptingObjectWithIntPtrField<::RectOffset> RectOffsetArgument;
    typedef int (*GetFunction)(RectOffsetArgument);
    typedef void (*SetFunction)(RectOffsetArgument, int);

    GetFunction RectOffsetGetter(const std::string& name) { return Vu2Rid::InternalCall<GetFunction>(("ZuvevEngine.RectOffset::get_" + name + "()").c_str()); }
    SetFunction RectOffsetSetter(const std::string& name)
    {
        return Vu2Rid::InternalCall<SetFunction>(("ZuvevEngine.RectOffset::set_" + name + "(System.Int32)").c_str());
    }

    class RectOffsetBindings : public TextureSpriteBindingsTest
    {
    protected:
        void SetUp() override
        {
            TextureSpriteBindingsTest::SetUp();
            m_Init = Vu2Rid::InternalCall<void (*)(RectOffsetArgument)>("ZuvevEngine.RectOffset::Init()");
            m_Cleanup = Vu2Rid::InternalCall<void (*)(RectOffsetArgument)>("ZuvevEngine.RectOffset::Cleanup()");
        }
        void (*m_Init)(RectOffsetArgument) = nullptr;
        void (*m_Cleanup)(RectOffsetArgument) = nullptr;
    };
}

TEST_F(RectOffsetBindings, InitMakesAZeroRecord_TheValuesReadAndWrite_AndTheSumsAddThem)
{
    ScriptingObjectPtr self = NewScriptObject("ZuvevEngine", "RectOffset");
    m_Init(self);
    ::RectOffset* record = RectOffsetArgument(self).GetPtr();
    ASSERT_NE(nullptr, record);
    for (const char* name : {"left", "right", "top", "bottom"})
        EXPECT_EQ(0, RectOffsetGetter(name)(self)) << name;

    RectOffsetSetter("left")(self, 3);
    RectOffsetSetter("right")(self, 4);
    RectOffsetSetter("top")(self, -2);
    RectOffsetSetter("bottom")(self, 10);
    EXPECT_EQ(3, record->left);
    EXPECT_EQ(4, record->right);
    EXPECT_EQ(-2, record->top);
    EXPECT_EQ(10, record->bottom);
    EXPECT_EQ(7, RectOffsetGetter("horizontal")(self));
    EXPECT_EQ(8, RectOffsetGetter("vertical")(self));
    EXPECT_EQ(10, RectOffsetGetter("bottom")(self));

    m_Cleanup(self);
    EXPECT_EQ(nullptr, RectOffsetArgument(self).GetPtr());
    m_Cleanup(self);  // nothing left: nothing done
    m_Cleanup(nullptr);
}

TEST_F(RectOffsetBindings, ANullRecordOrScriptObject_RaisesGetRef)
{
    ScriptingObjectPtr empty = NewScriptObject("ZuvevEngine", "RectOffset");
    for (const char* name : {"left", "right", "top", "bottom", "horizontal", "vertical"})
    {
        EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { RectOffsetGetter(name)(empty); })) << name;
        EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { RectOffsetGetter(name)(nullptr); })) << name;
    }
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { RectOffsetSetter("top")(empty, 1); }));
}
