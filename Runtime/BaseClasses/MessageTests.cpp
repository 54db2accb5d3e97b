#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
class MessageTest : public SceneFixture
{
};

TEST_F(MessageTest, IDs_AreThePositionsOfTheNamesInByteOrder)
{
    EXPECT_EQ(0, kForceRecreateCollider.messageID);
    EXPECT_EQ(59, kTransformChanged.messageID);
    EXPECT_EQ(69, kOnWillRenderObject.messageID);
    EXPECT_EQ(-1, kDestroyedComponentNotification.messageID);

    const MessageHandler& handler = GameObject::GetMessageHandler();
    ASSERT_EQ(70, handler.GetMessageCount());
    std::vector<std::string> names;
    for (const MessageIdentifier* record : MessageIdentifier::GetRegisteredMessages())
    {
        if (record->messageID >= 0)
        {
            EXPECT_STREQ(record->messageName, handler.MessageIDToName(record->messageID));
            names.push_back(record->messageName);
        }
    }
    ASSERT_EQ(70u, names.size());
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (int id = 0; id < 70; ++id)
        EXPECT_EQ(sorted[id], handler.MessageIDToName(id));
}

TEST_F(MessageTest, SortedMessages_ReportConflictsAndKeepTheFirstDefinition)
{
    static const char kType[] = "NetworkPlayer";
    static const char kSameTextOtherPointer[] = "NetworkPlayer";
    MessageIdentifier first("OnTest", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, kType);
    MessageIdentifier otherKind("OnTest", MessageIdentifier::kBoolParameter, MessageIdentifier::kMessageToScripts, kType);
    MessageIdentifier otherType("OnTest", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, kSameTextOtherPointer);
    MessageIdentifier otherOptions("OnTest", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageNone, kType);
    MessageIdentifier same("OnTest", MessageIdentifier::kIntParameter, MessageIdentifier::kMessageToScripts, kType);
    MessageIdentifier notification("OnNote", 0, MessageIdentifier::kMessageNotification);
    MessageIdentifier::RegisteredMessages records{ &first, &otherKind, &otherType, &otherOptions, &same, &notification };

    LogCapture log;
    const MessageIdentifier::SortedMessages sorted = MessageIdentifier::GetSortedMessages(records, false);
    const std::string definitions = "There are conflicting definitions of the message: OnTest. The parameter of one message has to be the same across all definitions of that message.";
    EXPECT_EQ(2u, log.Count(definitions));
    EXPECT_EQ(1u, log.Count("There are conflicting options of the message: OnTest"));
    EXPECT_EQ(3u, log.Entries().size());
    ASSERT_EQ(1u, sorted.size());
    EXPECT_EQ(MessageIdentifier::kIntParameter, sorted.at("OnTest").parameterClassID);

    log.Clear();
    const MessageIdentifier::SortedMessages notifications = MessageIdentifier::GetSortedMessages(records, true);
    ASSERT_EQ(1u, notifications.size());
    EXPECT_EQ(1u, notifications.count("OnNote"));
}

void OwnHandler(void*, int, MessageData&) {}
void BaseHandler(void*, int, MessageData&) {}
void LayerHandler(void*, int, MessageData&) {}

TEST_F(MessageTest, Forwarders_InheritTheBasesHandlersUnlessTheClassHasItsOwn)
{
    MessageForwarders forwarders(Object::kMaxClassID);
    forwarders[25].RegisterMessageCallback(kTransformChanged.messageID, &BaseHandler, MessageIdentifier::kIntParameter);
    forwarders[25].RegisterMessageCallback(kLayerChanged.messageID, &LayerHandler, 0);
    forwarders[kParticleRenderer].RegisterMessageCallback(kTransformChanged.messageID, &OwnHandler, MessageIdentifier::kIntParameter);
    BuildInheritedMessageForwarders(forwarders);

    EXPECT_EQ(&BaseHandler, forwarders[kParticleSystemRenderer].GetNativeHandler(kTransformChanged.messageID));
    EXPECT_EQ(&LayerHandler, forwarders[kParticleSystemRenderer].GetNativeHandler(kLayerChanged.messageID));
    EXPECT_EQ(&OwnHandler, forwarders[kParticleRenderer].GetNativeHandler(kTransformChanged.messageID));
    EXPECT_EQ(&LayerHandler, forwarders[kParticleRenderer].GetNativeHandler(kLayerChanged.messageID));
    EXPECT_EQ(nullptr, forwarders[kParticleSystem].GetNativeHandler(kTransformChanged.messageID));

    // Through the global tables: the derived renderer without handlers receives the base's messages.
    GameObject& go = NewGameObject("Go");
    Add(go, kParticleSystemRenderer);
    Events().clear();
    go.SetLayer(3);
    EXPECT_EQ((std::vector<std::string>{ "Go.ParticleSystemRenderer:OnLayersChanged" }), Events());
}

TEST_F(MessageTest, WrongParameterKind_IsReportedAtStartUpAndNeverDelivered)
{
    const std::vector<std::string>& errors = StartupErrors();
    const std::string expected = "The message: OnTransformChanged in the class with classID: 102 uses a parameter type that is "
                                 "different from the message's parameter type: 100001 != 100000.";
    EXPECT_EQ(1, std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(expected) != std::string::npos; }));
    EXPECT_FALSE(GameObject::GetMessageHandler().HasMessageCallback(kTextMesh, kTransformChanged.messageID));
    EXPECT_TRUE(GameObject::GetMessageHandler().HasMessageCallback(kParticleRenderer, kTransformChanged.messageID));

    GameObject& go = NewGameObject("Go");
    Add(go, kTextMesh);
    Add(go, kParticleRenderer);
    Events().clear();
    go.GetComponentTransform().SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));
    EXPECT_EQ((std::vector<std::string>{ "Go.ParticleRenderer:OnTransformChanged(1)" }), Events());
}

TEST_F(MessageTest, SetMessageEnabled_StopsBothSendPaths_ButKeepsWhatTheClassRegistered)
{
    MessageHandler& handler = GameObject::GetMessageHandler();
    GameObject& go = NewGameObject("Go");
    Component& trail = Add(go, kParticleRenderer);
    handler.SetMessageEnabled(kParticleRenderer, kTransformChanged.messageID, false);
    EXPECT_FALSE(handler.HasMessageCallback(kParticleRenderer, kTransformChanged.messageID));
    EXPECT_TRUE(handler.IsMessageRegistered(kParticleRenderer, kTransformChanged.messageID));
    Events().clear();
    go.GetComponentTransform().SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));
    MessageData data = MessageData::Int(1);
    Zuvev::SendMessageDirect(trail, kTransformChanged, data);
    // A component added meanwhile recomputes the game object's supported messages.
    GameObject& late = NewGameObject("Late");
    Add(late, kParticleRenderer);
    EXPECT_TRUE(EventsWith("OnTransformChanged").empty());

    handler.SetMessageEnabled(kParticleRenderer, kTransformChanged.messageID, true);
    Events().clear();
    late.GetComponentTransform().SetLocalPosition(Vector3f(2.0F, 0.0F, 0.0F));
    Zuvev::SendMessageDirect(trail, kTransformChanged, data);
    EXPECT_EQ((std::vector<std::string>{ "Late.ParticleRenderer:OnTransformChanged(1)", "Go.ParticleRenderer:OnTransformChanged(1)" }),
              EventsWith("OnTransformChanged"));
    handler.SetMessageEnabled(kTextMesh, kTransformChanged.messageID, true);
    EXPECT_FALSE(handler.HasMessageCallback(kTextMesh, kTransformChanged.messageID)) << "a refused registration stays refused";
}

TEST_F(MessageTest, ScriptComponents_ReceiveOnlyScriptVisibleMessages)
{
    const MessageHandler& handler = GameObject::GetMessageHandler();
    EXPECT_TRUE(handler.HasMessageCallback(kMonoBehaviour, kEnterTrigger.messageID));       // option 1
    EXPECT_TRUE(handler.HasMessageCallback(kMonoBehaviour, kOnWillRenderObject.messageID)); // option 5
    EXPECT_FALSE(handler.HasMessageCallback(kMonoBehaviour, kLayerChanged.messageID));      // option 0

    GameObject& go = NewGameObject("Go");
    Add(go, kMonoBehaviour);
    Events().clear();
    go.SetLayer(2);
    MessageData data;
    go.SendMessageAny(kEnterTrigger, data);
    EXPECT_EQ((std::vector<std::string>{ "Go.MonoBehaviour:OnTriggerEnter" }), Events());
    EXPECT_TRUE(go.WillHandleMessage(kEnterTrigger));
    EXPECT_FALSE(go.WillHandleMessage(kLayerChanged));
}

TEST_F(MessageTest, SendMessageAny_ReachesAComponentAddedByAHandler)
{
    GameObject& go = NewGameObject("Go");
    Add(go, kParticleSystem);
    AddListenerOnLayerChange() = true;
    Events().clear();
    go.SetLayer(4);
    EXPECT_EQ((std::vector<std::string>{ "Go.ParticleSystem:OnLayersChanged", "Go.AudioListener:OnLayersChanged" }),
              EventsWith("OnLayersChanged"));
    EXPECT_EQ(3, go.GetComponentCount());
}

TEST_F(MessageTest, SendMessageAny_SkipsLoadedClassIDsOutsideTheTable)
{
    GameObject& go = NewGameObject("Go");
    Component& filter = Add(go, kParticleSystem);
    // A damaged file's pairs: a cached class ID must not index the tables. Unchecked,
    // 435 (321 classes + 114) would alias the bit of the script class for the next
    // message and call a forwarder past the end of the table.
    ASSERT_EQ(321, GameObject::GetMessageHandler().GetClassCount());
    go.GetComponentContainerInternal()[1].first = 435;
    go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(-7, ImmediatePtr<Component>(&filter)));
    Events().clear();
    MessageData data;
    go.SendMessageAny(kLayerChanged, data);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(go.WillHandleMessage(kLayerChanged));
    go.GetComponentContainerInternal().pop_back();
    go.GetComponentContainerInternal()[1].first = kParticleSystem;
}

TEST_F(MessageTest, SendMessageToEveryone_SkipsInactiveGameObjects)
{
    GameObject& active = NewGameObject("Active");
    GameObject& inactive = NewGameObject("Inactive");
    Add(active, kMonoBehaviour);
    Add(inactive, kMonoBehaviour);
    inactive.SetSelfActive(false);
    Events().clear();
    SendMessageToEveryone(kPlayerQuit, MessageData());
    EXPECT_EQ((std::vector<std::string>{ "Active.MonoBehaviour:OnApplicationQuit" }), Events());
}
} // namespace
