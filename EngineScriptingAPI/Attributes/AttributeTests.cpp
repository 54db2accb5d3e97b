#include "EngineScriptingAPI/Attributes/AttributeHelperEngine.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/DefaultValueAttribute.h"
#include "EngineScriptingAPI/Attributes/GenericStack.h"
#include "EngineScriptingAPI/Attributes/NetFxCoreExtensions.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;

// Game classes whose component rules the walks read.
namespace AttributeRules
{
    using ZuvevEngine::Transform;
    using ZuvevEngine::RectTransform;

#define ATTRIBUTE_TEST_CLASS(Name, Base) \
    class Name : public Base             \
    {                                    \
        VU2RID_CLASS(Name, Base)         \
    };
    ATTRIBUTE_TEST_CLASS(Plain, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(OneNeed, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(TwoNeeds, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(ThreeInOne, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(DerivedNeed, OneNeed)
    ATTRIBUTE_TEST_CLASS(InheritsNeed, OneNeed)
    ATTRIBUTE_TEST_CLASS(BelowTwoNeeds, TwoNeeds)
    ATTRIBUTE_TEST_CLASS(SingleB, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(SingleC, SingleB)
    ATTRIBUTE_TEST_CLASS(UnderSingleC, SingleC)
    ATTRIBUTE_TEST_CLASS(MarkedBelowPlain, Plain)
    ATTRIBUTE_TEST_CLASS(EditMode, ZuvevEngine::MonoBehaviour)
    ATTRIBUTE_TEST_CLASS(UnderEditMode, EditMode)
    ATTRIBUTE_TEST_CLASS(Loose, System::Object)
    ATTRIBUTE_TEST_CLASS(UnderLoose, Loose)
#undef ATTRIBUTE_TEST_CLASS

    // Data on a class and on its fields.
    class Presented : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Presented, ZuvevEngine::MonoBehaviour)
    public:
        float m_Gap;
        float m_Speed;
        System::String* m_Title;
    };

    class Scorer : public System::Object
    {
        VU2RID_CLASS(Scorer, System::Object)
    public:
        int32_t m_Total;
        void Add(int32_t points) { m_Total += points; }
        void Rename(System::String*) {}
    };

    class ScoreChanged : public Vu2Rid::DelegateOf<void(int32_t)>
    {
        VU2RID_CLASS(ScoreChanged, Vu2Rid::DelegateOf<void(int32_t)>)
    };
}

using namespace AttributeRules;
using ZuvevEngine::AddComponentMenu;
using ZuvevEngine::DisallowMultipleComponent;
using ZuvevEngine::ExecuteInEditMode;
using ZuvevEngine::RequireComponent;

VU2RID_DESCRIBE(AttributeRules::Plain) {}
VU2RID_DESCRIBE(AttributeRules::OneNeed) { c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Transform>); }
VU2RID_DESCRIBE(AttributeRules::TwoNeeds)
{
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Transform>);
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<RectTransform>);
}
VU2RID_DESCRIBE(AttributeRules::ThreeInOne)
{
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Transform>, Vu2Rid::TypeArg<RectTransform>, Vu2Rid::TypeArg<Plain>);
}
VU2RID_DESCRIBE(AttributeRules::DerivedNeed) { c.Attribute<RequireComponent>(Vu2Rid::TypeArg<RectTransform>, Vu2Rid::TypeArg<Plain>); }
VU2RID_DESCRIBE(AttributeRules::InheritsNeed) {}
VU2RID_DESCRIBE(AttributeRules::BelowTwoNeeds) {}
VU2RID_DESCRIBE(AttributeRules::SingleB) { c.Attribute<DisallowMultipleComponent>(); }
VU2RID_DESCRIBE(AttributeRules::SingleC) { c.Attribute<DisallowMultipleComponent>(); }
VU2RID_DESCRIBE(AttributeRules::UnderSingleC) {}
VU2RID_DESCRIBE(AttributeRules::MarkedBelowPlain) { c.Attribute<DisallowMultipleComponent>(); }
VU2RID_DESCRIBE(AttributeRules::EditMode) { c.Attribute<ExecuteInEditMode>(); }
VU2RID_DESCRIBE(AttributeRules::UnderEditMode) {}
VU2RID_DESCRIBE(AttributeRules::Loose)
{
    c.Attribute<DisallowMultipleComponent>();
    c.Attribute<RequireComponent>(Vu2Rid::TypeArg<Transform>);
}
VU2RID_DESCRIBE(AttributeRules::UnderLoose) {}
VU2RID_DESCRIBE(AttributeRules::Presented)
{
    VU2RID_FIELD(m_Gap).Attribute<ZuvevEngine::SpaceAttribute>().Attribute<ZuvevEngine::SpaceAttribute>(20.0F);
    VU2RID_FIELD(m_Speed)
        .Attribute<ZuvevEngine::RangeAttribute>(0.0F, 12.5F)
        .Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>("speed");
    VU2RID_FIELD(m_Title).Attribute<ZuvevEngine::TextAreaAttribute>(2, 6).Attribute<ZuvevEngine::HeaderAttribute>("Texts");
    c.Attribute<AddComponentMenu>("Vehicles/Car");
    c.Attribute<ZuvevEngine::SelectionBaseAttribute>();
}
VU2RID_DESCRIBE(AttributeRules::Scorer)
{
    VU2RID_FIELD(m_Total);
    VU2RID_METHOD(Add);
    VU2RID_METHOD(Rename).Attribute<ZuvevEngine::TypeInferenceRuleAttribute>(ZuvevEngine::TypeInferenceRules::TypeOfFirstArgument);
}
VU2RID_DESCRIBE(AttributeRules::ScoreChanged) {}

namespace
{
    void RegisterAttributeRules()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-AttributeRules.dll");
        const char* ns = "AttributeRules";
        Vu2Rid::RegisterClass<Plain>(image, ns, "Plain");
        Vu2Rid::RegisterClass<OneNeed>(image, ns, "OneNeed");
        Vu2Rid::RegisterClass<TwoNeeds>(image, ns, "TwoNeeds");
        Vu2Rid::RegisterClass<ThreeInOne>(image, ns, "ThreeInOne");
        Vu2Rid::RegisterClass<DerivedNeed>(image, ns, "DerivedNeed");
        Vu2Rid::RegisterClass<InheritsNeed>(image, ns, "InheritsNeed");
        Vu2Rid::RegisterClass<BelowTwoNeeds>(image, ns, "BelowTwoNeeds");
        Vu2Rid::RegisterClass<SingleB>(image, ns, "SingleB");
        Vu2Rid::RegisterClass<SingleC>(image, ns, "SingleC");
        Vu2Rid::RegisterClass<UnderSingleC>(image, ns, "UnderSingleC");
        Vu2Rid::RegisterClass<MarkedBelowPlain>(image, ns, "MarkedBelowPlain");
        Vu2Rid::RegisterClass<EditMode>(image, ns, "EditMode");
        Vu2Rid::RegisterClass<UnderEditMode>(image, ns, "UnderEditMode");
        Vu2Rid::RegisterClass<Loose>(image, ns, "Loose");
        Vu2Rid::RegisterClass<UnderLoose>(image, ns, "UnderLoose");
        Vu2Rid::RegisterClass<Presented>(image, ns, "Presented");
        Vu2Rid::RegisterClass<Scorer>(image, ns, "Scorer");
        Vu2Rid::RegisterClass<ScoreChanged>(image, ns, "ScoreChanged");
    }

    class AttributeRulesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, whose classes these derive from.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterAttributeRules), true);
            (void)s_Queued;
            Vu2Rid::StartRuntimeForTests();
        }
    };

    template<class T>
    System::Type* TypeOf()
    {
        return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>());
    }

    // "Transform, null, null": the names of the types, null for a null entry; "none" for a null array.
    std::string Names(Vu2Rid::ArrayOf<System::Type*> types)
    {
        if (!types)
            return "none";
        std::string text;
        for (uintptr_t i = 0; i < types.Length(); ++i)
            text += (i != 0 ? ", " : "") + (types[i] != nullptr ? U8(types[i]->get_Name()) : std::string("null"));
        return text;
    }

    constexpr int32_t kInstanceFields = System::Reflection::kBindingInstance | System::Reflection::kBindingPublic;

    std::string NameOf(System::Type* type) { return type != nullptr ? U8(type->get_Name()) : std::string("none"); }

    template<class A>
    A* OnlyAttribute(Vu2Rid::ArrayOf<System::Object*> attributes, uintptr_t index = 0)
    {
        return Vu2Rid::Cast<A>(attributes[index]);
    }
}

TEST_F(AttributeRulesTest, GetRequiredComponents_ShortcutBelowMonoBehaviour_ElseTheNonNullTypesOwnFirst)
{
    const struct
    {
        System::Type* klass;
        const char* expected;
    } cases[] = {
        {TypeOf<OneNeed>(), "Transform, null, null"},
        {TypeOf<ThreeInOne>(), "Transform, RectTransform, Plain"},
        {TypeOf<TwoNeeds>(), "Transform, RectTransform"},
        {TypeOf<DerivedNeed>(), "RectTransform, Plain, Transform"},
        // The base's single attribute, with no list started yet: the shortcut.
        {TypeOf<InheritsNeed>(), "Transform, null, null"},
        {TypeOf<BelowTwoNeeds>(), "Transform, RectTransform"},
        // Outside MonoBehaviour's chain the walk goes to the root.
        {TypeOf<UnderLoose>(), "Transform"},
        {TypeOf<Plain>(), "none"},
        {TypeOf<ZuvevEngine::MonoBehaviour>(), "none"},
        {nullptr, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Names(ZuvevEngine::AttributeHelperEngine::GetRequiredComponents(c.klass))) << NameOf(c.klass);
}

TEST_F(AttributeRulesTest, DisallowMultipleAndEditMode_TheClassNearestMonoBehaviourWins_AndNoAttributesGiveNullAndFalse)
{
    using ZuvevEngine::AttributeHelperEngine;
    const struct
    {
        System::Type* klass;
        const char* single;
        bool editor;
    } cases[] = {
        {TypeOf<SingleC>(), "SingleB", false},
        {TypeOf<UnderSingleC>(), "SingleB", false},
        {TypeOf<SingleB>(), "SingleB", false},
        {TypeOf<MarkedBelowPlain>(), "MarkedBelowPlain", false},
        {TypeOf<UnderLoose>(), "Loose", false},
        {TypeOf<EditMode>(), "none", true},
        {TypeOf<UnderEditMode>(), "none", true},
        {TypeOf<Plain>(), "none", false},
        {nullptr, "none", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.single, NameOf(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(c.klass))) << NameOf(c.klass);
        EXPECT_EQ(c.editor, AttributeHelperEngine::CheckIsEditorScript(c.klass)) << NameOf(c.klass);
    }
}

TEST_F(AttributeRulesTest, UsageRules_RequireComponentIsInherited_DisallowMultipleIsNot)
{
    EXPECT_EQ(1u, TypeOf<InheritsNeed>()->GetCustomAttributes(TypeOf<RequireComponent>(), true).Length());
    EXPECT_EQ(0u, TypeOf<UnderSingleC>()->GetCustomAttributes(TypeOf<DisallowMultipleComponent>(), true).Length());
    EXPECT_EQ(0u, TypeOf<UnderEditMode>()->GetCustomAttributes(TypeOf<ExecuteInEditMode>(), false).Length());
}

TEST_F(AttributeRulesTest, AttributeData_DefaultsAndValuesOnClassesFieldsMethodsAndParameters)
{
    // The defaults: a space of 8, a menu order of 0.
    EXPECT_EQ(8.0F, Vu2Rid::New<ZuvevEngine::SpaceAttribute>()->spaceHeight);
    AddComponentMenu* menu = Vu2Rid::New<AddComponentMenu>(Vu2Rid::NewString("Tools/Probe"));
    EXPECT_EQ("Tools/Probe", U8(menu->menuPath));
    EXPECT_EQ(0, menu->menuOrder);
    EXPECT_EQ(5, Vu2Rid::New<AddComponentMenu>(Vu2Rid::NewString("Tools/Probe"), 5)->menuOrder);

    Vu2Rid::ArrayOf<System::Object*> onClass = TypeOf<Presented>()->GetCustomAttributes(false);
    ASSERT_EQ(2u, onClass.Length());
    EXPECT_EQ("Vehicles/Car", U8(OnlyAttribute<AddComponentMenu>(onClass)->menuPath));
    EXPECT_TRUE(Vu2Rid::Is<ZuvevEngine::SelectionBaseAttribute>(onClass[1]));

    Vu2Rid::ArrayOf<System::Object*> gap = TypeOf<Presented>()->GetField(Vu2Rid::NewString("m_Gap"), kInstanceFields)->GetCustomAttributes(false);
    ASSERT_EQ(2u, gap.Length());
    EXPECT_EQ(8.0F, OnlyAttribute<ZuvevEngine::SpaceAttribute>(gap, 0)->spaceHeight);
    EXPECT_EQ(20.0F, OnlyAttribute<ZuvevEngine::SpaceAttribute>(gap, 1)->spaceHeight);
    Vu2Rid::ArrayOf<System::Object*> speed = TypeOf<Presented>()->GetField(Vu2Rid::NewString("m_Speed"), kInstanceFields)->GetCustomAttributes(false);
    ASSERT_EQ(2u, speed.Length());
    EXPECT_EQ(12.5F, OnlyAttribute<ZuvevEngine::RangeAttribute>(speed)->maxValue);
    EXPECT_EQ("speed", U8(OnlyAttribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>(speed, 1)->get_oldName()));
    Vu2Rid::ArrayOf<System::Object*> title = TypeOf<Presented>()->GetField(Vu2Rid::NewString("m_Title"), kInstanceFields)->GetCustomAttributes(false);
    ASSERT_EQ(2u, title.Length());
    EXPECT_EQ(6, OnlyAttribute<ZuvevEngine::TextAreaAttribute>(title)->maxLineCount);
    EXPECT_EQ("Texts", U8(OnlyAttribute<ZuvevEngine::HeaderAttribute>(title, 1)->headerText));
    EXPECT_TRUE(Vu2Rid::Is<ZuvevEngine::PropertyAttribute>(title[1]));

    // A rule value is kept as its name, and is the attribute's text.
    Vu2Rid::ArrayOf<System::Object*> rule = Vu2Rid::AttributesOf(FindMethod(Vu2Rid::ClassOf<Scorer>(), "Rename"), nullptr, false);
    ASSERT_EQ(1u, rule.Length());
    EXPECT_EQ("TypeOfFirstArgument", U8(rule[0]->ToString()));

    // The optional parameters of the engine's own methods.
    Vu2Rid::ArrayOf<System::Object*> colour = Vu2Rid::ParameterAttributesOf(
        Vu2Rid::GetMethod(TypeOf<ZuvevEngine::Debug>(), "DrawLine", System::Reflection::kBindingStatic | System::Reflection::kBindingPublic,
                          {Vu2Rid::ClassOf<ZuvevEngine::Vector3>(), Vu2Rid::ClassOf<ZuvevEngine::Vector3>(), Vu2Rid::ClassOf<ZuvevEngine::Color>(),
                           Vu2Rid::ClassOf<float>(), Vu2Rid::ClassOf<bool>()})
            ->m_Method,
        2, false);
    ASSERT_EQ(1u, colour.Length());
    EXPECT_EQ("Color.white", U8(Vu2Rid::Cast<System::String>(OnlyAttribute<ZuvevEngine::DefaultValueAttribute>(colour)->get_Value())));
}

TEST_F(AttributeRulesTest, DefaultValueAttribute_EqualsByItsDefault_AndHashesIt)
{
    using ZuvevEngine::DefaultValueAttribute;
    DefaultValueAttribute* zero = Vu2Rid::New<DefaultValueAttribute>(Vu2Rid::NewString("0.0F"));
    DefaultValueAttribute* otherZero = Vu2Rid::New<DefaultValueAttribute>(Vu2Rid::NewString("0.0F"));
    DefaultValueAttribute* nothing = Vu2Rid::New<DefaultValueAttribute>(static_cast<System::String*>(nullptr));
    DefaultValueAttribute* otherNothing = Vu2Rid::New<DefaultValueAttribute>(static_cast<System::String*>(nullptr));
    EXPECT_TRUE(zero->Equals(otherZero));
    EXPECT_FALSE(zero->Equals(Vu2Rid::New<DefaultValueAttribute>(Vu2Rid::NewString("false"))));
    EXPECT_FALSE(zero->Equals(Vu2Rid::NewString("0.0F"))) << "another class is never equal";
    EXPECT_FALSE(zero->Equals(nullptr));
    EXPECT_TRUE(nothing->Equals(otherNothing));
    EXPECT_FALSE(nothing->Equals(zero));
    EXPECT_FALSE(zero->Equals(nothing));
    EXPECT_EQ(Vu2Rid::NewString("0.0F")->GetHashCode(), zero->GetHashCode());
    EXPECT_EQ(nothing->System::Attribute::GetHashCode(), nothing->GetHashCode());
}

TEST_F(AttributeRulesTest, GenericStack_IsLastInFirstOut_AndAnEmptyPopRaises)
{
    auto* stack = Vu2Rid::New<ZuvevEngine::GenericStack>();
    System::Object* first = Vu2Rid::NewString("first");
    System::Object* second = Vu2Rid::Box(2);
    stack->Push(first);
    stack->Push(second);
    stack->Push(nullptr);
    EXPECT_EQ(3, stack->get_Count());
    EXPECT_EQ(nullptr, stack->Pop());
    EXPECT_EQ(second, stack->Pop());
    EXPECT_EQ(first, stack->Pop());
    EXPECT_EQ("InvalidOperationException: Stack empty.", MessageRaisedBy([&] { stack->Pop(); }));
    EXPECT_TRUE(Vu2Rid::Is<System::Collections::Stack>(stack));
}

TEST_F(AttributeRulesTest, NetFxCoreExtensions_CreateABoundDelegate_AndGiveItsMethod)
{
    using ZuvevEngine::NetFxCoreExtensions;
    auto* scorer = Vu2Rid::New<Scorer>();
    auto* add = static_cast<System::Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(FindMethod(Vu2Rid::ClassOf<Scorer>(), "Add")));
    System::Delegate* made = NetFxCoreExtensions::CreateDelegate(add, TypeOf<ScoreChanged>(), scorer);
    static_cast<ScoreChanged*>(made)->Invoke(3);
    EXPECT_EQ(3, scorer->m_Total);
    EXPECT_EQ(add, NetFxCoreExtensions::GetMethodInfo(made));
    EXPECT_EQ(scorer, made->get_Target());

    auto* rename = static_cast<System::Reflection::MethodInfo*>(Vu2Rid::MethodInfoOf(FindMethod(Vu2Rid::ClassOf<Scorer>(), "Rename")));
    EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { NetFxCoreExtensions::CreateDelegate(rename, TypeOf<ScoreChanged>(), scorer); }).substr(0, 17));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { NetFxCoreExtensions::GetMethodInfo(nullptr); }).substr(0, 22));
}
