#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/CachedSerializationData.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldStreamSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializableFields.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    constexpr TransferRequestSignature kRead{kTransferKindStreamedBinaryRead, 0};
    const char kDepthMessage[] =
        "Serialization depth limit exceeded at 'Game::Node'. There may be an object composition cycle in one or more of your "
        "serialized classes.";

    // The queue as text: field commands by name (a nested block's length in
    // brackets), callback commands as Before and After.
    std::string Describe(const SerializationCommandQueue& queue)
    {
        std::string text;
        for (const SerializationCommand& command : queue)
        {
            if (!text.empty())
                text += ",";
            const SerializationCommandArguments& a = command.arguments;
            if (a.beforeSerialize || a.afterDeserialize)
                text += a.beforeSerialize ? "Before" : "After";
            else
                text += a.field.fieldName;
            if (a.nestedCommandCount != 0)
                text += "[" + std::to_string(a.nestedCommandCount) + "]";
        }
        return text;
    }

    using ScriptFieldStreams::Fields;

    // Records the context instance ID of every logged depth message.
    std::mutex s_ContextLock;
    std::vector<int> s_DepthContexts;
    void RecordDepthContext(const char* message, std::string&, std::string&, int, std::string&, int*, int, int instanceID)
    {
        if (strstr(message, "Serialization depth limit exceeded") != nullptr)
        {
            std::lock_guard<std::mutex> lock(s_ContextLock);
            s_DepthContexts.push_back(instanceID);
        }
    }

    class SerializableFieldsTest : public ScriptFieldTest
    {
    protected:
        SerializationCommandQueue BuildQueue(const char* className, TransferRequestSignature signature = kRead)
        {
            SerializationCommandQueueBuilder builder;
            BuildSerializationCommandQueueArgs args{Class(className), &GetCoreScriptingClasses(), 0, signature};
            BuildSerializationCommandQueueFor<StreamedBinaryRead<false> >(args, builder, false);
            return builder.commands;
        }
    };
}

TEST_F(SerializableFieldsTest, ShouldTransferField_FollowsTheRulesForEveryKindOfDeclaration)
{
    struct Case
    {
        const char* className;
        const char* fieldName;
        bool serialized;
    };
    const Case cases[] = {
        {"Eligibility", "m_Public", true},
        {"Eligibility", "m_Private", false},
        {"Eligibility", "m_PrivateSerialized", true},
        {"Eligibility", "s_Static", false},
        {"Eligibility", "s_Constant", false},
        {"Eligibility", "m_ReadOnly", false},
        {"Eligibility", "m_NotSerialized", false},
        {"Eligibility", "m_Dotted.Name", false},
        {"Eligibility", "m_Delegate", false},
        // A script component of its own type is a reference.
        {"Eligibility", "m_Self", true},
        {"PrivateVariables", "m_Hidden", true},
        {"Link", "m_Value", true},
        // A serializable class holding its own type would expand without end.
        {"Link", "m_Next", false},
    };
    for (const Case& c : cases)
    {
        ScriptingClassPtr klass = Class(c.className);
        ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, c.fieldName);
        ASSERT_NE(nullptr, field) << c.fieldName;
        SerializationCommandQueueBuilder builder;
        BuildSerializationCommandQueueArgs args{klass, &GetCoreScriptingClasses(), 0, kRead};
        TransferField_Info info;
        EXPECT_EQ(c.serialized, InitializeTransferFieldFromScriptingField(info, field, klass, args, builder)) << c.className << "." << c.fieldName;
        EXPECT_EQ(0x800, info.metaFlags) << c.fieldName;
    }
}

TEST_F(SerializableFieldsTest, Queue_ListsBaseFieldsFirst_WithCallbacksAroundEachClassLevel)
{
    EXPECT_EQ("Before,m_BaseValue,m_DerivedValue,m_Inner[4],Before,m_Value,m_Text,After,After", Describe(BuildQueue("Derived")));
    EXPECT_EQ("", Describe(BuildQueue("Empty")));
    // Fields without a command: a System.Object, an array of arrays, a list of lists.
    EXPECT_EQ("m_Kept", Describe(BuildQueue("Unsupported")));
}

TEST_F(SerializableFieldsTest, DepthLimit_DropsClassAndArrayFieldsAtDepth8_AndLogsOncePerCacheBuild)
{
    LogCapture log;
    MonoScriptCache* cache = Cache("Graph");
    bool depthReported = false;
    const SerializationCommandQueue* queue = FindCommandsInCache(cache, kRead, depthReported);
    ASSERT_NE(nullptr, queue);
    EXPECT_TRUE(depthReported);
    EXPECT_EQ(1u, log.Count(kDepthMessage));

    // Edge at depths 1, 3, 5, 7 and Node at 2, 4, 6, 8: each level lists its
    // int, its string, its nested object's command and block, then its array;
    // at depth 8 only the int and the string remain.
    std::function<std::string(int)> level = [&](int depth) -> std::string {
        if (depth == 8)
            return "m_Id,m_Name";
        const int nested = 2 + 4 * (7 - depth);
        return depth % 2 == 1 ? "m_Weight,m_Label,m_To[" + std::to_string(nested) + "]," + level(depth + 1) + ",m_Values"
                              : "m_Id,m_Name,m_Out[" + std::to_string(nested) + "]," + level(depth + 1) + ",m_Tags";
    };
    EXPECT_EQ("m_First[30]," + level(1), Describe(*queue));

    // A queue built outside the cache logs again.
    Fields fields{New("Graph"), Class("Graph"), nullptr};
    WriteToBytes(fields);
    EXPECT_EQ(2u, log.Count(kDepthMessage));
}

TEST_F(SerializableFieldsTest, DepthLimitInsideAnArrayOfNestedObjects_IsReportedByEveryQueueBuild)
{
    LogCapture log;
    bool depthReported = false;
    ASSERT_NE(nullptr, FindCommandsInCache(Cache("GraphList"), kRead, depthReported));
    // The flag of an array's element block is not carried back to the cache build.
    EXPECT_EQ(5u, log.Count(kDepthMessage));
}

TEST_F(SerializableFieldsTest, DepthMessage_NamesTheScriptAssetOnTheMainThreadAndNothingOnOthers)
{
    MonoScript* script = CreateMonoScriptFromScriptingType(Class("Node"));
    ASSERT_NE(nullptr, script);
    LogCapture log;
    s_DepthContexts.clear();
    RegisterLogPreprocessor(&RecordDepthContext);
    Fields fields{New("Graph"), Class("Graph"), nullptr};
    WriteToBytes(fields);
    std::thread loader([&] {
        ScriptingThreadPtr attached = scripting_thread_attach(scripting_domain_get());
        SerializationCommandQueueBuilder builder;
        BuildSerializationCommandQueueArgs args{Class("Graph"), &GetCoreScriptingClasses(), 0, kRead};
        BuildSerializationCommandQueueFor<StreamedBinaryRead<false> >(args, builder, false);
        scripting_thread_detach(attached);
    });
    loader.join();
    RegisterLogPreprocessor(&ExtractStacktrace);
    EXPECT_EQ((std::vector<int>{script->GetInstanceID(), 0}), s_DepthContexts);
    DestroySingleObject(script);
}

TEST_F(SerializableFieldsTest, FindCommandsInCache_AnswersNullForNoCacheAndForTheSwappedReader)
{
    bool depthReported = false;
    EXPECT_EQ(nullptr, FindCommandsInCache(nullptr, kRead, depthReported));
    MonoScriptCache* cache = Cache("Derived");
    ASSERT_NE(nullptr, FindCommandsInCache(cache, kRead, depthReported));
    EXPECT_EQ(nullptr, FindCommandsInCache(cache, TransferRequestSignature{kTransferKindStreamedBinaryReadSwapped, 0}, depthReported));
    // The five cached kinds, remapping with the references-only flag.
    const CachedSerializationData* data = cache->serializationData.load();
    ASSERT_EQ(5, data->entryCount);
    const int kinds[] = {1, 3, 6, 7, 5};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(kinds[i], data->entries[i].signature.kind);
        EXPECT_EQ(kinds[i] == 7 ? 1 : 0, data->entries[i].signature.referenceFieldsOnly);
    }
    // Remapping keeps only what may hold references: here the callbacks, the
    // nested object's included.
    EXPECT_EQ("Before,m_Inner[2],Before,After,After", Describe(data->entries[3].commands));
}

TEST_F(SerializableFieldsTest, EnumOverLong_GetsNoCommand_AndIsLoggedForEveryQueueBuilt)
{
    LogCapture log;
    bool depthReported = false;
    const SerializationCommandQueue* queue = FindCommandsInCache(Cache("HasLongEnum"), kRead, depthReported);
    ASSERT_NE(nullptr, queue);
    EXPECT_EQ("m_Before", Describe(*queue));
    EXPECT_EQ(5u, log.Count("Unsupported enum type 'Game.LongEnum' used for field 'm_Long' in class 'HasLongEnum'"));
}

TEST_F(SerializableFieldsTest, TwoThreadsAskingForOneClassesQueues_ReceiveTheSamePublishedRecord)
{
    MonoScriptCache* cache = Cache("AllKinds");
    const SerializationCommandQueue* found[2] = {nullptr, nullptr};
    std::atomic<int> ready{0};
    auto ask = [&](int index) {
        ScriptingThreadPtr attached = scripting_thread_attach(scripting_domain_get());
        ++ready;
        while (ready.load() < 2)
        {
        }
        bool depthReported = false;
        found[index] = FindCommandsInCache(cache, kRead, depthReported);
        scripting_thread_detach(attached);
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    first.join();
    second.join();
    ASSERT_NE(nullptr, found[0]);
    EXPECT_EQ(found[0], found[1]);
    EXPECT_EQ(cache->serializationData.load()->Get(kRead), found[0]);
}
