#pragma once
// The script classes of the script-field fuzz target and its seed writer, in
// the assembly "Assembly-FieldFuzz.dll": one class with a field of every
// kind (arrays, lists and nested objects included), and an older layout of it
// with fields reordered, retyped and renamed, whose data the checked reader
// converts. Also the runtime and scripting manager both executables start.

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
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Runtime/Scripting/MonoScriptCache.h"

namespace FieldFuzz
{
    using Vu2Rid::ArrayOf;
    using System::Collections::Generic::List;

    struct Pair
    {
        VU2RID_STRUCT(Pair);
        int32_t count;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> item;
    };
    // A nested class with callbacks.
    class Node : public System::Object
    {
        VU2RID_CLASS(Node, System::Object)
    public:
        int32_t m_Value;
        System::String* m_Text;
        ArrayOf<int32_t> m_Values;
        virtual void OnBeforeSerialize() {}
        virtual void OnAfterDeserialize() {}
    };
    // Elements that store no bytes, in rows.
    class Marker : public System::Object
    {
        VU2RID_CLASS(Marker, System::Object)
    };
    class Row : public System::Object
    {
        VU2RID_CLASS(Row, System::Object)
    public:
        ArrayOf<Marker*> m_Markers;
    };
    // Two classes that refer to each other down to the depth limit.
    class Chain;
    class Link : public System::Object
    {
        VU2RID_CLASS(Link, System::Object)
    public:
        int32_t m_Depth;
        Chain* m_Next;
    };
    class Chain : public System::Object
    {
        VU2RID_CLASS(Chain, System::Object)
    public:
        ArrayOf<Link*> m_Links;
    };

    class Everything : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Everything, ZuvevEngine::MonoBehaviour)
    public:
        bool m_Bool;
        char16_t m_Char;
        int16_t m_Short;
        int32_t m_Int;
        int64_t m_Long;
        float m_Float;
        double m_Double;
        System::String* m_String;
        ZuvevEngine::Vector2 m_Vector2;
        ZuvevEngine::Vector3 m_Vector3;
        ZuvevEngine::Quaternion m_Rotation;
        ZuvevEngine::Rect m_Rect;
        ZuvevEngine::Matrix4x4 m_Matrix;
        ZuvevEngine::Bounds m_Bounds;
        ZuvevEngine::Color m_Color;
        ZuvevEngine::Color32 m_Color32;
        ZuvevEngine::LayerMask m_Mask;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Reference;
        ZuvevEngine::AnimationCurve* m_Curve;
        ZuvevEngine::Gradient* m_Gradient;
        ZuvevEngine::RectOffset* m_Offset;
        Node* m_Node;
        Pair m_Pair;
        Chain* m_Chain;
        ArrayOf<bool> m_Bools;
        ArrayOf<uint8_t> m_Bytes;
        ArrayOf<int16_t> m_Shorts;
        ArrayOf<int32_t> m_Ints;
        ArrayOf<double> m_Doubles;
        ArrayOf<System::String*> m_Strings;
        ArrayOf<ZuvevEngine::Vector3> m_Vectors;
        ArrayOf<ZuvevEngine::Color32> m_Colors;
        ArrayOf<ZuvevEngine::Object*> m_References;
        ArrayOf<ZuvevEngine::AnimationCurve*> m_Curves;
        ArrayOf<Node*> m_Nodes;
        ArrayOf<Pair> m_Pairs;
        ArrayOf<Row*> m_Rows;
        List<int32_t>* m_IntList;
        List<Node*>* m_NodeList;
        // Typed references: an object of another class reads as null.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> m_Transform;
        ZuvevEngine::ObjectRef<Everything> m_Other;
        ArrayOf<ZuvevEngine::Transform*> m_Transforms;
        ArrayOf<Everything*> m_Others;
    };

    // An older layout: fields in another order, of other types, one renamed, one dropped.
    class Older : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Older, ZuvevEngine::MonoBehaviour)
    public:
        float m_Int;
        int32_t m_Float;
        System::String* m_Reference;
        ArrayOf<int32_t> m_Doubles;
        int32_t m_Strings;
        ArrayOf<ZuvevEngine::Vector2> m_Vectors;
        int32_t m_Bool;
        ArrayOf<Node*> m_Nodes;
        int64_t m_Long;
        ArrayOf<int32_t> m_Rows;
        ZuvevEngine::Color32 m_Color;
    };

    struct Classes
    {
        ScriptingClassPtr everything = nullptr;
        ScriptingClassPtr older = nullptr;
        MonoScriptCache* everythingCache = nullptr;
        MonoScriptCache* olderCache = nullptr;
        // Engine objects that stored references can name, by fixed instance
        // IDs (the seeds store them): wrappers of a transform, of an
        // Everything script and of a plain engine object.
        static constexpr int kTargetCount = 3;
        int targetIDs[kTargetCount] = {};
        ScriptingObjectPtr targets[kTargetCount] = {};
    };

    // Starts the runtime with the engine assembly and this one, registers every
    // internal call (the wrapped engine classes make their records through
    // them), awakens a scripting manager over both assemblies, makes the
    // classes' method caches and the reference targets. Once per process.
    const Classes& StartRuntime();

    // The script fields of an object, as the root of a stored object.
    struct StoredFields
    {
        ScriptingObjectPtr object;
        ScriptingClassPtr klass;
        MonoScriptCache* cache;
        template<class TF>
        void Transfer(TF& transfer);
    };
}
