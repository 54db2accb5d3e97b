// The engine's component rules over the engine assembly's walks: the core
// class table finds AttributeHelperEngine, and adding a script component
// from script code follows its answers.

#include "EngineScriptingAPI/Attributes/AttributeHelperEngine.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/LogCapture.h"

using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::U8;
using ScriptGameObject = ZuvevEngine::GameObject;

namespace ComponentRules
{
#define COMPONENT_RULES_CLASS(Name, Base) \
    class Name : public Base              \
    {                                     \
        VU2RID_CLASS(Name, Base)          \
    };
    COMPONENT_RULES_CLASS(Helper, ZuvevEngine::MonoBehaviour)
    COMPONENT_RULES_CLASS(Orphan, ZuvevEngine::MonoBehaviour)
    COMPONENT_RULES_CLASS(Panel, ZuvevEngine::MonoBehaviour)
    COMPONENT_RULES_CLASS(Controller, ZuvevEngine::MonoBehaviour)
    COMPONENT_RULES_CLASS(CarController, Controller)
    COMPONENT_RULES_CLASS(TruckController, Controller)
#undef COMPONENT_RULES_CLASS
}

using namespace ComponentRules;

VU2RID_DESCRIBE(ComponentRules::Helper) {}
VU2RID_DESCRIBE(ComponentRules::Orphan) {}
// An engine class, a script class with a script and one without.
VU2RID_DESCRIBE(ComponentRules::Panel)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>, Vu2Rid::TypeArg<Helper>,
                                               Vu2Rid::TypeArg<Orphan>);
}
VU2RID_DESCRIBE(ComponentRules::Controller) { c.Attribute<ZuvevEngine::DisallowMultipleComponent>(); }
VU2RID_DESCRIBE(ComponentRules::CarController) {}
VU2RID_DESCRIBE(ComponentRules::TruckController) {}

namespace
{
    constexpr const char kRulesAssembly[] = "Assembly-ComponentRules.dll";

    void RegisterComponentRules()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kRulesAssembly);
        const char* ns = "ComponentRules";
        Vu2Rid::RegisterClass<Helper>(image, ns, "Helper");
        Vu2Rid::RegisterClass<Orphan>(image, ns, "Orphan");
        Vu2Rid::RegisterClass<Panel>(image, ns, "Panel");
        Vu2Rid::RegisterClass<Controller>(image, ns, "Controller");
        Vu2Rid::RegisterClass<CarController>(image, ns, "CarController");
        Vu2Rid::RegisterClass<TruckController>(image, ns, "TruckController");
    }

    template<class T>
    System::Type* ComponentRulesTypeOf()
    {
        return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>());
    }

    // Script code over the engine with this file's assembly open beside the
    // engine's, so that the engine finds the scripts of these classes.
    class ComponentRulesTest : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, whose classes these derive from.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterComponentRules), true);
            (void)s_Queued;
            OverTheEngine::SetUp();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, kRulesAssembly});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        void TearDown() override
        {
            for (ScriptGameObject* made : m_Made)
                ZuvevEngine::Object::DestroyImmediate(made);
            for (ScriptingClassPtr klass : m_Scripted)
                if (MonoScript* script = MonoScriptManager::FindRuntimeScript(klass))
                    DestroySingleObject(script);
            OverTheEngine::TearDown();
        }

        ScriptGameObject* Make(const char* name)
        {
            ScriptGameObject* made = Vu2Rid::New<ScriptGameObject>(Vu2Rid::NewString(name));
            m_Made.push_back(made);
            return made;
        }
        // The class names of the game object's components, in order.
        std::vector<std::string> ComponentNames(ScriptGameObject* gameObject)
        {
            std::vector<std::string> names;
            Vu2Rid::ArrayOf<ZuvevEngine::Component*> all = gameObject->GetComponents(ComponentRulesTypeOf<ZuvevEngine::Component>());
            for (uintptr_t i = 0; i < all.Length(); ++i)
                names.push_back(U8(all[i]->GetType()->get_Name()));
            return names;
        }
        // Every class whose script the engine makes while adding, destroyed at the end.
        void Scripted(std::initializer_list<ScriptingClassPtr> classes) { m_Scripted.insert(m_Scripted.end(), classes); }

        std::vector<ScriptGameObject*> m_Made;
        std::vector<ScriptingClassPtr> m_Scripted;
    };
}

TEST_F(ComponentRulesTest, TheCoreTable_FindsTheAssemblysWalks_AndTheEngineReadsTheirAnswer)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_EQ(FindMethod(Vu2Rid::ClassOf<ZuvevEngine::AttributeHelperEngine>(), "GetRequiredComponents"), core.getRequiredComponents.method);
    EXPECT_FALSE(core.getParentTypeDisallowingMultipleInclusion.IsNull());
    EXPECT_FALSE(core.checkIsEditorScript.IsNull());
    EXPECT_FALSE(core.assemblyIsEditorAssembly == nullptr || core.serializeField == nullptr || core.formerlySerializedAsAttribute == nullptr ||
                 core.serializePrivateVariables == nullptr || core.sharedBetweenAnimatorsAttribute == nullptr || core.hideInInspector == nullptr);

    ScriptingArrayPtr required = ::MonoBehaviour::RequiredComponentsOf(Vu2Rid::ClassOf<Panel>());
    ASSERT_NE(nullptr, required);
    ASSERT_EQ(3, GetScriptingArraySize(required));
    EXPECT_EQ(Vu2Rid::ClassOf<Helper>(), scripting_class_from_systemtypeinstance(Scripting::GetScriptingArrayObjectElementNoRefImpl(required, 1)));
    EXPECT_EQ(nullptr, ::MonoBehaviour::RequiredComponentsOf(Vu2Rid::ClassOf<Helper>()));
}

TEST_F(ComponentRulesTest, AddingAScript_AddsItsRequiredComponentsFirst_SkippingAScriptClassWithoutScript)
{
    Scripted({Vu2Rid::ClassOf<Helper>(), Vu2Rid::ClassOf<Panel>()});
    // The engine has a script for Helper once one was added somewhere; none for Orphan.
    Make("Elsewhere")->AddComponent(ComponentRulesTypeOf<Helper>());

    ScriptGameObject* hud = Make("Hud");
    LogCapture log;
    ZuvevEngine::Component* panel = hud->AddComponent(ComponentRulesTypeOf<Panel>());
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(Vu2Rid::Is<Panel>(panel));
    EXPECT_EQ((std::vector<std::string>{"RectTransform", "Helper", "Panel"}), ComponentNames(hud));
    EXPECT_TRUE(log.Entries().empty());

    // Requirements already met are not added again.
    ScriptGameObject* second = Make("Second");
    second->AddComponent(ComponentRulesTypeOf<Helper>());
    second->AddComponent(ComponentRulesTypeOf<Panel>());
    EXPECT_EQ((std::vector<std::string>{"RectTransform", "Helper", "Panel"}), ComponentNames(second));
}

TEST_F(ComponentRulesTest, ASecondSingleInstanceScript_IsRefusedWithTheEnginesTexts)
{
    Scripted({Vu2Rid::ClassOf<Controller>(), Vu2Rid::ClassOf<CarController>(), Vu2Rid::ClassOf<TruckController>()});
    const struct
    {
        System::Type* existing;
        System::Type* added;
        const char* expected;
    } cases[] = {
        {ComponentRulesTypeOf<CarController>(), ComponentRulesTypeOf<CarController>(),
         "Can't add 'CarController' to Car because a 'CarController' is already added to the game object!\n"
         "A GameObject can only contain one 'Controller' component."},
        {ComponentRulesTypeOf<CarController>(), ComponentRulesTypeOf<TruckController>(),
         "Can't add 'TruckController' to Car because a 'CarController' is already added to the game object!\n"
         "A GameObject can only contain one 'Controller' component."},
        {ComponentRulesTypeOf<Controller>(), ComponentRulesTypeOf<TruckController>(),
         "Can't add 'TruckController' to Car because a 'Controller' is already added to the game object!"},
    };
    for (const auto& c : cases)
    {
        ScriptGameObject* car = Make("Car");
        ASSERT_NE(nullptr, car->AddComponent(c.existing));
        const std::vector<std::string> before = ComponentNames(car);
        LogCapture log;
        EXPECT_EQ(nullptr, car->AddComponent(c.added));
        EXPECT_EQ(1u, log.Count(c.expected)) << c.expected;
        EXPECT_EQ(before, ComponentNames(car));
    }
}
