#pragma once
// Script classes of the script-field serialization tests, in the assembly
// "Assembly-FieldTests.dll" (namespace "Game"), and the fixture that opens it
// with the engine assembly.

#include <gtest/gtest.h>

#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"
#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Gradient.h"
#include "EngineScriptingAPI/Math/LayerMask.h"
#include "EngineScriptingAPI/Math/Matrix4x4.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

class GUIStyle;
class GradientNEW;
struct RectOffset;
template<class T> class AnimationCurveTpl;

namespace Game
{
    using Vu2Rid::ArrayOf;
    using System::Collections::Generic::List;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;
    using ZuvevEngine::Vector4;
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Rect;
    using ZuvevEngine::Matrix4x4;
    using ZuvevEngine::Bounds;
    using ZuvevEngine::Color;
    using ZuvevEngine::Color32;
    using ZuvevEngine::LayerMask;

    enum class ByteEnum : uint8_t { A = 1, B = 200 };
    enum class IntEnum : int32_t { A = 1, B = -7 };
    enum class LongEnum : int64_t { A = 1 };

    class OnChanged : public Vu2Rid::DelegateOf<void()>
    {
        VU2RID_CLASS(OnChanged, Vu2Rid::DelegateOf<void()>)
    };

    // Counts the callbacks it receives, in order, into a shared log.
    class CallbackLog
    {
    public:
        static std::string& Text();
    };

    struct Point
    {
        VU2RID_STRUCT(Point);
        int32_t x;
        int32_t y;
    };

    // A nested serializable struct with callbacks.
    struct Stamp
    {
        VU2RID_STRUCT(Stamp);
        int32_t value;
        void OnBeforeSerialize() { CallbackLog::Text() += "Stamp.Before(" + std::to_string(value) + ");"; }
        void OnAfterDeserialize() { CallbackLog::Text() += "Stamp.After(" + std::to_string(value) + ");"; }
    };

    // A nested serializable class with a callback.
    class Inner : public System::Object
    {
        VU2RID_CLASS(Inner, System::Object)
    public:
        int32_t m_Value;
        System::String* m_Text;
        int32_t m_Constructed;
        void Ctor() { m_Constructed = 1; m_Value = -1; }
        virtual void OnBeforeSerialize() { CallbackLog::Text() += "Inner.Before;"; }
        virtual void OnAfterDeserialize() { CallbackLog::Text() += "Inner.After(" + std::to_string(m_Value) + ");"; }
    };

    // One field of every supported kind, and arrays and lists.
    class AllKinds : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AllKinds, ZuvevEngine::MonoBehaviour)
    public:
        bool m_Bool;
        char16_t m_Char;
        int8_t m_SByte;
        uint8_t m_Byte;
        int16_t m_Short;
        uint16_t m_UShort;
        int32_t m_Int;
        uint32_t m_UInt;
        int64_t m_Long;
        uint64_t m_ULong;
        float m_Float;
        double m_Double;
        ByteEnum m_ByteEnum;
        IntEnum m_IntEnum;
        System::String* m_String;
        Vector2 m_Vector2;
        Vector3 m_Vector3;
        Vector4 m_Vector4;
        Quaternion m_Quaternion;
        Rect m_Rect;
        Matrix4x4 m_Matrix;
        Bounds m_Bounds;
        Color m_Color;
        Color32 m_Color32;
        LayerMask m_LayerMask;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Reference;
        ZuvevEngine::AnimationCurve* m_Curve;
        ZuvevEngine::Gradient* m_Gradient;
        ZuvevEngine::RectOffset* m_Offset;
        Inner* m_Inner;
        Point m_Point;

        ArrayOf<bool> m_Bools;
        ArrayOf<char16_t> m_Chars;
        ArrayOf<int8_t> m_SBytes;
        ArrayOf<uint8_t> m_Bytes;
        ArrayOf<int16_t> m_Shorts;
        ArrayOf<uint16_t> m_UShorts;
        ArrayOf<int32_t> m_Ints;
        ArrayOf<uint32_t> m_UInts;
        ArrayOf<int64_t> m_Longs;
        ArrayOf<uint64_t> m_ULongs;
        ArrayOf<float> m_Floats;
        ArrayOf<double> m_Doubles;
        ArrayOf<ByteEnum> m_ByteEnums;
        ArrayOf<IntEnum> m_IntEnums;
        ArrayOf<System::String*> m_Strings;
        ArrayOf<Vector2> m_Vector2s;
        ArrayOf<Vector3> m_Vector3s;
        ArrayOf<Vector4> m_Vector4s;
        ArrayOf<Quaternion> m_Quaternions;
        ArrayOf<Rect> m_Rects;
        ArrayOf<Matrix4x4> m_Matrices;
        ArrayOf<Bounds> m_BoundsArray;
        ArrayOf<Color> m_Colors;
        ArrayOf<Color32> m_Color32s;
        ArrayOf<LayerMask> m_LayerMasks;
        ArrayOf<ZuvevEngine::Object*> m_References;
        ArrayOf<ZuvevEngine::AnimationCurve*> m_Curves;
        ArrayOf<ZuvevEngine::Gradient*> m_Gradients;
        ArrayOf<ZuvevEngine::RectOffset*> m_Offsets;
        ArrayOf<Inner*> m_Inners;
        ArrayOf<Point> m_Points;

        List<int32_t>* m_IntList;
        List<bool>* m_BoolList;
        List<System::String*>* m_StringList;
        List<Vector3>* m_Vector3List;
        List<ZuvevEngine::Object*>* m_ReferenceList;
        List<ZuvevEngine::AnimationCurve*>* m_CurveList;
        List<Inner*>* m_InnerList;
        List<Point>* m_PointList;
    };

    // Eligibility: which declared fields are serialized.
    class Eligibility : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Eligibility, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Public;
        int32_t m_Private;
        int32_t m_PrivateSerialized;
        static int32_t s_Static;
        static int32_t s_Constant;
        int32_t m_ReadOnly;
        int32_t m_NotSerialized;
        int32_t m_Dotted;
        OnChanged* m_Delegate;
        ZuvevEngine::ObjectRef<Eligibility> m_Self;
    };
    // A private field of a class that serializes its private fields.
    class PrivateVariables : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(PrivateVariables, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Hidden;
    };
    // A serializable list node: its field of its own type is not serialized.
    class Link : public System::Object
    {
        VU2RID_CLASS(Link, System::Object)
    public:
        int32_t m_Value;
        Link* m_Next;
    };

    // Two classes that refer to each other, held by a script class.
    class Node;
    class Edge : public System::Object
    {
        VU2RID_CLASS(Edge, System::Object)
    public:
        int32_t m_Weight;
        System::String* m_Label;
        Node* m_To;
        ArrayOf<int32_t> m_Values;
    };
    class Node : public System::Object
    {
        VU2RID_CLASS(Node, System::Object)
    public:
        int32_t m_Id;
        System::String* m_Name;
        Edge* m_Out;
        ArrayOf<int32_t> m_Tags;
    };
    class Graph : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Graph, ZuvevEngine::MonoBehaviour)
    public:
        Edge* m_First;
    };
    // The same pair inside an array.
    class GraphList : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GraphList, ZuvevEngine::MonoBehaviour)
    public:
        ArrayOf<Edge*> m_Edges;
    };

    // Base-class order, callbacks around the levels, a nested callback.
    class Base : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Base, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_BaseValue;
    };
    class Derived : public Base
    {
        VU2RID_CLASS(Derived, Base)
    public:
        int32_t m_DerivedValue;
        Inner* m_Inner;
        virtual void OnBeforeSerialize() { CallbackLog::Text() += "Derived.Before;"; }
        virtual void OnAfterDeserialize() { CallbackLog::Text() += "Derived.After(" + std::to_string(m_Inner != nullptr ? m_Inner->m_Value : 0) + ");"; }
    };
    class HoldsStamp : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HoldsStamp, ZuvevEngine::MonoBehaviour)
    public:
        Stamp m_Stamp;
    };
    class Empty : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Empty, ZuvevEngine::MonoBehaviour)
    };
    class HasLongEnum : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HasLongEnum, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Before;
        LongEnum m_Long;
    };
    // A nested class whose constructor throws.
    class Throwing : public System::Object
    {
        VU2RID_CLASS(Throwing, System::Object)
    public:
        int32_t m_Value;
        void Ctor() { m_Value = 5; Vu2Rid::RaiseException("System", "InvalidOperationException", "constructor failed"); }
    };
    class HoldsThrowing : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(HoldsThrowing, ZuvevEngine::MonoBehaviour)
    public:
        Throwing* m_Nested;
    };
    // Fields of types that get no command.
    class Unsupported : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Unsupported, ZuvevEngine::MonoBehaviour)
    public:
        System::Object* m_Object;
        ArrayOf<ArrayOf<int32_t> > m_Jagged;
        List<List<int32_t>*>* m_ListOfLists;
        int32_t m_Kept;
    };
    // The float and nested-object arrays of the bad-input cases.
    class Arrays : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Arrays, ZuvevEngine::MonoBehaviour)
    public:
        ArrayOf<float> m_Floats;
        ArrayOf<Point> m_Points;
    };
    // A nested class that stores no bytes, in rows: the counts of its arrays
    // are the only bytes of the stream.
    class Marker : public System::Object
    {
        VU2RID_CLASS(Marker, System::Object)
    };
    class MarkerRow : public System::Object
    {
        VU2RID_CLASS(MarkerRow, System::Object)
    public:
        ArrayOf<Marker*> m_Markers;
    };
    class MarkerGrid : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(MarkerGrid, ZuvevEngine::MonoBehaviour)
    public:
        ArrayOf<MarkerRow*> m_Rows;
    };
    // Style fields of the test GUI module.
    class GUIStyle : public System::Object
    {
        VU2RID_CLASS(GUIStyle, System::Object)
    public:
        ::GUIStyle* m_Ptr;
        void Ctor();
        void Finalize() override;
        void InternalOnAfterDeserialize();
    };
    class Styled : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Styled, ZuvevEngine::MonoBehaviour)
    public:
        GUIStyle* m_Style;
        ArrayOf<GUIStyle*> m_Styles;
        ZuvevEngine::AnimationCurve* m_Curve;
    };

    // The benchmarks' fixture: six ints, seven floats, a vector, a string and
    // a reference. Not in the tests' assembly: each benchmark registers it in
    // its own.
    class Sixteen : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Sixteen, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_A, m_B, m_C, m_D, m_E, m_F;
        float m_G, m_H, m_I, m_J, m_K, m_L, m_M;
        ZuvevEngine::Vector3 m_Position;
        System::String* m_Name;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Target;
    };
}

// Inline: the benchmarks use the class without the tests' sources.
inline VU2RID_DESCRIBE(Game::Sixteen)
{
    VU2RID_FIELD(m_A); VU2RID_FIELD(m_B); VU2RID_FIELD(m_C); VU2RID_FIELD(m_D); VU2RID_FIELD(m_E); VU2RID_FIELD(m_F);
    VU2RID_FIELD(m_G); VU2RID_FIELD(m_H); VU2RID_FIELD(m_I); VU2RID_FIELD(m_J); VU2RID_FIELD(m_K); VU2RID_FIELD(m_L);
    VU2RID_FIELD(m_M); VU2RID_FIELD(m_Position); VU2RID_FIELD(m_Name); VU2RID_FIELD(m_Target);
}

// The engine record a wrapped engine class owns through its first field.
inline AnimationCurveTpl<float>& NativeOf(ZuvevEngine::AnimationCurve& curve) { return *static_cast<AnimationCurveTpl<float>*>(curve.m_Ptr); }
inline GradientNEW& NativeOf(ZuvevEngine::Gradient& gradient) { return *static_cast<GradientNEW*>(gradient.m_Ptr); }
inline ::RectOffset& NativeOf(ZuvevEngine::RectOffset& offset) { return *static_cast<::RectOffset*>(offset.m_NativePtr); }

// The field tests' assembly over the engine assembly, with every internal
// call registered: the wrapped engine classes make and free their records
// through them.
class ScriptFieldTest : public MonoManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static ScriptingClassPtr Class(const char* name);
    // A new constructed object of the class.
    static ScriptingObjectPtr New(const char* name);
    // A method cache of the class, released at the end of the test.
    MonoScriptCache* Cache(const char* name);

public:
    // A new AllKinds with a value in each single-valued field, the reference
    // field holding reference. The matrix, the wrapped engine classes, the
    // arrays and the lists are left to the caller.
    static Game::AllKinds* NewAllKindsWithValues(ScriptingObjectPtr reference);

private:
    std::vector<MonoScriptCache*> m_Caches;
};
