#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/Backend/ScriptingUTF16Conversion.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/UTF8.h"

// The test engine image, and a test assembly with a struct, a class with every kind of field, a nested
// class, List<int>, an interface, two enums, generic methods, a
// method-search hierarchy and script code calling an internal call.
namespace TestNS
{
    struct TestStruct
    {
        VU2RID_STRUCT(TestStruct);
        int32_t a;
        float b;
    };

    enum class ByteEnum : uint8_t { Zero, One };
    enum class LongEnum : int64_t { Big = 1ll << 40 };

    class ITestInterface : public System::Object
    {
        VU2RID_CLASS(ITestInterface, System::Object)
    };

    class TestClass : public System::Object
    {
        VU2RID_CLASS(TestClass, System::Object)
    public:
        int32_t m_Public;
        TestStruct m_Struct;
        LongEnum m_Long;
        static int32_t s_Static;
        System::String* m_ReadOnly;

        class Nested : public System::Object
        {
            VU2RID_CLASS(Nested, System::Object)
        public:
            float m_Value;
        };

        void Ctor() { m_Public = 7; }
        int32_t Throws() { Vu2Rid::RaiseException("System", "InvalidOperationException", "thrown by script"); }
        int32_t CatchesInternalCall();
        void CallsInternalCallWithoutCatching();
        template<class T> T Echo(T value) { return value; }
        int32_t GetPrivate() const { return m_Private; }
        int32_t Compute(int32_t value) { return value * 2; }

    private:
        int64_t m_Private;
    };
    int32_t TestClass::s_Static;

    // Method search: Derived hides Base's Foo, declares Run(int) before Run(),
    // leaves Jump() and BaseOnly() to Base and has an open Get before its inflated one.
    class SearchBase : public System::Object
    {
        VU2RID_CLASS(SearchBase, System::Object)
    public:
        void Foo() {}
        void Jump() {}
        void BaseOnly() {}
        static void Stat() {}
    };
    class SearchDerived : public SearchBase
    {
        VU2RID_CLASS(SearchDerived, SearchBase)
    public:
        void Foo(int32_t) {}
        void Run(int32_t) {}
        void Run() {}
        void Jump(int32_t) {}
        template<class T> T Get(T value) { return value; }
    };
}

VU2RID_DESCRIBE(TestNS::TestStruct)
{
    VU2RID_FIELD(a);
    VU2RID_FIELD(b);
}
VU2RID_DESCRIBE(TestNS::ITestInterface) { c.Abstract<int32_t(int32_t)>("Compute"); }
VU2RID_DESCRIBE(TestNS::TestClass)
{
    VU2RID_FIELD(m_Public);
    VU2RID_FIELD(m_Struct);
    VU2RID_FIELD(m_Long);
    VU2RID_PRIVATE_FIELD(m_Private);
    VU2RID_STATIC_FIELD(s_Static);
    VU2RID_READONLY_FIELD(m_ReadOnly);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Throws);
    VU2RID_METHOD(CatchesInternalCall);
    VU2RID_METHOD(CallsInternalCallWithoutCatching);
    VU2RID_METHOD(GetPrivate);
    auto echo = c.GenericDefinition<System::Object*(System::Object*)>("Echo");
    c.Inflated<&Self::Echo<int32_t>>("Echo", echo);
    VU2RID_METHOD(Compute);
    c.Implements<TestNS::ITestInterface>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(TestNS::TestClass::Nested)
{
    VU2RID_FIELD(m_Value);
    c.NestedIn<TestNS::TestClass>();
}
VU2RID_DESCRIBE(TestNS::SearchBase)
{
    VU2RID_METHOD(Foo);
    VU2RID_METHOD(Jump);
    VU2RID_METHOD(BaseOnly);
    VU2RID_METHOD(Stat);
}
VU2RID_DESCRIBE(TestNS::SearchDerived)
{
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Foo)>("Foo");
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Run)>("Run");
    c.Method<static_cast<void (Self::*)()>(&Self::Run)>("Run");
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Jump)>("Jump");
    auto get = c.GenericDefinition<System::Object*(System::Object*)>("Get");
    c.Inflated<&Self::Get<int32_t>>("Get", get);
    c.GenericDefinition<System::Object*()>("OnlyOpen");
}

namespace
{
    Vu2RidImage* s_TestImage;
    bool s_TemporaryDestroyed;
    const int kLongMessageLength = 6000;

    struct Temporary
    {
        ~Temporary() { s_TemporaryDestroyed = true; }
    };

    // An internal call that raises with a 6,000-byte message while a C++ temporary lives.
    void RaisesWithLongMessage()
    {
        Temporary temporary;
        std::string message(kLongMessageLength, 'm');
        Scripting::RaiseArgumentException("%s", message.c_str());
    }

    void RegisterTestImages()
    {
        s_TestImage = Vu2Rid::RegisterImage("Assembly-Test.dll");
        Vu2Rid::RegisterValueType<TestNS::TestStruct>(s_TestImage, "TestNS", "TestStruct");
        Vu2Rid::RegisterValueType<TestNS::ByteEnum>(s_TestImage, "TestNS", "ByteEnum");
        Vu2Rid::RegisterValueType<TestNS::LongEnum>(s_TestImage, "TestNS", "LongEnum");
        Vu2Rid::RegisterInterface<TestNS::ITestInterface>(s_TestImage, "TestNS", "ITestInterface");
        Vu2Rid::RegisterClass<TestNS::TestClass>(s_TestImage, "TestNS", "TestClass");
        Vu2Rid::RegisterClass<TestNS::TestClass::Nested>(s_TestImage, "TestNS", "Nested");
        Vu2Rid::RegisterGenericInstance<System::Collections::Generic::List<int32_t>>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<int32_t>()});
        Vu2Rid::RegisterClass<TestNS::SearchBase>(s_TestImage, "TestNS", "SearchBase");
        Vu2Rid::RegisterClass<TestNS::SearchDerived>(s_TestImage, "TestNS", "SearchDerived");
    }

    // The script-assembly manager as the backend sees it: the engine image,
    // an empty slot and the test image, and a class-ID table of one entry.
    class TestAssemblies : public ScriptingManagerInterface
    {
    public:
        ScriptingImagePtr images[3] = {};
        int tableClassID = 0;
        ScriptingClassPtr tableClass = nullptr;

        ScriptingClassPtr GetScriptingClass(const char* nameSpace, const char* name) override
        {
            if (ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), nameSpace, name))
                return klass;
            for (ScriptingImagePtr image : images)
                if (ScriptingClassPtr klass = image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr)
                    return klass;
            return nullptr;
        }
        ScriptingImagePtr GetEngineImage() override { return images[0]; }
        ScriptingClassPtr ClassIDToScriptingClass(int classID) override { return classID == tableClassID ? tableClass : nullptr; }
    };
    TestAssemblies s_Assemblies;

    class ScriptingBackend : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            static bool s_Started = [] {
                scripting_add_internal_call("TestNS.TestClass::RaisesWithLongMessage", reinterpret_cast<const void*>(&RaisesWithLongMessage));
                Vu2Rid::QueueImageRegistration(RegisterTestImages);
                Vu2Rid::StartRuntimeForTests();
                s_Assemblies.images[0] = vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), "ZuvevEngine"));
                s_Assemblies.images[2] = s_TestImage;
                SetScriptingManagerInterface(&s_Assemblies);
                return true;
            }();
            (void)s_Started;
        }
        static ScriptingClassPtr Test(const char* name) { return scripting_class_from_name(s_TestImage, "TestNS", name); }
        static ScriptingClassPtr Corlib(const char* nameSpace, const char* name)
        {
            return scripting_class_from_name(scripting_get_corlib(), nameSpace, name);
        }
        static ScriptingClassPtr IntList() { return Vu2Rid::ClassOf<System::Collections::Generic::List<int32_t>>(); }
        static std::string Message(ScriptingExceptionPtr exception)
        {
            return exception != nullptr ? std::string(scripting_cpp_string_for(exception->m_Message).c_str()) : "<none>";
        }
        static std::string ClassName(ScriptingObjectPtr object)
        {
            ScriptingClassPtr klass = scripting_object_get_class(object);
            return klass != nullptr ? std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass) : "<null>";
        }
    };
}

int32_t TestNS::TestClass::CatchesInternalCall()
{
    static auto* const raise = Vu2Rid::InternalCall<void (*)()>("TestNS.TestClass::RaisesWithLongMessage()");
    try
    {
        raise();
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        m_ReadOnly = e.Get()->m_Message;
        return vu2rid_class_is_subclass_of(vu2rid_object_get_class(e.Get()), Vu2Rid::ClassOf<System::ArgumentException>(), false) ? 1 : 2;
    }
    return 0;
}

void TestNS::TestClass::CallsInternalCallWithoutCatching()
{
    Vu2Rid::InternalCall<void (*)()>("TestNS.TestClass::RaisesWithLongMessage")();
}

TEST_F(ScriptingBackend, ClassQueries_OverTheTestImage_AnswerAsRegistered)
{
    ScriptingClassPtr testClass = Test("TestClass");
    ScriptingClassPtr nested = scripting_class_from_name(s_TestImage, "TestNS", "TestClass/Nested");
    ScriptingClassPtr testStruct = Test("TestStruct");
    ScriptingClassPtr byteEnum = Test("ByteEnum");
    ScriptingClassPtr longEnum = Test("LongEnum");
    ScriptingClassPtr iface = Test("ITestInterface");
    ScriptingClassPtr listDefinition = Corlib("System.Collections.Generic", "List`1");
    ASSERT_NE(nullptr, testClass);
    ASSERT_NE(nullptr, nested);

    struct Case
    {
        const char* query;
        std::function<std::string()> actual;
        std::string expected;
    };
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    auto i = [](long v) { return std::to_string(v); };
    auto s = [](const char* v) { return std::string(v != nullptr ? v : "<null>"); };
    auto name = [](ScriptingClassPtr k) { return k != nullptr ? std::string(scripting_class_get_name(k)) : std::string("<null>"); };
    const Case cases[] = {
        {"valuetype struct", [&] { return b(scripting_class_is_valuetype(testStruct)); }, "true"},
        {"valuetype class", [&] { return b(scripting_class_is_valuetype(testClass)); }, "false"},
        {"enum byte", [&] { return b(scripting_class_is_enum(byteEnum)) + b(scripting_class_is_valuetype(byteEnum)); }, "truetrue"},
        {"enum struct", [&] { return b(scripting_class_is_enum(testStruct)); }, "false"},
        {"abstract interface", [&] { return b(scripting_class_is_abstract(iface)) + b(scripting_class_is_interface(iface)); }, "truetrue"},
        {"interface class", [&] { return b(scripting_class_is_interface(testClass)); }, "false"},
        {"generic definition", [&] { return b(scripting_class_is_generic(listDefinition)) + b(scripting_class_is_inflated(listDefinition)); }, "truefalse"},
        {"inflated list", [&] { return b(scripting_class_is_generic(IntList())) + b(scripting_class_is_inflated(IntList())); }, "falsetrue"},
        {"instance size class", [&] { return i(scripting_class_instance_size(testClass)); }, i(sizeof(TestNS::TestClass))},
        {"instance size struct", [&] { return i(scripting_class_instance_size(testStruct)); }, "24"},
        {"instance size byte enum", [&] { return i(scripting_class_instance_size(byteEnum)); }, "17"},
        {"type object", [&] { return name(scripting_class_from_systemtypeinstance(scripting_class_get_object(testClass))); }, "TestClass"},
        {"type object of null", [&] { return b(scripting_class_get_object(nullptr) == nullptr); }, "true"},
        {"type of class", [&] { return name(scripting_class_from_type(scripting_class_get_type(testClass))); }, "TestClass"},
        {"parent", [&] { return name(scripting_class_get_parent(testClass)); }, "Object"},
        {"parent of Object", [&] { return name(scripting_class_get_parent(Corlib("System", "Object"))); }, "<null>"},
        {"declaring type", [&] { return name(scripting_class_get_declaring_type(nested)); }, "TestClass"},
        {"declaring type top", [&] { return name(scripting_class_get_declaring_type(testClass)); }, "<null>"},
        {"namespace", [&] { return s(scripting_class_get_namespace(testClass)); }, "TestNS"},
        {"assembly name", [&] { return s(scripting_class_get_assemblyname(testClass)); }, "Assembly-Test.dll"},
        {"image", [&] { return b(scripting_class_get_image(testClass) == s_TestImage); }, "true"},
        {"flags", [&] { return i(scripting_class_get_flags(testClass) & (kVu2RidTypeSerializable | kVu2RidTypeInterface)); }, i(kVu2RidTypeSerializable)},
        {"flags interface", [&] { return i(scripting_class_get_flags(iface) & kVu2RidTypeInterface); }, i(kVu2RidTypeInterface)},
        {"subclass of interface", [&] { return b(scripting_class_is_subclass_of(testClass, iface)); }, "true"},
        {"subclass of self", [&] { return b(scripting_class_is_subclass_of(testClass, testClass)); }, "true"},
        {"has parent interface", [&] { return b(scripting_class_has_parent(testClass, iface)); }, "false"},
        {"has parent Object", [&] { return b(scripting_class_has_parent(testClass, Corlib("System", "Object"))); }, "true"},
        {"has parent self", [&] { return b(scripting_class_has_parent(testClass, testClass)); }, "false"},
        {"enum base byte", [&] { return name(scripting_class_enum_basetype(byteEnum)); }, "Byte"},
        {"enum base long", [&] { return name(scripting_class_enum_basetype(longEnum)); }, "Int64"},
        {"element size struct", [&] { return i(scripting_class_array_element_size(testStruct)); }, "8"},
        {"element size class", [&] { return i(scripting_class_array_element_size(testClass)); }, "8"},
        {"element size byte enum", [&] { return i(scripting_class_array_element_size(byteEnum)); }, "1"},
        {"array class element size", [&] { return i(scripting_array_element_size(scripting_array_class_get(longEnum, 1))); }, "8"},
        {"array class name", [&] { return name(scripting_array_class_get(testStruct, 1)); }, "TestStruct[]"},
        {"from fullname", [&] { return name(scripting_class_from_fullname("ignored", "TestNS", "TestClass")); }, "TestClass"},
        {"from fullname corlib first", [&] { return s(scripting_class_get_assemblyname(scripting_class_from_fullname("", "System", "Object"))); }, "mscorlib.dll"},
        {"from name missing", [&] { return name(scripting_class_from_name(s_TestImage, "TestNS", "Missing")); }, "<null>"},
        {"list is List`1", [&] { return b(Scripting::IsSystemCollectionsGenericList(IntList())) + b(Scripting::IsSystemCollectionsGenericList(testClass)); }, "truefalse"},
        {"list backing field", [&] { ScriptingFieldPtr f = Scripting::BackingArrayFieldForListOfT(IntList()); return s(scripting_field_get_name(f)) + i(scripting_field_get_offset(f)); }, "_items16"},
        {"list backing of other", [&] { return b(Scripting::BackingArrayFieldForListOfT(testClass) == nullptr); }, "true"},
        {"list count offset", [&] { return i(scripting_field_get_offset(scripting_class_get_field_from_name(IntList(), "_size"))) + "," + i(scripting_field_get_offset(scripting_class_get_field_from_name(IntList(), "_version"))); }, "24,28"},
        {"list type name", [&] { char* n = scripting_type_get_name(scripting_class_get_type(IntList())); std::string r = n; vu2rid_free(n); return r; }, "System.Collections.Generic.List`1<System.Int32>"},
        {"array element class", [&] { return name(scripting_type_get_class_or_element_class(scripting_class_get_type(scripting_array_class_get(testStruct, 1)))); }, "TestStruct"},
        {"type code array", [&] { return i(scripting_type_get_type(scripting_class_get_type(scripting_array_class_get(testStruct, 1)))); }, i(kVu2RidTypeSZArray)},
        {"type code list", [&] { return i(scripting_type_get_type(scripting_class_get_type(IntList()))); }, i(kVu2RidTypeGenericInst)},
        {"max generation", [&] { return i(scripting_gc_maxgeneration()); }, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual()) << c.query;
}

TEST_F(ScriptingBackend, FieldAndMethodQueries_FollowDeclarationOrderAndAttributes)
{
    ScriptingClassPtr testClass = Test("TestClass");
    dynamic_array<ScriptingFieldPtr> fields;
    scripting_class_get_fields(testClass, fields);
    std::string names;
    for (ScriptingFieldPtr f : fields)
        names += std::string(scripting_field_get_name(f)) + ":" + std::to_string(scripting_field_get_flags(f)) + ":" +
                 std::to_string(scripting_type_get_type(scripting_field_get_type(f))) + " ";
    EXPECT_EQ("m_Public:6:8 m_Struct:6:17 m_Long:6:17 m_Private:1:10 s_Static:22:8 m_ReadOnly:38:14 ", names);
    EXPECT_TRUE(Scripting::IsFieldFlagsPublic(scripting_field_get_flags(fields[0])));
    EXPECT_FALSE(Scripting::IsFieldFlagsPublic(scripting_field_get_flags(fields[3])));
    EXPECT_EQ(testClass, scripting_field_get_parent(fields[0]));
    EXPECT_EQ(16, scripting_field_get_offset(fields[0]));
    EXPECT_EQ("Unsupported enum type 'TestNS.LongEnum' used for field 'm_Long' in class 'TestClass'",
              std::string(Scripting::ErrorMessageForUnsupportedEnumField(fields[2]).c_str()));
    ScriptingFieldPtr structB = scripting_class_get_field_from_name(Test("TestStruct"), "b");
    EXPECT_EQ(20, scripting_field_get_offset(structB));

    dynamic_array<ScriptingMethodVu2Rid> methods;
    scripting_class_get_methods(testClass, methods);
    ASSERT_EQ(8u, methods.size());
    EXPECT_STREQ(".ctor", scripting_method_get_name(methods[0]));
    ScriptingMethodVu2Rid echo = methods[6];
    EXPECT_TRUE(scripting_method_is_instance(echo));
    EXPECT_EQ(1, scripting_method_get_argument_count(echo));
    EXPECT_EQ(kVu2RidTypeI4, scripting_type_get_type(scripting_method_get_nth_argumenttype(echo, 0)));
    EXPECT_EQ(kVu2RidTypeI4, scripting_type_get_type(scripting_method_get_returntype(echo)));
    EXPECT_EQ(testClass, scripting_method_get_class(echo));
    EXPECT_FALSE(scripting_method_is_instance(scripting_class_get_method_from_name(Test("SearchBase"), "Stat", 0)));
}

TEST_F(ScriptingBackend, ObjectNew_IsZeroedWithoutConstructor_AndWrapperFieldsSitAtBytes16And24)
{
    auto* object = static_cast<TestNS::TestClass*>(scripting_object_new(Test("TestClass")));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(0, object->m_Public);
    EXPECT_EQ(nullptr, object->m_ReadOnly);
    EXPECT_EQ(0, object->GetPrivate());
    scripting_object_init(object);
    EXPECT_EQ(7, object->m_Public);

    ScriptingObjectPtr wrapper = scripting_object_new(scripting_class_from_fullname("", "ZuvevEngine", "Object"));
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(0, Scripting::GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
    int native = 0;
    Scripting::SetInstanceIDOnScriptingWrapper(wrapper, -4242);
    Scripting::SetCachedPtrOnScriptingWrapper(wrapper, &native);
    EXPECT_EQ(-4242, static_cast<ZuvevEngine::Object*>(wrapper)->m_InstanceID);
    EXPECT_EQ(&native, static_cast<ZuvevEngine::Object*>(wrapper)->m_CachedPtr);
    int32_t raw;
    memcpy(&raw, reinterpret_cast<char*>(wrapper) + 16, sizeof(raw));
    EXPECT_EQ(-4242, raw);
    EXPECT_EQ(0, Scripting::GetInstanceIDFromScriptingWrapper(nullptr));
    EXPECT_EQ(nullptr, Scripting::GetCachedPtrFromScriptingWrapper(nullptr));

    ScriptingArrayPtr array = scripting_array_new(Vu2Rid::ClassOf<int32_t>(), 4, 5);
    EXPECT_EQ(5u, scripting_array_length(array));
    EXPECT_EQ(reinterpret_cast<char*>(array) + 32 + 3 * 4, scripting_array_element_ptr(array, 3, 4));
    *static_cast<int32_t*>(scripting_array_element_ptr(array, 3, 4)) = 99;
    EXPECT_EQ(99, (Vu2Rid::ArrayOf<int32_t>{array}[3]));
    EXPECT_EQ(5, GetScriptingArraySize(array));
    EXPECT_EQ(0, GetScriptingArraySize(nullptr));

    ScriptingArrayPtr objects = scripting_array_new(Test("TestClass"), 8, 2);
    Scripting::SetScriptingArrayObjectElementImpl(objects, 1, object);
    EXPECT_EQ(object, Scripting::GetScriptingArrayObjectElementNoRefImpl(objects, 1));
    EXPECT_EQ(nullptr, *Scripting::GetScriptingArrayObjectElementImpl(objects, 0));
    EXPECT_EQ(scripting_array_class_get(Test("TestClass"), 1), scripting_object_get_class(objects));

    TestNS::TestStruct value{3, 1.5f};
    ScriptingObjectPtr boxed = scripting_value_box(Test("TestStruct"), &value);
    EXPECT_EQ(Test("TestStruct"), scripting_object_get_class(boxed));
    EXPECT_EQ(1.5f, static_cast<TestNS::TestStruct*>(scripting_object_unbox(boxed))->b);
    EXPECT_EQ(reinterpret_cast<char*>(boxed) + 16, scripting_object_unbox(boxed));

    ScriptingClassPtr nested = scripting_class_from_name(s_TestImage, "TestNS", "TestClass/Nested");
    EXPECT_EQ(nested, scripting_object_get_class(scripting_object_new(nested)));
}

TEST_F(ScriptingBackend, WrapperForClassID_IsAnInstanceOfTheClassIDTablesClass)
{
    ScriptingClassPtr wrapperClass = scripting_class_from_fullname("", "ZuvevEngine", "Object");
    s_Assemblies.tableClassID = 114;
    s_Assemblies.tableClass = wrapperClass;
    EXPECT_EQ(wrapperClass, scripting_object_get_class(Scripting::InstantiateScriptingWrapperForClassID(114)));
    EXPECT_EQ(nullptr, Scripting::InstantiateScriptingWrapperForClassID(0));
    EXPECT_EQ(nullptr, Scripting::InstantiateScriptingWrapperForClassID(900));

    SetScriptingManagerInterface(nullptr);
    EXPECT_EQ(nullptr, Scripting::InstantiateScriptingWrapperForClassID(114)) << "no manager: no class ID has a class";
    EXPECT_EQ(nullptr, scripting_class_from_fullname("", "TestNS", "TestClass")) << "no manager: the core library only";
    EXPECT_NE(nullptr, scripting_class_from_fullname("", "System", "Object"));
    SetScriptingManagerInterface(&s_Assemblies);
}

TEST_F(ScriptingBackend, Invoke_OfAThrowingMethod_ReturnsNullWithTheExceptionInTheOutSlot)
{
    ScriptingObjectPtr object = scripting_object_new(Test("TestClass"));
    ScriptingArguments noArguments;
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, scripting_method_invoke(scripting_class_get_method_from_name(Test("TestClass"), "Throws", 0), object, noArguments, &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.InvalidOperationException", ClassName(exception));
    EXPECT_EQ("thrown by script", Message(exception));

    // An inflated generic method with a value argument, boxed result.
    ScriptingArguments arguments;
    arguments.AddInt(41);
    ScriptingObjectPtr result = scripting_method_invoke(scripting_class_get_method_from_name(Test("TestClass"), "Echo", 1), object, arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(41, *static_cast<int32_t*>(scripting_object_unbox(result)));

    // Converted arguments: boxed values for value parameters, checked.
    int32_t fortyTwo = 42;
    ScriptingArguments boxedArguments;
    boxedArguments.AddObject(scripting_value_box(Vu2Rid::ClassOf<int32_t>(), &fortyTwo));
    result = vu2rid_invoke_method(scripting_class_get_method_from_name(Test("TestClass"), "Echo", 1), object, &boxedArguments, &exception, true);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(42, *static_cast<int32_t*>(scripting_object_unbox(result)));
    ScriptingArguments wrongArguments;
    wrongArguments.AddObject(object);
    EXPECT_EQ(nullptr, vu2rid_invoke_method(scripting_class_get_method_from_name(Test("TestClass"), "Echo", 1), object, &wrongArguments, &exception, true));
    EXPECT_EQ("System.ArgumentException", ClassName(exception));

    // An instance method on a null target.
    EXPECT_EQ(nullptr, scripting_method_invoke(scripting_class_get_method_from_name(Test("TestClass"), "Throws", 0), nullptr, noArguments, &exception));
    EXPECT_EQ("System.NullReferenceException", ClassName(exception));
}

TEST_F(ScriptingBackend, InternalCallRaising_ReachesTheScriptAsArgumentExceptionWithTheMessageCut)
{
    auto* object = static_cast<TestNS::TestClass*>(scripting_object_new(Test("TestClass")));
    ScriptingArguments noArguments;
    ScriptingExceptionPtr exception = nullptr;

    s_TemporaryDestroyed = false;
    ScriptingObjectPtr result = scripting_method_invoke(scripting_class_get_method_from_name(Test("TestClass"), "CatchesInternalCall", 0), object, noArguments, &exception);
    EXPECT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(1, *static_cast<int32_t*>(scripting_object_unbox(result))) << "the script caught an ArgumentException";
    EXPECT_EQ(std::string(5119, 'm'), std::string(scripting_cpp_string_for(object->m_ReadOnly).c_str()));
    EXPECT_TRUE(s_TemporaryDestroyed);

    // Not caught by the script: the invoking call stores it.
    s_TemporaryDestroyed = false;
    scripting_method_invoke(scripting_class_get_method_from_name(Test("TestClass"), "CallsInternalCallWithoutCatching", 0), object, noArguments, &exception);
    EXPECT_EQ("System.ArgumentException", ClassName(exception));
    EXPECT_EQ(5119u, Message(exception).size());
    EXPECT_TRUE(s_TemporaryDestroyed);
}

namespace
{
    // Runs a raise the way an internal call would, catching it as script code does.
    ScriptingExceptionPtr CatchRaise(const std::function<void()>& raise)
    {
        try
        {
            raise();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            return e.Get();
        }
        return nullptr;
    }
}

TEST_F(ScriptingBackend, RaiseFunctions_RaiseTheirClassesWithFormattedMessages)
{
    struct Case
    {
        std::function<void()> raise;
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {[] { Scripting::RaiseNullException("n%d", 1); }, "System.NullReferenceException", "n1"},
        {[] { Scripting::RaiseArgumentException("a%s", "x"); }, "System.ArgumentException", "ax"},
        {[] { Scripting::RaiseInvalidOperationException("i"); }, "System.InvalidOperationException", "i"},
        {[] { Scripting::RaiseSecurityException("s"); }, "System.Security.SecurityException", "s"},
        {[] { Scripting::RaiseMonoException("z%d", 2); }, "ZuvevEngine.ZuvevException", "z2"},
        {[] { Scripting::RaiseNullExceptionObject(nullptr); }, "System.NullReferenceException", ""},
        {[] { Scripting::RaiseIfNull(static_cast<void*>(nullptr)); }, "System.NullReferenceException", "(null)"},
        {[] { Scripting::RaiseIfNull(static_cast<ScriptingObjectPtr>(nullptr)); }, "System.NullReferenceException", "(null)"},
    };
    for (const Case& c : cases)
    {
        ScriptingExceptionPtr exception = CatchRaise(c.raise);
        EXPECT_EQ(c.className, ClassName(exception));
        EXPECT_EQ(c.message, Message(exception));
    }
    int value = 0;
    EXPECT_EQ(&value, Scripting::RaiseIfNull(static_cast<void*>(&value)));
}

TEST_F(ScriptingBackend, MethodSearch_HidesBaseMethods_AndHonoursTheFilters)
{
    using namespace ScriptingMethodFiltering;
    ScriptingClassPtr derived = Test("SearchDerived");
    ScriptingClassPtr base = Test("SearchBase");
    struct Case
    {
        const char* name;
        int count;
        int filter;
        ScriptingClassPtr declaring;   // null: not found
        int foundCount;
    };
    const Case cases[] = {
        {"Foo", -1, None, derived, 1},                         // derived hides base
        {"Foo", 0, None, base, 0},                             // an exact count reaches the base
        {"Run", -1, None, derived, 1},                         // first declared match wins
        {"Run", -1, MethodsWithoutParameters, derived, 0},     // skips Run(int) for Run()
        {"Jump", -1, MethodsWithoutParameters, base, 0},       // found in the base class
        {"BaseOnly", -1, DontSearchBaseTypes, nullptr, 0},     // this class only
        {"BaseOnly", -1, None, base, 0},
        {"Get", -1, None, derived, 1},                         // the inflated one, not the open definition
        {"OnlyOpen", -1, None, nullptr, 0},                    // open generics never match
        {"Stat", -1, InstanceMethods, nullptr, 0},
        {"Stat", -1, StaticMethods, base, 0},
        {"Foo", -1, StaticMethods, nullptr, 0},
        {"Missing", -1, None, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        ScriptingMethodVu2Rid m = scripting_class_get_method_from_name_filter(derived, c.name, c.count, static_cast<MethodSearchFilter>(c.filter));
        if (c.declaring == nullptr)
        {
            EXPECT_TRUE(m.IsNull()) << c.name << " filter " << c.filter;
            continue;
        }
        ASSERT_FALSE(m.IsNull()) << c.name << " filter " << c.filter;
        EXPECT_EQ(c.declaring, scripting_method_get_class(m)) << c.name << " filter " << c.filter;
        EXPECT_EQ(c.foundCount, scripting_method_get_argument_count(m)) << c.name << " filter " << c.filter;
    }
    EXPECT_EQ(scripting_class_get_method_from_name_filter(derived, "Foo", -1, None), scripting_class_get_method_from_name(derived, "Foo", -1));
}

TEST_F(ScriptingBackend, CppStringFor_NullEmptySurrogatesAndIllFormed)
{
    const char16_t pair[] = {u'a', 0xD83D, 0xDE00, u'b'};
    const char16_t lone[] = {u'a', 0xDE00, u'b'};
    const char16_t unpaired[] = {0xD83D, u'x'};
    EXPECT_EQ("", std::string(scripting_cpp_string_for(nullptr).c_str()));
    EXPECT_EQ("", std::string(scripting_cpp_string_for(scripting_string_new("")).c_str()));
    EXPECT_EQ("a\xF0\x9F\x98\x80" "b", std::string(scripting_cpp_string_for(vu2rid_string_new_utf16(pair, 4)).c_str()));
    EXPECT_EQ("", std::string(scripting_cpp_string_for(vu2rid_string_new_utf16(lone, 3)).c_str()));
    EXPECT_EQ("", std::string(scripting_cpp_string_for(vu2rid_string_new_utf16(unpaired, 2)).c_str()));
    // Each byte that starts no well-formed UTF-8 sequence becomes U+FFFD.
    EXPECT_EQ("x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD", std::string(scripting_cpp_string_for(scripting_string_new("x\xFFy\xE2\x82")).c_str()));
    EXPECT_EQ(4, vu2rid_string_length(scripting_string_new("a\xF0\x9F\x98\x80" "b")));
    EXPECT_EQ(2, vu2rid_string_length(scripting_string_new("abc", 2)));
    ICallString argument;
    EXPECT_TRUE(argument.IsNull());
    argument.SetScriptingString(scripting_string_new("h\xC3\xA9"));
    EXPECT_FALSE(argument.IsNull());
    EXPECT_EQ("h\xC3\xA9", std::string(argument.AsUTF8().c_str()));
}

TEST_F(ScriptingBackend, BorrowManagedString_PointsAtTheStringsOwnCharacters)
{
    const char16_t units[] = {u'x', 0xD83D, 0xDE00};
    ScriptingStringPtr managed = vu2rid_string_new_utf16(units, 3);
    UTF16String owned("stale");
    BorrowManagedString(owned, managed);  // an owned text is released first
    EXPECT_FALSE(owned.owns);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(vu2rid_string_chars(managed)), owned.text);
    EXPECT_EQ(3, owned.length);
    EXPECT_EQ(0xDE00, owned.text[2]);

    UTF16String copy(owned);  // a copy owns its units
    EXPECT_TRUE(copy.owns);
    EXPECT_EQ(0xD83D, copy.text[1]);

    BorrowManagedString(owned, scripting_string_new(""));
    EXPECT_EQ(0, owned.length);
    BorrowManagedString(owned, nullptr);
    EXPECT_EQ(nullptr, owned.text);
    EXPECT_EQ(0, owned.length);
}

TEST_F(ScriptingBackend, InternalCallLookup_StripsTheParameterList_AndARegistrationReplaces)
{
    static int first = 1, second = 2;
    scripting_add_internal_call("NS.C::M", &first);
    EXPECT_EQ(&first, vu2rid_resolve_icall("NS.C::M(System.Boolean)"));
    EXPECT_EQ(&first, vu2rid_resolve_icall("NS.C::M"));
    scripting_add_internal_call("NS.C::M", &second);
    EXPECT_EQ(&second, vu2rid_resolve_icall("NS.C::M(System.Boolean)"));
    scripting_add_internal_call("NS.C::M(System.Int32)", &first);
    EXPECT_EQ(&first, vu2rid_resolve_icall("NS.C::M(System.Int32)"));
    EXPECT_EQ(nullptr, vu2rid_resolve_icall("NS.C::Other()"));
    EXPECT_EQ(nullptr, vu2rid_resolve_icall("NS.C::M2"));
}

namespace
{
    struct EngineVector
    {
        float x, y, z;
    };
    void TakesString(ICallString) {}
    void TakesStringAndPosition(ICallString, EngineVector*) {}
}

TEST_F(ScriptingBackend, TypedInternalCalls_NameAnICallStringSystemString)
{
    EXPECT_TRUE(Vu2Rid::RegisterInternalCall("NS.C::Text(System.String)", &TakesString));
    // A pointer to an engine record stands for any by-reference value.
    EXPECT_TRUE(Vu2Rid::RegisterInternalCall("NS.C::Place(System.String,ZuvevEngine.Vector3&)", &TakesStringAndPosition));
    LogCapture log;
    EXPECT_FALSE(Vu2Rid::RegisterInternalCall("NS.C::Text2(System.Int32)", &TakesString));
    EXPECT_TRUE(log.Contains("its function takes (System.String)"));
}

TEST_F(ScriptingBackend, GCHandles_ThroughTheBackend_KeepAndRelease)
{
    ScriptingGCHandle handle = scripting_gchandle_new(scripting_object_new(Test("TestClass")));
    EXPECT_NE(0u, handle);
    scripting_gc_collect(0);
    EXPECT_EQ(Test("TestClass"), scripting_object_get_class(scripting_gchandle_get_target(handle)));
    scripting_gchandle_free(handle);
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(handle));
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(uint64_t(1) << 40));
    EXPECT_NE(nullptr, scripting_thread_current());
    EXPECT_EQ(scripting_domain_get(), vu2rid_domain_get());
}
