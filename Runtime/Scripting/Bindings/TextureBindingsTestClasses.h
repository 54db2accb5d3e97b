#pragma once
// A fixture for the tests of the texture, sprite, rect transform, GUI layer,
// RectOffset and culling-group bindings, over the engine assembly's classes
// of those: the engine classes' stand-ins registered, and engine objects
// made from code that the fixture destroys when the test ends.
//
// Main thread.

#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

class TextureSpriteBindingsTest : public ScriptComponentBindingsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An engine object made from code, destroyed when the test ends.
    template<class T>
    T& Make()
    {
        T* object = CreateObjectFromCode<T>();
        Keep(object);
        return *object;
    }
    // Destroys the object when the test ends (if it still exists).
    void Keep(Object* object)
    {
        if (object != nullptr)
            m_Kept.push_back(object->GetInstanceID());
    }
    // The engine object behind a wrapper, kept for destruction.
    template<class T>
    T* KeepWrapped(ScriptingObjectPtr wrapper)
    {
        T* object = wrapper != nullptr ? static_cast<T*>(Scripting::GetCachedPtrFromScriptingWrapper(wrapper)) : nullptr;
        Keep(object);
        return object;
    }
    static ScriptingObjectPtr Wrap(Object& object) { return Scripting::ScriptingWrapperFor(&object); }
    // A script object of the engine class, without its constructor run.
    static ScriptingObjectPtr NewScriptObject(const char* nameSpace, const char* name)
    {
        return scripting_object_new(ScriptClass(nameSpace, name));
    }

private:
    std::vector<int> m_Kept;
};
