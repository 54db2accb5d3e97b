#include <gtest/gtest.h>

#include <functional>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Zuvev::GameObject> GameObjectArgument;

    class GameObjectBindings : public ScriptComponentBindingsTest
    {
    protected:
        void SetUp() override
        {
            ScriptComponentBindingsTest::SetUp();
            TagManager* tags = MakeManager<TagManager>(ManagerContext::kTagManager);
            tags->RegisterDefaultTagsAndLayerMasks();
            tags->RegisterTag(TagManager::kFirstUserTag, "Enemy");
        }
    };
}

TEST_F(GameObjectBindings, Tags_RoundTrip_AndATagWithoutNameRaisesUndefined)
{
    auto getTag = Vu2Rid::InternalCall<ScriptingStringPtr (*)(GameObjectArgument)>("ZuvevEngine.GameObject::get_tag()");
    auto setTag = Vu2Rid::InternalCall<void (*)(GameObjectArgument, ICallString)>("ZuvevEngine.GameObject::set_tag(System.String)");
    Zuvev::GameObject& gameObject = MakeGameObject("Tagged");
    ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(&gameObject);
    setTag(wrapper, ICallString{scripting_string_new("Enemy")});
    EXPECT_EQ(TagManager::kFirstUserTag, gameObject.GetTag());
    EXPECT_STREQ("Enemy", scripting_cpp_string_for(getTag(wrapper)).c_str());
    EXPECT_EQ("ZuvevException: Tag: Nope is not defined.", Raised([&] { setTag(wrapper, ICallString{scripting_string_new("Nope")}); }));

    gameObject.SetTag(TagManager::kFirstUserTag + 1);
    EXPECT_EQ("ZuvevException: GameObject has undefined tag!", Raised([&] { getTag(wrapper); }));
}

TEST_F(GameObjectBindings, CreateGameObject_ConnectsTheScriptObjectBeingConstructed)
{
    auto create = Vu2Rid::InternalCall<void (*)(ScriptingObjectOfType<Zuvev::GameObject>, ICallString)>(
        "ZuvevEngine.GameObject::Internal_CreateGameObject(ZuvevEngine.GameObject,System.String)");
    ScriptingObjectPtr constructed = scripting_object_new(scripting_class_from_fullname("", "ZuvevEngine", "GameObject"));
    create(constructed, ICallString{scripting_string_new("Made")});
    auto* gameObject = static_cast<Zuvev::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(constructed));
    ASSERT_NE(nullptr, gameObject);
    EXPECT_EQ(constructed, Scripting::ScriptingWrapperFor(gameObject));
    EXPECT_STREQ("Made", gameObject->GetName());
    DestroyObjectHighLevel(gameObject, true);
}

TEST_F(GameObjectBindings, TagTexts_OfEveryCallThatNamesATag_ScriptTextKeptLiterally)
{
    auto setTag = Vu2Rid::InternalCall<void (*)(GameObjectArgument, ICallString)>("ZuvevEngine.GameObject::set_tag(System.String)");
    auto compareTag = Vu2Rid::InternalCall<bool (*)(ReadOnlyScriptingObjectOfType<Zuvev::Component>, ICallString)>(
        "ZuvevEngine.Component::CompareTag(System.String)");
    auto findWithTag = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ICallString)>("ZuvevEngine.GameObject::FindGameObjectWithTag(System.String)");
    Zuvev::GameObject& gameObject = MakeGameObject("Tagged");
    const ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(&gameObject);
    const ScriptingObjectPtr transform = Scripting::ScriptingWrapperFor(&gameObject.GetComponentTransform());
    const std::function<void(ICallString)> calls[] = {
        [&](ICallString tag) { setTag(wrapper, tag); },
        [&](ICallString tag) { compareTag(transform, tag); },
        [&](ICallString tag) { findWithTag(tag); },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
    {
        EXPECT_EQ("NullReferenceException: Tag: tag name is null.", Raised([&] { calls[i](ICallString{}); })) << i;
        EXPECT_EQ("ZuvevException: Tag: Nope is not defined.", Raised([&] { calls[i](ICallString{scripting_string_new("Nope")}); })) << i;
        EXPECT_EQ("ZuvevException: Tag: %s%n is not defined.", Raised([&] { calls[i](ICallString{scripting_string_new("%s%n")}); })) << i;
        EXPECT_EQ("", Raised([&] { calls[i](ICallString{scripting_string_new("Enemy")}); })) << i;
    }
    EXPECT_TRUE(compareTag(transform, ICallString{scripting_string_new("Enemy")}));
    EXPECT_EQ(wrapper, findWithTag(ICallString{scripting_string_new("Enemy")}));
}
