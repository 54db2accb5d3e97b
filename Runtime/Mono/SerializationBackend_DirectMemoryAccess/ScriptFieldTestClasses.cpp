#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldKindsTestClasses.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

namespace Game
{
    std::string& CallbackLog::Text()
    {
        static std::string s_Text;
        return s_Text;
    }
    int32_t Eligibility::s_Static;
    int32_t Eligibility::s_Constant;

    void GUIStyle::Ctor() { m_Ptr = new ::GUIStyle(); }
    void GUIStyle::Finalize()
    {
        delete m_Ptr;
        m_Ptr = nullptr;
    }
    void GUIStyle::InternalOnAfterDeserialize() { CallbackLog::Text() += "Style(" + m_Ptr->m_Name + ");"; }
}

VU2RID_DESCRIBE(Game::OnChanged) {}
VU2RID_DESCRIBE(Game::Point)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::Stamp)
{
    VU2RID_FIELD(value);
    VU2RID_METHOD(OnBeforeSerialize);
    VU2RID_METHOD(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::HoldsStamp) { VU2RID_FIELD(m_Stamp); }
VU2RID_DESCRIBE(Game::Inner)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Text);
    VU2RID_PRIVATE_FIELD(m_Constructed);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::AllKinds)
{
    VU2RID_FIELD(m_Bool); VU2RID_FIELD(m_Char); VU2RID_FIELD(m_SByte); VU2RID_FIELD(m_Byte); VU2RID_FIELD(m_Short);
    VU2RID_FIELD(m_UShort); VU2RID_FIELD(m_Int); VU2RID_FIELD(m_UInt); VU2RID_FIELD(m_Long); VU2RID_FIELD(m_ULong);
    VU2RID_FIELD(m_Float); VU2RID_FIELD(m_Double); VU2RID_FIELD(m_ByteEnum); VU2RID_FIELD(m_IntEnum); VU2RID_FIELD(m_String);
    VU2RID_FIELD(m_Vector2); VU2RID_FIELD(m_Vector3); VU2RID_FIELD(m_Vector4); VU2RID_FIELD(m_Quaternion); VU2RID_FIELD(m_Rect);
    VU2RID_FIELD(m_Matrix); VU2RID_FIELD(m_Bounds); VU2RID_FIELD(m_Color); VU2RID_FIELD(m_Color32); VU2RID_FIELD(m_LayerMask);
    VU2RID_FIELD(m_Reference); VU2RID_FIELD(m_Curve); VU2RID_FIELD(m_Gradient); VU2RID_FIELD(m_Offset); VU2RID_FIELD(m_Inner);
    VU2RID_FIELD(m_Point);
    VU2RID_FIELD(m_Bools); VU2RID_FIELD(m_Chars); VU2RID_FIELD(m_SBytes); VU2RID_FIELD(m_Bytes); VU2RID_FIELD(m_Shorts);
    VU2RID_FIELD(m_UShorts); VU2RID_FIELD(m_Ints); VU2RID_FIELD(m_UInts); VU2RID_FIELD(m_Longs); VU2RID_FIELD(m_ULongs);
    VU2RID_FIELD(m_Floats); VU2RID_FIELD(m_Doubles); VU2RID_FIELD(m_ByteEnums); VU2RID_FIELD(m_IntEnums); VU2RID_FIELD(m_Strings);
    VU2RID_FIELD(m_Vector2s); VU2RID_FIELD(m_Vector3s); VU2RID_FIELD(m_Vector4s); VU2RID_FIELD(m_Quaternions); VU2RID_FIELD(m_Rects);
    VU2RID_FIELD(m_Matrices); VU2RID_FIELD(m_BoundsArray); VU2RID_FIELD(m_Colors); VU2RID_FIELD(m_Color32s); VU2RID_FIELD(m_LayerMasks);
    VU2RID_FIELD(m_References); VU2RID_FIELD(m_Curves); VU2RID_FIELD(m_Gradients); VU2RID_FIELD(m_Offsets); VU2RID_FIELD(m_Inners);
    VU2RID_FIELD(m_Points);
    VU2RID_FIELD(m_IntList); VU2RID_FIELD(m_BoolList); VU2RID_FIELD(m_StringList); VU2RID_FIELD(m_Vector3List);
    VU2RID_FIELD(m_ReferenceList); VU2RID_FIELD(m_CurveList); VU2RID_FIELD(m_InnerList); VU2RID_FIELD(m_PointList);
}
VU2RID_DESCRIBE(Game::Eligibility)
{
    VU2RID_FIELD(m_Public);
    VU2RID_PRIVATE_FIELD(m_Private);
    VU2RID_PRIVATE_FIELD(m_PrivateSerialized).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_STATIC_FIELD(s_Static);
    c.template StaticField<&Self::s_Constant>("s_Constant", kVu2RidFieldPublic | kVu2RidFieldLiteral);
    VU2RID_READONLY_FIELD(m_ReadOnly);
    c.template Field<&Self::m_NotSerialized>("m_NotSerialized", kVu2RidFieldPublic | kVu2RidFieldNotSerialized);
    c.template Field<&Self::m_Dotted>("m_Dotted.Name");
    VU2RID_FIELD(m_Delegate);
    VU2RID_FIELD(m_Self);
}
VU2RID_DESCRIBE(Game::PrivateVariables)
{
    VU2RID_PRIVATE_FIELD(m_Hidden);
    c.Attribute<ZuvevEngine::SerializePrivateVariables>();
}
VU2RID_DESCRIBE(Game::Link)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Next);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::Edge)
{
    VU2RID_FIELD(m_Weight);
    VU2RID_FIELD(m_Label);
    VU2RID_FIELD(m_To);
    VU2RID_FIELD(m_Values);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::Node)
{
    VU2RID_FIELD(m_Id);
    VU2RID_FIELD(m_Name);
    VU2RID_FIELD(m_Out);
    VU2RID_FIELD(m_Tags);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::Graph) { VU2RID_FIELD(m_First); }
VU2RID_DESCRIBE(Game::GraphList) { VU2RID_FIELD(m_Edges); }
VU2RID_DESCRIBE(Game::Base) { VU2RID_FIELD(m_BaseValue); }
VU2RID_DESCRIBE(Game::Derived)
{
    VU2RID_FIELD(m_DerivedValue);
    VU2RID_FIELD(m_Inner);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
}
VU2RID_DESCRIBE(Game::Empty) {}
VU2RID_DESCRIBE(Game::HasLongEnum)
{
    VU2RID_FIELD(m_Before);
    VU2RID_FIELD(m_Long);
}
VU2RID_DESCRIBE(Game::Throwing)
{
    VU2RID_FIELD(m_Value);
    VU2RID_CONSTRUCTOR(Ctor);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::HoldsThrowing) { VU2RID_FIELD(m_Nested); }
VU2RID_DESCRIBE(Game::Unsupported)
{
    VU2RID_FIELD(m_Object);
    VU2RID_FIELD(m_Jagged);
    VU2RID_FIELD(m_ListOfLists);
    VU2RID_FIELD(m_Kept);
}
VU2RID_DESCRIBE(Game::Arrays)
{
    VU2RID_FIELD(m_Floats);
    VU2RID_FIELD(m_Points);
}
VU2RID_DESCRIBE(Game::Marker) { c.Flags(kVu2RidTypeSerializable); }
VU2RID_DESCRIBE(Game::MarkerRow)
{
    VU2RID_FIELD(m_Markers);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::MarkerGrid) { VU2RID_FIELD(m_Rows); }
VU2RID_DESCRIBE(Game::GUIStyle)
{
    VU2RID_FIELD(m_Ptr);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_METHOD(InternalOnAfterDeserialize);
}
VU2RID_DESCRIBE(Game::Styled)
{
    VU2RID_FIELD(m_Style);
    VU2RID_FIELD(m_Styles);
    VU2RID_FIELD(m_Curve);
}

namespace
{
    void RegisterFieldTestImage()
    {
        using namespace Game;
        using Vu2Rid::RegisterClass;
        using Vu2Rid::RegisterGenericInstanceOnce;
        using Vu2Rid::ClassOf;
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-FieldTests.dll");
        const char* ns = "Game";
        Vu2Rid::RegisterValueType<ByteEnum>(image, ns, "ByteEnum");
        Vu2Rid::RegisterValueType<IntEnum>(image, ns, "IntEnum");
        Vu2Rid::RegisterValueType<LongEnum>(image, ns, "LongEnum");
        RegisterClass<OnChanged>(image, ns, "OnChanged");
        Vu2Rid::RegisterValueType<Point>(image, ns, "Point");
        RegisterClass<Inner>(image, ns, "Inner");
        Vu2Rid::RegisterValueType<Stamp>(image, ns, "Stamp");
        RegisterClass<HoldsStamp>(image, ns, "HoldsStamp");
        RegisterGenericInstanceOnce<System::Collections::Generic::List<int32_t> >(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<bool> >(Vu2Rid::ListDefinition(), {ClassOf<bool>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<System::String*> >(Vu2Rid::ListDefinition(), {ClassOf<System::String>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<Vector3> >(Vu2Rid::ListDefinition(), {ClassOf<Vector3>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<ZuvevEngine::Object*> >(Vu2Rid::ListDefinition(), {ClassOf<ZuvevEngine::Object>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<ZuvevEngine::AnimationCurve*> >(Vu2Rid::ListDefinition(), {ClassOf<ZuvevEngine::AnimationCurve>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<Inner*> >(Vu2Rid::ListDefinition(), {ClassOf<Inner>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<Point> >(Vu2Rid::ListDefinition(), {ClassOf<Point>()});
        RegisterGenericInstanceOnce<System::Collections::Generic::List<System::Collections::Generic::List<int32_t>*> >(Vu2Rid::ListDefinition(), {ClassOf<System::Collections::Generic::List<int32_t> >()});
        RegisterClass<AllKinds>(image, ns, "AllKinds");
        RegisterClass<Eligibility>(image, ns, "Eligibility");
        RegisterClass<PrivateVariables>(image, ns, "PrivateVariables");
        RegisterClass<Link>(image, ns, "Link");
        RegisterClass<Edge>(image, ns, "Edge");
        RegisterClass<Node>(image, ns, "Node");
        RegisterClass<Graph>(image, ns, "Graph");
        RegisterClass<GraphList>(image, ns, "GraphList");
        RegisterClass<Base>(image, ns, "Base");
        RegisterClass<Derived>(image, ns, "Derived");
        RegisterClass<Empty>(image, ns, "Empty");
        RegisterClass<HasLongEnum>(image, ns, "HasLongEnum");
        RegisterClass<Throwing>(image, ns, "Throwing");
        RegisterClass<HoldsThrowing>(image, ns, "HoldsThrowing");
        RegisterClass<Unsupported>(image, ns, "Unsupported");
        RegisterClass<Arrays>(image, ns, "Arrays");
        RegisterClass<Marker>(image, ns, "Marker");
        RegisterClass<MarkerRow>(image, ns, "MarkerRow");
        RegisterClass<MarkerGrid>(image, ns, "MarkerGrid");
        RegisterClass<Game::GUIStyle>(image, ns, "GUIStyle");
        RegisterClass<Styled>(image, ns, "Styled");
        RegisterFieldKindTestClasses(image);
    }
}

void ScriptFieldTest::SetUp()
{
    // Queued here, not while statics are made: the classes derive from the
    // engine assembly's, which must be queued (when linked) first.
    static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterFieldTestImage), true);
    (void)s_Queued;
    MonoManagerTest::SetUp();
    static const bool s_Bound = (RegisterAllInternalCalls(), true);
    (void)s_Bound;
    MakeMonoManager({"ZuvevEngine.dll", "Assembly-FieldTests.dll"});
    vu2rid_gc_disable();
    Game::CallbackLog::Text().clear();
}

void ScriptFieldTest::TearDown()
{
    for (MonoScriptCache* cache : m_Caches)
        cache->Release();
    m_Caches.clear();
    vu2rid_gc_enable();
    MonoManagerTest::TearDown();
}

ScriptingClassPtr ScriptFieldTest::Class(const char* name)
{
    ScriptingClassPtr klass = scripting_class_from_fullname("", "Game", name);
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

ScriptingObjectPtr ScriptFieldTest::New(const char* name)
{
    ScriptingObjectPtr object = scripting_object_new(Class(name));
    scripting_object_init(object);
    return object;
}

MonoScriptCache* ScriptFieldTest::Cache(const char* name)
{
    MonoScriptCache* cache = CreateMonoScriptCache(std::string("Game.") + name, Class(name), 0, nullptr);
    m_Caches.push_back(cache);
    return cache;
}

Game::AllKinds* ScriptFieldTest::NewAllKindsWithValues(ScriptingObjectPtr reference)
{
    using namespace Game;
    AllKinds* o = static_cast<AllKinds*>(New("AllKinds"));
    o->m_Bool = true;
    o->m_Char = u'Z';
    o->m_SByte = -3;
    o->m_Byte = 250;
    o->m_Short = -300;
    o->m_UShort = 60000;
    o->m_Int = -123456;
    o->m_UInt = 4000000000u;
    o->m_Long = -5000000000000LL;
    o->m_ULong = 10000000000000000000ULL;
    o->m_Float = 1.5f;
    o->m_Double = 2.25;
    o->m_ByteEnum = ByteEnum::B;
    o->m_IntEnum = IntEnum::B;
    o->m_String = scripting_string_new("h\xC3\xA9llo");
    o->m_Vector2 = {1, 2};
    o->m_Vector3 = {3, 4, 5};
    o->m_Vector4 = {6, 7, 8, 9};
    o->m_Quaternion = {0.1f, 0.2f, 0.3f, 0.4f};
    o->m_Rect = {10, 11, 12, 13};
    // Center and extents as stored (the constructor takes a size).
    o->m_Bounds.center = {1, 2, 3};
    o->m_Bounds.extents = {4, 5, 6};
    o->m_Color = {0.25f, 0.5f, 0.75f, 1.0f};
    o->m_Color32 = {1, 2, 3, 4};
    o->m_LayerMask = {0x00FF00FF};
    o->m_Reference = static_cast<ZuvevEngine::Object*>(reference);
    o->m_Point = {7, 8};
    return o;
}
