#include "PlatformDependent/CommonWebPlugin/WebScripting.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace WebScriptingTest
{
    const char* const kAssembly = "Assembly-WebScriptingTest.dll";

    std::string Text(System::String* string)
    {
        const ZuvevStr utf8 = scripting_cpp_string_for(reinterpret_cast<ScriptingStringPtr>(string));
        return std::string(utf8.data(), utf8.size());
    }

    std::thread::id& MainThread()
    {
        static std::thread::id id;
        return id;
    }

    // Records "<object>.Receive(<text>)", and whether it ran on the test's thread.
    class Listener : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Listener, ZuvevEngine::MonoBehaviour)
    public:
        void Receive(System::String* text)
        {
            TraceCall(this, ("Receive(" + (text == nullptr ? std::string("null") : "'" + Text(text) + "'") + ")").c_str());
            if (std::this_thread::get_id() != MainThread())
                TraceCall(this, "off the main thread");
        }
    };

    // Sends "Again" to itself from its handler.
    class Echo : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Echo, ZuvevEngine::MonoBehaviour)
    public:
        void Receive(System::String* text)
        {
            TraceCall(this, ("Receive(" + Text(text) + ")").c_str());
            if (Text(text) != "Again")
                ZuvevSendMessage(OwnerNameOf(this).c_str(), "Receive", "Again");
        }
    };

    // The classes derive from the engine assembly's, so they are queued after
    // it: from the fixture, never from a static initialiser (which may run
    // before the assembly's own).
    void Queue()
    {
        static const bool s_Queued = [] {
            Vu2Rid::QueueImageRegistration([] {
                Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
                Vu2Rid::RegisterClass<Listener>(image, "", "Listener");
                Vu2Rid::RegisterClass<Echo>(image, "", "Echo");
            });
            return true;
        }();
        (void)s_Queued;
    }
}

VU2RID_DESCRIBE(WebScriptingTest::Listener) { VU2RID_METHOD(Receive); }
VU2RID_DESCRIBE(WebScriptingTest::Echo) { VU2RID_METHOD(Receive); }

namespace
{
    using Trace = std::vector<std::string>;

    class WebScriptingTests : public ScriptComponentTest
    {
    protected:
        WebScriptingTests() : ScriptComponentTest({WebScriptingTest::kAssembly}) {}

        void SetUp() override
        {
            WebScriptingTest::Queue();
            ScriptComponentTest::SetUp();
            WebScriptingTest::MainThread() = std::this_thread::get_id();
            WebScripting::Get().ProcessSendMessages();
            ScriptTrace().clear();
        }

        MonoBehaviour& Add(Zuvev::GameObject& gameObject, const char* name) { return AddScript(gameObject, ScriptClass("", name)); }

        // What the conversion gives, as text: null, 'string', int:N, float:F or [a, b].
        static std::string Describe(ScriptingObjectPtr object)
        {
            if (object == nullptr)
                return "null";
            const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
            ScriptingClassPtr klass = scripting_object_get_class(object);
            if (ScriptingStringPtr string = scripting_object_as_string(object))
                return "'" + std::string(scripting_cpp_string_for(string).c_str()) + "'";
            if (klass == common.int32)
                return "int:" + std::to_string(*static_cast<int*>(scripting_object_unbox(object)));
            if (klass == common.floatSingle)
                return "float:" + std::to_string(*static_cast<float*>(scripting_object_unbox(object)));
            ScriptingArrayPtr array = scripting_cast_object_to_array(object);
            if (array == nullptr)
                return "?";
            std::string text = "[";
            for (uint32_t i = 0; i < scripting_array_length(array); ++i)
                text += (i ? ", " : "") + Describe(*static_cast<ScriptingObjectPtr*>(scripting_array_element_ptr(array, i, sizeof(ScriptingObjectPtr))));
            return text + "]";
        }
    };
}

TEST_F(WebScriptingTests, SendsFromEightThreads_AreEachDeliveredOnce_InPerThreadOrder_OnTheMainThread)
{
    const int kThreads = 8;
    const int kSends = 1000;
    Zuvev::GameObject& target = MakeGameObject("Target");
    Add(target, "Listener");
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < kSends; ++i)
                ZuvevSendMessage("Target", "Receive", (std::to_string(t) + ":" + std::to_string(i)).c_str());
        });
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(size_t(kThreads * kSends), WebScripting::Get().GetQueuedCount());
    EXPECT_TRUE(ScriptTrace().empty()) << "nothing is delivered inside the send";

    WebScripting::Get().ProcessSendMessages();
    ASSERT_EQ(size_t(kThreads * kSends), ScriptTrace().size());
    std::vector<int> next(kThreads, 0);
    for (const std::string& entry : ScriptTrace())
    {
        int thread = -1;
        int index = -1;
        ASSERT_EQ(2, std::sscanf(entry.c_str(), "Target.Receive('%d:%d')", &thread, &index)) << entry;
        ASSERT_EQ(next[thread], index) << "thread " << thread;
        ++next[thread];
    }
    EXPECT_EQ(0u, WebScripting::Get().GetQueuedCount());
}

TEST_F(WebScriptingTests, PathsReachChildrenOfActiveRoots_AndMissingTargetsOrReceiversAreReportedAndDropped)
{
    Zuvev::GameObject& root = MakeGameObject("Root");
    Zuvev::GameObject& child = MakeGameObject("Child");
    child.GetComponentTransform().SetParent(&root.GetComponentTransform());
    Add(child, "Listener");
    Zuvev::GameObject& asleep = MakeGameObject("Asleep");
    Add(asleep, "Listener");
    asleep.SetSelfActive(false);
    Zuvev::GameObject& mute = MakeGameObject("Mute");
    Add(mute, "Listener");

    LogCapture log;
    ZuvevSendMessage("Root/Child", "Receive", "first");
    ZuvevSendMessage("Root/Child", "Receive", "second");
    ZuvevSendMessage("Asleep", "Receive", "x");
    ZuvevSendMessage("Nowhere", "Receive", "x");
    ZuvevSendMessage("Mute", "Missing", "x");
    ZuvevSendMessage("Root/Child", "Receive", "");
    WebScripting::Get().ProcessSendMessages();

    EXPECT_EQ((Trace{"Child.Receive('first')", "Child.Receive('second')", "Child.Receive('')"}), ScriptTrace());
    EXPECT_EQ("SendMessage: object Asleep not found!\n"
              "SendMessage: object Nowhere not found!\n"
              "SendMessage: object Mute does not have receiver for function Missing!\n",
              log.Text());

    // Dropped, not retried.
    ScriptTrace().clear();
    log.Clear();
    WebScripting::Get().ProcessSendMessages();
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_EQ("", log.Text());
}

TEST_F(WebScriptingTests, AHandlerThatSendsToItself_FinishesItsFrame_AndItsMessageArrivesInTheNextFrame)
{
    Zuvev::GameObject& echo = MakeGameObject("Echo");
    Add(echo, "Echo");
    ZuvevSendMessage("Echo", "Receive", "Hello");
    WebScripting::Get().ProcessSendMessages();
    EXPECT_EQ((Trace{"Echo.Receive(Hello)"}), ScriptTrace());
    EXPECT_EQ(1u, WebScripting::Get().GetQueuedCount());
    WebScripting::Get().ProcessSendMessages();
    EXPECT_EQ((Trace{"Echo.Receive(Hello)", "Echo.Receive(Again)"}), ScriptTrace());
    EXPECT_EQ(0u, WebScripting::Get().GetQueuedCount());
}

TEST_F(WebScriptingTests, ValuesConvertByType_AndNestingDeeperThanTenLevelsGivesNull)
{
    VariantValue number;
    number.type = VariantValue::kInt;
    number.intValue = 42;
    VariantValue real;
    real.type = VariantValue::kFloat;
    real.floatValue = 1.5f;
    VariantValue list;
    list.type = VariantValue::kArray;
    list.arrayValue = {number, VariantValue::String("a"), VariantValue::String(""), VariantValue(), real};

    struct Case
    {
        const char* name;
        VariantValue value;
        std::string expected;
    };
    const Case cases[] = {
        {"none", VariantValue(), "null"},
        {"int", number, "int:42"},
        {"float", real, "float:1.500000"},
        {"string", VariantValue::String("text"), "'text'"},
        {"empty string", VariantValue::String(nullptr), "''"},
        {"array", list, "[int:42, 'a', '', null, float:1.500000]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Describe(VariantToScriptingObject(c.value))) << c.name;

    // Ten levels (the outermost counts as one) keep the innermost value; eleven lose it.
    VariantValue nested = number;
    for (int level = 1; level < 10; ++level)
    {
        VariantValue outer;
        outer.type = VariantValue::kArray;
        outer.arrayValue = {nested};
        nested = outer;
    }
    EXPECT_EQ("[[[[[[[[[int:42]]]]]]]]]", Describe(VariantToScriptingObject(nested)));
    VariantValue deeper;
    deeper.type = VariantValue::kArray;
    deeper.arrayValue = {nested};
    EXPECT_EQ("[[[[[[[[[[null]]]]]]]]]]", Describe(VariantToScriptingObject(deeper)));
}

TEST(SimpleString, CopiesItsCharacters_AndAnEmptyStringHoldsNoStorage)
{
    char text[] = "abc";
    SimpleString copy(text);
    text[0] = 'x';
    SimpleString second = copy;
    EXPECT_STREQ("abc", copy.c_str());
    EXPECT_STREQ("abc", second.c_str());
    EXPECT_EQ(3u, second.length());
    EXPECT_NE(copy.c_str(), second.c_str());
    const std::string longText(100, 'x');
    SimpleString longCopy(longText.c_str());
    SimpleString moved = std::move(longCopy);
    EXPECT_EQ(longText, moved.c_str());
    EXPECT_STREQ("", longCopy.c_str());
    for (const char* empty : {static_cast<const char*>(nullptr), ""})
    {
        SimpleString none(empty);
        EXPECT_FALSE(none.HasStorage());
        EXPECT_STREQ("", none.c_str());
    }
}
