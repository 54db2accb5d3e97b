#include "EngineScriptingAPI/Diagnostics/ZuvevException.h"

#include <string>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    Vu2RidClass* ExceptionClassByName()
    {
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(vu2rid_domain_get(), kAssemblyName);
        return assembly != nullptr ? vu2rid_class_from_name(vu2rid_assembly_get_image(assembly), "ZuvevEngine", "ZuvevException") : nullptr;
    }

    Vu2RidMethod* Constructor(Vu2RidClass* klass, uint32_t parameters)
    {
        void* iter = nullptr;
        while (Vu2RidMethod* m = vu2rid_class_get_methods(klass, &iter))
            if (std::string(vu2rid_method_get_name(m)) == ".ctor" && vu2rid_method_get_param_count(m) == parameters)
                return m;
        return nullptr;
    }
}

TEST_F(ScriptSide, ZuvevException_EachMessageConstructor_SetsTheEngineResultCode)
{
    System::InvalidOperationException* inner = Vu2Rid::New<System::InvalidOperationException>(Vu2Rid::NewString("inner"));
    ZuvevException* plain = Vu2Rid::New<ZuvevException>();
    ZuvevException* withMessage = Vu2Rid::New<ZuvevException>(Vu2Rid::NewString("boom"));
    ZuvevException* withInner = Vu2Rid::New<ZuvevException>(Vu2Rid::NewString("outer"), inner);

    EXPECT_EQ(static_cast<int32_t>(0x80004003u), plain->get_HResult());
    EXPECT_LT(plain->get_HResult(), 0);
    EXPECT_EQ(ZuvevException::kDefaultMessage, U8(plain->get_Message()));
    EXPECT_EQ(nullptr, plain->get_InnerException());

    EXPECT_EQ(static_cast<int32_t>(0x80004003u), withMessage->get_HResult());
    EXPECT_EQ("boom", U8(withMessage->get_Message()));
    EXPECT_EQ(nullptr, withMessage->get_InnerException());

    EXPECT_EQ(static_cast<int32_t>(0x80004003u), withInner->get_HResult());
    EXPECT_EQ("outer", U8(withInner->get_Message()));
    EXPECT_EQ(inner, withInner->get_InnerException());
    EXPECT_EQ("ZuvevEngine.ZuvevException: outer ---> System.InvalidOperationException: inner", U8(withInner->ToString()));
}

TEST_F(ScriptSide, ZuvevException_FoundByNameInTheEngineAssembly_IsAnExceptionTheEngineCanConstruct)
{
    Vu2RidClass* klass = ExceptionClassByName();
    ASSERT_NE(nullptr, klass);
    EXPECT_TRUE(vu2rid_class_is_subclass_of(klass, Vu2Rid::ClassOf<System::Exception>(), false));

    // As the engine makes one: a zeroed object, then a constructor invoked by name.
    for (uint32_t parameters : {0U, 1U, 2U})
    {
        Vu2RidMethod* ctor = Constructor(klass, parameters);
        ASSERT_NE(nullptr, ctor) << parameters;
        auto* exception = static_cast<System::Exception*>(vu2rid_object_new(vu2rid_domain_get(), klass));
        System::String* message = Vu2Rid::NewString("by name");
        System::Exception* inner = Vu2Rid::New<System::Exception>(Vu2Rid::NewString("first"));
        void* args[] = {message, inner};
        Vu2RidException* raised = nullptr;
        vu2rid_runtime_invoke(ctor, exception, args, &raised);
        EXPECT_EQ(nullptr, raised) << parameters;
        EXPECT_EQ(static_cast<int32_t>(0x80004003u), exception->get_HResult()) << parameters;
        EXPECT_EQ(parameters == 0 ? std::string(ZuvevException::kDefaultMessage) : "by name", U8(exception->get_Message())) << parameters;
        EXPECT_EQ(parameters == 2 ? inner : nullptr, exception->get_InnerException()) << parameters;
    }
}

TEST_F(ScriptSide, ZuvevExceptionRaise_ReachesTheScriptAsAZuvevException_WithTheStackAtTheThrow)
{
    EXPECT_EQ("ZuvevException: Invoke repeat rate has to be larger than 0.00001F)",
              MessageRaisedBy([] { ZuvevException::Raise("Invoke repeat rate has to be larger than 0.00001F)"); }));
    try
    {
        ZuvevException::Raise("x");
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_EQ(static_cast<int32_t>(0x80004003u), e.Get()->get_HResult());
        EXPECT_NE(nullptr, e.Get()->get_StackTrace());
    }
}
