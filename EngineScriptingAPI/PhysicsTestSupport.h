#pragma once
// For the tests of the physics, audio, animation and particle wrappers: the
// engine's class table built from the engine assembly, the component
// stand-ins on their rows, the stand-in call sets emptied, and engine game
// objects made with components by class name, destroyed after the test.

#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace EngineScriptingAPITest
{
    class ComponentWrappers : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            ScriptObjects::SetUp();
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            m_Made.clear();
            ScriptObjects::TearDown();
        }

        // An active game object with a transform and the named components (null-ended).
        template<class... Names>
        Zuvev::GameObject& Make(const char* name, Names... classNames)
        {
            Zuvev::GameObject& made = CreateGameObject(name, "Transform", classNames..., nullptr);
            m_Made.push_back(made.GetInstanceID());
            return made;
        }

        // The script wrapper of an engine object, as script code receives it.
        template<class Wrapper>
        static Wrapper* ScriptFor(Object* object)
        {
            return reinterpret_cast<Wrapper*>(Scripting::ScriptingWrapperFor(object));
        }

    private:
        std::vector<int> m_Made;
    };
}
