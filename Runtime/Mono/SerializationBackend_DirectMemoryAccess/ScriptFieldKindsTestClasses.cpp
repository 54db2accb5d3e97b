#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldKindsTestClasses.h"

#include "Platform/ManagedRuntime/Vu2RidTesting.h"

VU2RID_DESCRIBE(Game::Texture2D) {}
VU2RID_DESCRIBE(Game::TreeKinds)
{
    VU2RID_FIELD(m_Bool); VU2RID_FIELD(m_Char); VU2RID_FIELD(m_IntEnum); VU2RID_FIELD(m_ByteEnum); VU2RID_FIELD(m_LongEnum);
    VU2RID_FIELD(m_Ints); VU2RID_FIELD(m_Bytes); VU2RID_FIELD(m_String); VU2RID_FIELD(m_Texture); VU2RID_FIELD(m_Inners);
    VU2RID_FIELD(m_Rect); VU2RID_FIELD(m_Color); VU2RID_FIELD(m_Color32); VU2RID_FIELD(m_Mask); VU2RID_FIELD(m_Vector);
    VU2RID_FIELD(m_Inner);
}
VU2RID_DESCRIBE(Game::Checked)
{
    VU2RID_FIELD(m_A); VU2RID_FIELD(m_B); VU2RID_FIELD(m_Int); VU2RID_FIELD(m_Float); VU2RID_FIELD(m_Double); VU2RID_FIELD(m_Bool);
    VU2RID_FIELD(m_UInt); VU2RID_FIELD(m_Long); VU2RID_FIELD(m_Color); VU2RID_FIELD(m_Vector); VU2RID_FIELD(m_String);
    VU2RID_FIELD(m_Array); VU2RID_FIELD(m_Reference); VU2RID_FIELD(m_Floats); VU2RID_FIELD(m_Kept); VU2RID_FIELD(m_List);
    VU2RID_FIELD(m_Short); VU2RID_FIELD(m_Byte); VU2RID_FIELD(m_Inner);
    VU2RID_FIELD(m_Renamed).Attribute<ZuvevEngine::Serialization::FormerlySerializedAsAttribute>("m_OldName");
    VU2RID_FIELD(m_Points);
}
VU2RID_DESCRIBE(Game::GUISkin) { VU2RID_FIELD(m_CustomStyles); }
VU2RID_DESCRIBE(Game::Swapped)
{
    VU2RID_FIELD(m_Color32); VU2RID_FIELD(m_Mask); VU2RID_FIELD(m_Long); VU2RID_FIELD(m_Double); VU2RID_FIELD(m_Bool);
    VU2RID_FIELD(m_Byte); VU2RID_FIELD(m_Shorts); VU2RID_FIELD(m_String); VU2RID_FIELD(m_After); VU2RID_FIELD(m_Reference);
}
VU2RID_DESCRIBE(Game::Plain)
{
    VU2RID_FIELD(m_Number); VU2RID_FIELD(m_Text); VU2RID_FIELD(m_Vector); VU2RID_FIELD(m_Numbers); VU2RID_FIELD(m_Point);
}
VU2RID_DESCRIBE(Game::Slot)
{
    VU2RID_FIELD(count);
    VU2RID_FIELD(item);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::Refs)
{
    VU2RID_FIELD(m_Number); VU2RID_FIELD(m_Ref); VU2RID_FIELD(m_Null); VU2RID_FIELD(m_RefArray); VU2RID_FIELD(m_NullArray);
    VU2RID_FIELD(m_NullList); VU2RID_FIELD(m_Slot); VU2RID_FIELD(m_Slots); VU2RID_FIELD(m_Inner); VU2RID_FIELD(m_Style);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
}
VU2RID_DESCRIBE(Game::TypedRefs)
{
    VU2RID_FIELD(m_Texture); VU2RID_FIELD(m_Script); VU2RID_FIELD(m_Textures); VU2RID_FIELD(m_Scripts);
}

void Game::RegisterFieldKindTestClasses(Vu2RidImage* image)
{
    using Vu2Rid::RegisterClass;
    const char* ns = "Game";
    RegisterClass<Texture2D>(image, ns, "Texture2D");
    RegisterClass<TreeKinds>(image, ns, "TreeKinds");
    RegisterClass<Checked>(image, ns, "Checked");
    RegisterClass<GUISkin>(image, ns, "GUISkin");
    RegisterClass<Swapped>(image, ns, "Swapped");
    RegisterClass<Plain>(image, ns, "Plain");
    Vu2Rid::RegisterValueType<Slot>(image, ns, "Slot");
    RegisterClass<Refs>(image, ns, "Refs");
    Vu2Rid::RegisterGenericInstanceOnce<List<Plain*> >(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<Plain>()});
    RegisterClass<TypedRefs>(image, ns, "TypedRefs");
}
