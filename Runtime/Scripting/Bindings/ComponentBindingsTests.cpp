#include <gtest/gtest.h>

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Component> ComponentArgument;

    class ComponentBindings : public ScriptComponentBindingsTest
    {
    protected:
        static ScriptingObjectPtr WrapperFor(void* object)
        {
            ScriptingObjectPtr wrapper = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());
            Scripting::SetCachedPtrOnScriptingWrapper(wrapper, object);
            return wrapper;
        }
    };
}

TEST_F(ComponentBindings, AComponentWithoutGameObject_RaisesNotAttached_InCompareTagAsInGetTransform)
{
    Light detached(kMemBaseObject, kCreateObjectDefault);
    ScriptingObjectPtr wrapper = WrapperFor(&detached);
    auto compareTag = Vu2Rid::InternalCall<bool (*)(ComponentArgument, ICallString)>("ZuvevEngine.Component::CompareTag(System.String)");
    auto getTransform = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ComponentArgument)>("ZuvevEngine.Component::get_transform()");
    const std::string notAttached = "ZuvevException: The component is not attached to any game object!";
    EXPECT_EQ(notAttached, Raised([&] { compareTag(wrapper, ICallString{scripting_string_new("Untagged")}); }));
    EXPECT_EQ(notAttached, Raised([&] { getTransform(wrapper); }));
}

TEST_F(ComponentBindings, GetComponentFastPath_WritesTheSlotBeforeTheAddress_NullBeforeRaising)
{
    auto fastPath = Vu2Rid::InternalCall<void (*)(ComponentArgument, ScriptingObjectPtr, void*)>(
        "ZuvevEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)");
    Zuvev::GameObject& gameObject = MakeGameObject("Holder");
    Transform& transform = gameObject.GetComponentTransform();
    ScriptingObjectPtr transformType = scripting_class_get_object(ScriptClass("ZuvevEngine", "Transform"));
    ScriptingObjectPtr sentinel = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Object>());

    ScriptingObjectPtr record[2] = {nullptr, sentinel};
    fastPath(Scripting::ScriptingWrapperFor(&transform), transformType, &record[1]);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(&transform), record[0]);
    EXPECT_EQ(sentinel, record[1]) << "only the slot before the address is written";

    record[0] = sentinel;
    ScriptingObjectPtr destroyed = WrapperFor(nullptr);
    EXPECT_EQ("NullReferenceException: ", Raised([&] { fastPath(destroyed, transformType, &record[1]); }));
    EXPECT_EQ(nullptr, record[0]);
}

TEST_F(ComponentBindings, BehaviourEnabled_AddsToTheManagersOnlyOnAnActiveGameObject)
{
    auto setEnabled = Vu2Rid::InternalCall<void (*)(ReadOnlyScriptingObjectOfType<Behaviour>, bool)>("ZuvevEngine.Behaviour::set_enabled(System.Boolean)");
    auto getEnabled = Vu2Rid::InternalCall<bool (*)(ReadOnlyScriptingObjectOfType<Behaviour>)>("ZuvevEngine.Behaviour::get_enabled()");
    auto activeAndEnabled = Vu2Rid::InternalCall<bool (*)(ReadOnlyScriptingObjectOfType<Behaviour>)>(
        "ZuvevEngine.Behaviour::get_isActiveAndEnabled()");
    Light detached(kMemBaseObject, kCreateObjectDefault);
    ScriptingObjectPtr wrapper = WrapperFor(&detached);
    setEnabled(wrapper, false);
    EXPECT_FALSE(getEnabled(wrapper));
    setEnabled(wrapper, true);
    EXPECT_TRUE(getEnabled(wrapper));
    EXPECT_FALSE(activeAndEnabled(wrapper)) << "no game object";
}
