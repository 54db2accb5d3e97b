#include "Runtime/Scripting/ScriptingMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ScriptingMessageTest : public ScriptUtilityTest
    {
    };

    using Trace = std::vector<std::string>;
}

TEST_F(ScriptingMessageTest, ASend_CallsEveryReceiverInOrder_AndTheClassWithoutTheMethodIsSkipped)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    Add(target, "", "Mute");   // first, so a memo keyed by name alone would hand its miss to the others
    Add(target, "Game", "Receiver");
    Add(target, "Game", "DerivedReceiver");
    for (int send = 0; send < 2; ++send)
    {
        ScriptTrace().clear();
        EXPECT_TRUE(Scripting::SendScriptingMessage(target, "Ping", nullptr)) << send;
        EXPECT_EQ((Trace{"A.Receiver.Ping", "A.Receiver.Ping"}), ScriptTrace()) << send;
    }
}

TEST_F(ScriptingMessageTest, AReceiverThatDestroysTheGameObject_EndsTheSend_WhichAnswersTrue)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    Add(target, "Game", "Receiver");
    Add(target, "", "Destroyer");
    Add(target, "Game", "Receiver");
    const int id = target.GetInstanceID();
    EXPECT_TRUE(Scripting::SendScriptingMessage(target, "Ping", nullptr));
    EXPECT_EQ((Trace{"A.Receiver.Ping", "A.Destroyer.Ping"}), ScriptTrace());
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
}

TEST_F(ScriptingMessageTest, NoReceiverOrAnInactiveGameObject_AnswersFalse_SilentlyWhateverTheOptions)
{
    Zuvev::GameObject& mute = MakeGameObject("Mute");
    Add(mute, "", "Mute");
    Zuvev::GameObject& inactive = MakeGameObject("Inactive");
    Add(inactive, "Game", "Receiver");
    inactive.SetSelfActive(false);
    LogCapture log;
    for (int options : {0, 1, 7})
    {
        EXPECT_FALSE(Scripting::SendScriptingMessage(mute, std::string("Ping"), nullptr, options)) << options;
        EXPECT_FALSE(Scripting::SendScriptingMessage(mute, std::string("Missing"), nullptr, options)) << options;
        EXPECT_FALSE(Scripting::SendScriptingMessage(inactive, std::string("Ping"), nullptr, options)) << options;
    }
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_EQ("", log.Text());
}

TEST_F(ScriptingMessageTest, ABroadcastSkipsAnInactiveChildsSubtree_AndUpwardsReachesTheRoot)
{
    Zuvev::GameObject& root = MakeGameObject("Root");
    Zuvev::GameObject& off = MakeChild("Off", root, false);
    Zuvev::GameObject& underOff = MakeChild("UnderOff", off);
    Zuvev::GameObject& on = MakeChild("On", root);
    Zuvev::GameObject& leaf = MakeChild("Leaf", on);
    for (Zuvev::GameObject* gameObject : {&root, &off, &underOff, &on, &leaf})
        Add(*gameObject, "Game", "Receiver");

    EXPECT_TRUE(Scripting::BroadcastScriptingMessage(root, "Ping", nullptr));
    EXPECT_EQ((Trace{"Root.Receiver.Ping", "On.Receiver.Ping", "Leaf.Receiver.Ping"}), ScriptTrace());

    ScriptTrace().clear();
    EXPECT_TRUE(Scripting::SendScriptingMessageUpwards(leaf, "Ping", nullptr));
    EXPECT_EQ((Trace{"Leaf.Receiver.Ping", "On.Receiver.Ping", "Root.Receiver.Ping"}), ScriptTrace());

    ScriptTrace().clear();
    EXPECT_FALSE(Scripting::BroadcastScriptingMessage(off, "Ping", nullptr)) << "nothing below an inactive object takes it";
    EXPECT_FALSE(Scripting::SendScriptingMessageUpwards(underOff, "Missing", nullptr));
    EXPECT_TRUE(ScriptTrace().empty());
}

TEST_F(ScriptingMessageTest, NamesMadeAtRunTime_LeaveTheClasssMemoWithinItsBound_AndTheFoundMethodRemembered)
{
    Zuvev::GameObject& target = MakeGameObject("A");
    MonoBehaviour& receiver = Add(target, "Game", "Receiver");
    const MessageMethodMemo& memo = receiver.GetScriptCache()->messageMethods;
    EXPECT_TRUE(Scripting::SendScriptingMessage(target, "Ping", nullptr));
    for (int i = 0; i < 100000; ++i)
        EXPECT_FALSE(Scripting::SendScriptingMessage(target, "Missing" + std::to_string(i), nullptr, 0)) << i;
    EXPECT_LE(memo.GetEntryCount(), (uint32_t)MessageMethodMemo::kCapacity);
    EXPECT_EQ(1u + MessageMethodMemo::kMaxMisses, memo.GetEntryCount()) << "the found method and the first misses";

    // Past the bound every answer is still right.
    ScriptTrace().clear();
    EXPECT_TRUE(Scripting::SendScriptingMessage(target, "Ping", nullptr));
    EXPECT_FALSE(Scripting::SendScriptingMessage(target, "Missing0", nullptr));
    EXPECT_FALSE(Scripting::SendScriptingMessage(target, "Missing99999", nullptr));
    EXPECT_EQ((Trace{"A.Receiver.Ping"}), ScriptTrace());
}

TEST_F(ScriptingMessageTest, TwoAttachedThreadsSendingToOneGameObject_ShareTheMemoSafely)
{
    // Under ThreadSanitizer this pins the memo's hand-over between threads.
    Zuvev::GameObject& target = MakeGameObject("A");
    Add(target, "Game", "Counter");
    Add(target, "Game", "Counter");
    Add(target, "", "Mute");
    UtilityTest::Counter::s_Pings.store(0);
    const int kSends = 300;
    std::atomic<int> wrong{0};
    auto send = [&](int thread) {
        Vu2RidThread* attached = vu2rid_thread_attach(vu2rid_domain_get());
        for (int i = 0; i < kSends; ++i)
        {
            if (!Scripting::SendScriptingMessage(target, "Ping", nullptr))
                wrong.fetch_add(1);
            if (Scripting::SendScriptingMessage(target, "Missing" + std::to_string(thread * kSends + i % 40), nullptr, 0))
                wrong.fetch_add(1);
        }
        vu2rid_thread_detach(attached);
    };
    std::thread first(send, 0);
    std::thread second(send, 1);
    first.join();
    second.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(2 * 2 * kSends, UtilityTest::Counter::s_Pings.load());
}
