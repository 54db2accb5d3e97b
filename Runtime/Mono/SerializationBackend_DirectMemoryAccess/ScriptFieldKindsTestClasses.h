#pragma once
// Script classes of the type-tree, checked-read, reference-walk and
// byte-swapped-read tests, registered into the field tests' assembly.

#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"

namespace Game
{
    // An engine class of its own name: references to it are typed by it.
    class Texture2D : public ZuvevEngine::Texture
    {
        VU2RID_CLASS(Texture2D, ZuvevEngine::Texture)
    };

    // The fields of the golden node table.
    class TreeKinds : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TreeKinds, ZuvevEngine::MonoBehaviour)
    public:
        bool m_Bool;
        char16_t m_Char;
        IntEnum m_IntEnum;
        ByteEnum m_ByteEnum;
        LongEnum m_LongEnum;
        ArrayOf<int32_t> m_Ints;
        ArrayOf<uint8_t> m_Bytes;
        System::String* m_String;
        ZuvevEngine::ObjectRef<Texture2D> m_Texture;
        List<Inner*>* m_Inners;
        Rect m_Rect;
        Color m_Color;
        Color32 m_Color32;
        LayerMask m_Mask;
        Vector3 m_Vector;
        Inner* m_Inner;
    };

    // The fields of the checked-read table, each with a value set before the read.
    class Checked : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Checked, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_A;
        int32_t m_B;
        int32_t m_Int;
        float m_Float;
        double m_Double;
        bool m_Bool;
        uint32_t m_UInt;
        int64_t m_Long;
        Color m_Color;
        Vector3 m_Vector;
        System::String* m_String;
        ArrayOf<int32_t> m_Array;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Reference;
        ArrayOf<float> m_Floats;
        ArrayOf<int32_t> m_Kept;
        List<int32_t>* m_List;
        int16_t m_Short;
        uint8_t m_Byte;
        Inner* m_Inner;
        int32_t m_Renamed;
        ArrayOf<Point> m_Points;
    };

    // A class of the name whose stored "customStyles" field is its m_CustomStyles.
    class GUISkin : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GUISkin, ZuvevEngine::MonoBehaviour)
    public:
        ArrayOf<int32_t> m_CustomStyles;
    };

    // Values of the byte-swapped cases.
    class Swapped : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Swapped, ZuvevEngine::MonoBehaviour)
    public:
        Color32 m_Color32;
        LayerMask m_Mask;
        int64_t m_Long;
        double m_Double;
        bool m_Bool;
        uint8_t m_Byte;
        ArrayOf<int16_t> m_Shorts;
        System::String* m_String;
        int32_t m_After;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Reference;
    };

    // Numbers and strings only, without callbacks: nothing for the walker.
    class Plain : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Plain, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Number;
        System::String* m_Text;
        Vector3 m_Vector;
        ArrayOf<int32_t> m_Numbers;
        Point m_Point;
    };

    // A nested serializable struct that holds a reference.
    struct Slot
    {
        VU2RID_STRUCT(Slot);
        int32_t count;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> item;
    };

    // References in every position the walker visits, with callbacks.
    class Refs : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Refs, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Number;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Ref;
        ZuvevEngine::ObjectRef<ZuvevEngine::Object> m_Null;
        ArrayOf<ZuvevEngine::Object*> m_RefArray;
        ArrayOf<ZuvevEngine::Object*> m_NullArray;
        List<ZuvevEngine::Object*>* m_NullList;
        Slot m_Slot;
        ArrayOf<Slot> m_Slots;
        Inner* m_Inner;
        GUIStyle* m_Style;
        virtual void OnBeforeSerialize() { CallbackLog::Text() += "Refs.Before;"; }
        virtual void OnAfterDeserialize() { CallbackLog::Text() += "Refs.After;"; }
    };

    // References typed by an engine class and by a script class, single and
    // in an array and a list.
    class TypedRefs : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TypedRefs, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Texture> m_Texture;
        ZuvevEngine::ObjectRef<Plain> m_Script;
        ArrayOf<ZuvevEngine::Texture*> m_Textures;
        List<Plain*>* m_Scripts;
    };

    // Into the field tests' assembly, after its own classes.
    void RegisterFieldKindTestClasses(Vu2RidImage* image);
}
