#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/BaseClasses/CommonStringTable.h"

namespace
{
    struct CommonEntry
    {
        int offset;
        const char* text;
    };

    // The file-format table: every entry at its byte offset.
    const CommonEntry kCommonStrings[] = {
        { 0, "AABB" }, { 5, "AnimationClip" }, { 19, "AnimationCurve" }, { 34, "AnimationState" },
        { 49, "Array" }, { 55, "Base" }, { 60, "BitField" }, { 69, "bitset" },
        { 76, "bool" }, { 81, "char" }, { 86, "ColorRGBA" }, { 96, "Component" },
        { 106, "data" }, { 111, "deque" }, { 117, "double" }, { 124, "dynamic_array" },
        { 138, "FastPropertyName" }, { 155, "first" }, { 161, "float" }, { 167, "Font" },
        { 172, "GameObject" }, { 183, "Generic Mono" }, { 196, "GradientNEW" }, { 208, "GUID" },
        { 213, "GUIStyle" }, { 222, "int" }, { 226, "list" }, { 231, "long long" },
        { 241, "map" }, { 245, "Matrix4x4f" }, { 256, "MdFour" }, { 263, "MonoBehaviour" },
        { 277, "MonoScript" }, { 288, "m_ByteSize" }, { 299, "m_Curve" }, { 307, "m_EditorClassIdentifier" },
        { 331, "m_EditorHideFlags" }, { 349, "m_Enabled" }, { 359, "m_ExtensionPtr" }, { 374, "m_GameObject" },
        { 387, "m_Index" }, { 395, "m_IsArray" }, { 405, "m_IsStatic" }, { 416, "m_MetaFlag" },
        { 427, "m_Name" }, { 434, "m_ObjectHideFlags" }, { 452, "m_PrefabInternal" }, { 469, "m_PrefabParentObject" },
        { 490, "m_Script" }, { 499, "m_StaticEditorFlags" }, { 519, "m_Type" }, { 526, "m_Version" },
        { 536, "Object" }, { 543, "pair" }, { 548, "PPtr<Component>" }, { 564, "PPtr<GameObject>" },
        { 581, "PPtr<Material>" }, { 596, "PPtr<MonoBehaviour>" }, { 616, "PPtr<MonoScript>" }, { 633, "PPtr<Object>" },
        { 646, "PPtr<Prefab>" }, { 659, "PPtr<Sprite>" }, { 672, "PPtr<TextAsset>" }, { 688, "PPtr<Texture>" },
        { 702, "PPtr<Texture2D>" }, { 718, "PPtr<Transform>" }, { 734, "Prefab" }, { 741, "Quaternionf" },
        { 753, "Rectf" }, { 759, "RectInt" }, { 767, "RectOffset" }, { 778, "second" },
        { 785, "set" }, { 789, "short" }, { 795, "size" }, { 800, "SInt16" },
        { 807, "SInt32" }, { 814, "SInt64" }, { 821, "SInt8" }, { 827, "staticvector" },
        { 840, "string" }, { 847, "TextAsset" }, { 857, "TextMesh" }, { 866, "Texture" },
        { 874, "Texture2D" }, { 884, "Transform" }, { 894, "TypelessData" }, { 907, "UInt16" },
        { 914, "UInt32" }, { 921, "UInt64" }, { 928, "UInt8" }, { 934, "unsigned int" },
        { 947, "unsigned long long" }, { 966, "unsigned short" }, { 981, "vector" }, { 988, "Vector2f" },
        { 997, "Vector3f" }, { 1006, "Vector4f" }, { 1015, "m_ScriptingClassIdentifier" }, { 1042, "" },
    };
}

TEST(CommonString, Buffer_Holds100TextsIn1043Bytes)
{
    EXPECT_EQ(1043, Zuvev::CommonString::BufferEnd - Zuvev::CommonString::BufferBegin);
    ASSERT_EQ(100u, sizeof(kCommonStrings) / sizeof(kCommonStrings[0]));
    int count = 0;
    for (const char* text = Zuvev::CommonString::BufferBegin; text < Zuvev::CommonString::BufferEnd; text += std::strlen(text) + 1)
        ++count;
    EXPECT_EQ(100, count);
    EXPECT_EQ('\0', Zuvev::CommonString::BufferEnd[-1]);
}

TEST(CommonString, FindCommonString_FindsEveryEntryAtItsOffset)
{
    const CommonStringTable* table = GetCommonStringTable();
    ASSERT_NE(nullptr, table);
    for (const CommonEntry& entry : kCommonStrings)
    {
        const std::string copy = entry.text;  // not a pointer into the buffer
        EXPECT_STREQ(entry.text, Zuvev::CommonString::BufferBegin + entry.offset);
        EXPECT_EQ(Zuvev::CommonString::BufferBegin + entry.offset, table->FindCommonString(copy.c_str())) << entry.text;
    }
}

TEST(CommonString, FindCommonString_OtherTexts)
{
    const CommonStringTable* table = GetCommonStringTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(nullptr, table->FindCommonString("m_name")) << "case matters";
    EXPECT_EQ(nullptr, table->FindCommonString("m_Nam"));
    EXPECT_EQ(nullptr, table->FindCommonString("PPtr<Mesh>"));
    EXPECT_EQ(nullptr, table->FindCommonString("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(nullptr, table->FindCommonString(nullptr));
    // A pointer into the buffer is common by definition, even inside an entry.
    const char* insideAnEntry = Zuvev::CommonString::BufferBegin + 14;  // "Clip" of "AnimationClip"
    EXPECT_EQ(insideAnEntry, table->FindCommonString(insideAnEntry));
}

TEST(CommonString, Literals_PointAtTheirEntries)
{
    using namespace Zuvev::CommonString;
    const struct { const char* literal; const char* text; } literals[] = {
        { gLiteral_bool, "bool" }, { gLiteral_char, "char" }, { gLiteral_ColorRGBA, "ColorRGBA" }, { gLiteral_double, "double" },
        { gLiteral_first, "first" }, { gLiteral_float, "float" }, { gLiteral_int, "int" }, { gLiteral_map, "map" },
        { gLiteral_pair, "pair" }, { gLiteral_PPtr_Material, "PPtr<Material>" }, { gLiteral_PPtr_Object, "PPtr<Object>" },
        { gLiteral_PPtr_Sprite, "PPtr<Sprite>" }, { gLiteral_Quaternionf, "Quaternionf" }, { gLiteral_Rectf, "Rectf" },
        { gLiteral_second, "second" }, { gLiteral_set, "set" }, { gLiteral_SInt16, "SInt16" }, { gLiteral_SInt32, "SInt32" },
        { gLiteral_SInt64, "SInt64" }, { gLiteral_SInt8, "SInt8" }, { gLiteral_staticvector, "staticvector" },
        { gLiteral_string, "string" }, { gLiteral_UInt16, "UInt16" }, { gLiteral_UInt32, "UInt32" }, { gLiteral_UInt64, "UInt64" },
        { gLiteral_UInt8, "UInt8" }, { gLiteral_unsigned_int, "unsigned int" }, { gLiteral_vector, "vector" },
        { gLiteral_Vector2f, "Vector2f" }, { gLiteral_Vector3f, "Vector3f" }, { gLiteral_Vector4f, "Vector4f" }, { gLiteralEmpty, "" },
    };
    for (const auto& l : literals)
    {
        EXPECT_TRUE(IsInBuffer(l.literal)) << l.text;
        EXPECT_STREQ(l.text, l.literal);
        EXPECT_TRUE(l.literal == BufferBegin || l.literal[-1] == '\0') << l.text << " must start an entry";
    }
    EXPECT_EQ(BufferBegin + 1042, gLiteralEmpty);
}

TEST(CommonString, Hash_IsTheElfHash)
{
    EXPECT_EQ(0u, CommonStringTable::Hash(""));
    EXPECT_EQ(0x743u, CommonStringTable::Hash("ms"));
    EXPECT_EQ(0x3761A22u, CommonStringTable::Hash("m_ScriptingClassIdentifier"));  // long enough to fold the high bits
    EXPECT_EQ(0xFFF23F4u, CommonStringTable::Hash("\xC3\xA9t")) << "bytes above 0x7F count as negative";
}
