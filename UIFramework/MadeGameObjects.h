#pragma once
// For the UI framework's test fixtures: game objects made through the engine
// assembly, the roots destroyed when the test ends (DestroyMade).

#include <gtest/gtest.h>

#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"

namespace UIFrameworkTest
{
    class MadeGameObjects
    {
    protected:
        // A new root game object (destroyed after the test), or a child of parent.
        ZuvevEngine::GameObject* Make(const char* name, ZuvevEngine::GameObject* parent = nullptr)
        {
            ZuvevEngine::GameObject* made = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(name));
            if (parent != nullptr)
                made->get_transform()->SetParent(parent->get_transform(), false);
            else
                m_Made.push_back(made->GetInstanceID());
            return made;
        }
        template<class T>
        T* MakeWith(const char* name, ZuvevEngine::GameObject* parent = nullptr)
        {
            T* component = Make(name, parent)->AddComponent<T>();
            EXPECT_NE(nullptr, component) << name;
            return component;
        }
        void DestroyMade()
        {
            for (int id : m_Made)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            m_Made.clear();
        }

        std::vector<int> m_Made;
    };
}
