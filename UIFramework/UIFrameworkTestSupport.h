#pragma once
// For the UI framework's tests: script components of the UI image and of
// the test image (UIFrameworkTestClasses.h) on game objects made through
// the fixture, with their script objects at hand; every internal call
// registered.

#include <string>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkTestClasses.h"

namespace UIFrameworkTest
{
    class UIFrameworkTest : public ScriptComponentBindingsTest
    {
    protected:
        UIFrameworkTest() : ScriptComponentBindingsTest({ZuvevEngine::UI::kAssemblyName, kAssemblyName}) {}

        void SetUp() override
        {
            RegisterImagesOnce();
            ScriptComponentBindingsTest::SetUp();
        }

        // A script component of the class (a test class, else one of the
        // event system's), as its script object.
        template<class T>
        T* Add(Zuvev::GameObject& gameObject, const char* name)
        {
            ScriptingClassPtr klass = ScriptClass(kNamespace, name);
            if (klass == nullptr)
                klass = ScriptClass(ZuvevEngine::UI::kEventSystemsNamespace, name);
            return reinterpret_cast<T*>(AddScript(gameObject, klass).GetInstance());
        }

        // A game object made child of parent.
        Zuvev::GameObject& MakeChild(const char* name, Zuvev::GameObject& parent)
        {
            Zuvev::GameObject& child = MakeGameObject(name);
            child.GetComponentTransform().SetParent(&parent.GetComponentTransform());
            return child;
        }

        static ZuvevEngine::GameObject* Script(Zuvev::GameObject& gameObject)
        {
            return reinterpret_cast<ZuvevEngine::GameObject*>(Scripting::ScriptingWrapperFor(&gameObject));
        }

        static std::vector<std::string> TakeTrace()
        {
            std::vector<std::string> trace = ScriptTrace();
            ScriptTrace().clear();
            return trace;
        }
    };
}
