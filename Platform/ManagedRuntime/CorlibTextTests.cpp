#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidChar.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidEncoding.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Platform/ManagedRuntime/Vu2RidRegex.h"
#include "Platform/ManagedRuntime/Vu2RidStringBuilder.h"

using namespace CorlibTest;
using System::String;

namespace TextTests
{
    enum class Side : int32_t { None = 0, A = 1, B = 2, C = 4 };
    enum class Colour : uint8_t { Red = 1, Green = 2 };

    // Overrides Object's methods in C++ without registering them: every
    // caller, the library's helpers and formatting included, reaches them.
    class Labelled : public System::Object
    {
        VU2RID_CLASS(Labelled, System::Object)
    public:
        int32_t m_Id;
        bool Equals(System::Object* other) override
        {
            return Vu2Rid::Is<Labelled>(other) && static_cast<Labelled*>(other)->m_Id == m_Id;
        }
        int32_t GetHashCode() override { return m_Id; }
        String* ToString() override { return Vu2Rid::NewString(("label " + std::to_string(m_Id)).c_str()); }
        static Labelled* Make(int32_t id)
        {
            auto* labelled = Vu2Rid::New<Labelled>();
            labelled->m_Id = id;
            return labelled;
        }
    };

    // A struct without methods of its own: its box has ValueType's defaults.
    struct Span
    {
        VU2RID_STRUCT(Span);
        float m_Start;
        String* m_Name;
    };
}
VU2RID_DESCRIBE(TextTests::Labelled) { VU2RID_FIELD(m_Id); }
VU2RID_DESCRIBE(TextTests::Span)
{
    VU2RID_FIELD(m_Start);
    VU2RID_FIELD(m_Name);
}

namespace TextTests
{
    void RegisterTextImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("TextTests.dll");
        Vu2Rid::RegisterClass<Labelled>(image, "TextTests", "Labelled");
        Vu2Rid::RegisterValueType<Span>(image, "TextTests", "Span");
        Vu2Rid::RegisterEnum<Side>(image, "TextTests", "Side", {{"None", Side::None}, {"A", Side::A}, {"B", Side::B}, {"C", Side::C}}, true);
        Vu2Rid::RegisterEnum<Colour>(image, "TextTests", "Colour", {{"Red", Colour::Red}, {"Green", Colour::Green}});
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterTextImage), true);
}

TEST_F(Corlib, Format_PlacesEscapesAndAlignsItsArguments)
{
    EXPECT_EQ("1 and x", U8(String::Format(S("{0} and {1}"), 1, S("x"))));
    EXPECT_EQ("{0}", U8(String::Format(S("{{0}}"), 1)));
    EXPECT_EQ("  42|42  ", U8(String::Format(S("{0,4}|{0,-4}"), 42)));
    EXPECT_EQ("[] [True] [b]", U8(String::Format(S("[{0}] [{1}] [{2}]"), static_cast<System::Object*>(nullptr), true, u'b')));
    EXPECT_EQ("x00ff", U8(String::Format(S("x{0:x4}"), 255)));
    Vu2Rid::ArrayOf<System::Object*> args = Vu2Rid::ArrayOf<System::Object*>::New(2);
    args[0] = S("p");
    args[1] = S("q");
    EXPECT_EQ("q-p", U8(String::Format(S("{1}-{0}"), args)));
}

TEST_F(Corlib, Format_NumberFormats_AndDefaultTexts)
{
    struct Case
    {
        const char* format;
        String* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:F2}", String::Format(S("{0:F2}"), 2.5f), "2.50"},
        {"{0:F0}", String::Format(S("{0:F0}"), 2.5), "3"},
        {"{0:F0}", String::Format(S("{0:F0}"), -2.5), "-3"},
        {"{0:F1}", String::Format(S("{0:F1}"), 0.05), "0.1"},
        {"{0:F2}", String::Format(S("{0:F2}"), 9.999), "10.00"},
        {"{0:F2}", String::Format(S("{0:F2}"), 7), "7.00"},
        {"{0:F}", String::Format(S("{0:F}"), 1.0f), "1.00"},
        {"{0:D3}", String::Format(S("{0:D3}"), 7), "007"},
        {"{0:D3}", String::Format(S("{0:D3}"), -7), "-007"},
        {"{0:X4}", String::Format(S("{0:X4}"), 255), "00FF"},
        {"{0:X}", String::Format(S("{0:X}"), -1), "FFFFFFFF"},
        {"{0:X}", String::Format(S("{0:X}"), static_cast<int8_t>(-1)), "FF"},
        {"{0:G}", String::Format(S("{0:G}"), 0.1f), "0.1"},
        {"{0:R}", String::Format(S("{0:R}"), 1.0 / 3.0), "0.3333333333333333"},
        {"{0}", String::Format(S("{0}"), 0.1f), "0.1"},
        {"{0}", String::Format(S("{0}"), 1e20f), "1E+20"},
        {"{0}", String::Format(S("{0}"), 1e-5f), "1E-05"},
        {"{0}", String::Format(S("{0}"), 0.0001), "0.0001"},
        {"{0}", String::Format(S("{0}"), 1e15), "1E+15"},
        {"{0}", String::Format(S("{0}"), 123456789012345.0), "123456789012345"},
        {"{0}", String::Format(S("{0}"), 1.5e-7), "1.5E-07"},
        {"{0}", String::Format(S("{0}"), -2.25f), "-2.25"},
        {"{0}", String::Format(S("{0}"), std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"{0}", String::Format(S("{0}"), -std::numeric_limits<float>::infinity()), "-Infinity"},
        {"{0}", String::Format(S("{0}"), int64_t{-9000000000}), "-9000000000"},
        {"{0}", String::Format(S("{0}"), false), "False"},
        {"{0}", String::Format(S("{0}"), TextTests::Side(3)), "A, B"},
        {"{0}", String::Format(S("{0}"), TextTests::Side::C), "C"},
        {"{0}", String::Format(S("{0}"), TextTests::Side::None), "None"},
        {"{0}", String::Format(S("{0}"), TextTests::Side(8)), "8"},
        {"{0}", String::Format(S("{0}"), TextTests::Colour(3)), "3"},
        {"{0:D}", String::Format(S("{0:D}"), TextTests::Colour::Green), "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, U8(c.text)) << c.format << " -> " << c.expected;
}

TEST_F(Corlib, Format_MalformedTextMissingArgumentsAndUnknownFormats_Raise)
{
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("{1}"), 1); }));
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("{0"), 1); }));
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("{0:Q}"), 1); }));
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("}"), 1); }));
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("{x}"), 1); }));
    EXPECT_EQ("System.FormatException", RaisedBy([] { String::Format(S("{0:D2}"), 1.5); }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([] { String::Format(nullptr, 1); }));
    try
    {
        String::Format(nullptr, 1);
    }
    catch (const Vu2Rid::ManagedException& e)
    {
        EXPECT_EQ("format", U8(static_cast<System::ArgumentException*>(e.Get())->get_ParamName()));
    }
    // Not formattable: a text ignores the format.
    EXPECT_EQ("abc", U8(String::Format(S("{0:Q}"), S("abc"))));
}

TEST_F(Corlib, StringOperations_KeepEmptyPiecesAndCheckTheirRanges)
{
    Vu2Rid::ArrayOf<String*> pieces = S("a\nb\n")->Split(u'\n');
    ASSERT_EQ(3u, pieces.Length());
    EXPECT_EQ("a", U8(pieces[0]));
    EXPECT_EQ("b", U8(pieces[1]));
    EXPECT_EQ("", U8(pieces[2]));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { S("abc")->Substring(2, 5); }));
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { S("abc")->Replace(S(""), S("x")); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { S("abc")->Remove(2, 2); }));
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([] { S("abc")->get_Chars(3); }));

    EXPECT_EQ("c", U8(S("abc")->Substring(2)));
    EXPECT_EQ("ac", U8(S("abc")->Remove(1, 1)));
    EXPECT_EQ("ab", U8(S("abc")->Remove(2)));
    EXPECT_EQ("aXYbc", U8(S("abc")->Insert(1, S("XY"))));
    EXPECT_EQ("x-x-", U8(S("ab-ab-")->Replace(S("ab"), S("x"))));
    EXPECT_EQ("--", U8(S("ab-ab-")->Replace(S("ab"), nullptr)));
    EXPECT_EQ("a_c", U8(S("abc")->Replace(u'b', u'_')));
    EXPECT_EQ("x y", U8(S(" \t x y\n")->Trim()));
    EXPECT_TRUE(S("Version=1")->StartsWith(S("Vers")));
    EXPECT_FALSE(S("Ver")->StartsWith(S("Vers")));
    EXPECT_EQ(2, S("abcabc")->IndexOf(u'c'));
    EXPECT_EQ(5, S("abcabc")->IndexOf(u'c', 3));
    EXPECT_EQ(3, S("abcabc")->IndexOf(S("ab"), 1));
    EXPECT_EQ(4, S("abcabc")->LastIndexOf(S("bc")));
    EXPECT_EQ(-1, S("abc")->LastIndexOf(u'z'));
    Vu2Rid::ArrayOf<char16_t> anyOf = Vu2Rid::ArrayOf<char16_t>::New(2);
    anyOf[0] = u'x';
    anyOf[1] = u'c';
    EXPECT_EQ(2, S("abcx")->IndexOfAny(anyOf));
    EXPECT_EQ("straße é", U8(S("STRAßE É")->ToLowerInvariant()));
    EXPECT_TRUE(String::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(String::IsNullOrEmpty(S("")));
    EXPECT_FALSE(String::IsNullOrEmpty(S(" ")));
    EXPECT_EQ("ab", U8(String::Concat(S("a"), nullptr, S("b"))));
    EXPECT_EQ("x1.5True", U8(String::Concat(S("x"), 1.5, true)));
}

TEST_F(Corlib, CharAndHash_FollowTheInvariantTables)
{
    EXPECT_EQ(u'É', System::Char::ToUpper(u'é'));
    EXPECT_EQ(u'é', System::Char::ToLower(u'É'));
    EXPECT_TRUE(System::Char::IsLetter(u'é'));
    EXPECT_TRUE(System::Char::IsUpper(u'É'));
    EXPECT_FALSE(System::Char::IsUpper(u'é'));
    EXPECT_FALSE(System::Char::IsLetter(u'1'));
    EXPECT_FALSE(System::Char::IsLetter(static_cast<char16_t>(0xD800)));
    EXPECT_EQ(-2128831035, S("")->GetHashCode());
    EXPECT_EQ(S("Label")->GetHashCode(), S("Label")->GetHashCode());
    EXPECT_NE(S("Label")->GetHashCode(), S("label")->GetHashCode());
}

TEST_F(Corlib, ObjectEquality_BoxesByExactTypeAndValue)
{
    auto box = [](auto value) { return Vu2Rid::AsObject(value); };
    EXPECT_TRUE(Vu2Rid::ObjectEquals(box(3), box(3)));
    EXPECT_FALSE(Vu2Rid::ObjectEquals(box(3), box(int64_t{3})));
    EXPECT_TRUE(Vu2Rid::ObjectEquals(box(std::nanf("")), box(std::nanf(""))));
    EXPECT_TRUE(Vu2Rid::ObjectEquals(box(0.0f), box(-0.0f)));
    EXPECT_EQ(Vu2Rid::ObjectHashCode(box(0.0f)), Vu2Rid::ObjectHashCode(box(-0.0f)));
    EXPECT_TRUE(Vu2Rid::ObjectEquals(S("ab"), S("ab")));
    EXPECT_FALSE(Vu2Rid::ObjectEquals(S("ab"), nullptr));
    EXPECT_TRUE(Vu2Rid::ObjectEquals(nullptr, nullptr));
    EXPECT_TRUE(Vu2Rid::ObjectEquals(box(TextTests::Side::A), box(TextTests::Side::A)));
    EXPECT_FALSE(Vu2Rid::ObjectEquals(box(TextTests::Side::A), box(1)));
    EXPECT_EQ("TextTests.Side", [] {
        std::u16string name;
        Vu2Rid::AppendFullTypeName(name, Vu2Rid::ClassOf<TextTests::Side>());
        return String::New(name)->ToUTF8();
    }());
}

// What a caller holding only System::Object* gets from the virtual methods:
// the same rules as the helpers above, and a C++ override wherever it is.
TEST_F(Corlib, ObjectMethods_ThroughTheVirtuals_FollowTheLibraryRules)
{
    using TextTests::Labelled;
    using TextTests::Span;
    auto box = [](auto value) { return Vu2Rid::AsObject(value); };
    struct Pair
    {
        System::Object* a;
        System::Object* b;
        bool equal;
    };
    const Pair pairs[] = {
        {S("ab"), S("ab"), true},
        {S("ab"), S("aB"), false},
        {box(3), box(3), true},
        {box(3), box(int64_t{3}), false},
        {box(std::nanf("")), box(std::nanf("")), true},
        {box(TextTests::Side::A), box(TextTests::Side::A), true},
        {box(TextTests::Side::A), box(1), false},
        {box(Span{1.5f, S("x")}), box(Span{1.5f, S("x")}), true},
        {box(Span{1.5f, S("x")}), box(Span{1.5f, S("y")}), false},
        {box(Span{1.5f, nullptr}), box(1.5f), false},
        {Labelled::Make(7), Labelled::Make(7), true},
        {Labelled::Make(7), Labelled::Make(8), false},
        {Vu2Rid::New<System::Object>(), Vu2Rid::New<System::Object>(), false},
    };
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(U8(Vu2Rid::ObjectToString(p.a)) + " / " + U8(Vu2Rid::ObjectToString(p.b)));
        EXPECT_EQ(p.equal, p.a->Equals(p.b));
        EXPECT_EQ(p.equal, p.b->Equals(p.a));
        EXPECT_EQ(p.equal, Vu2Rid::ObjectEquals(p.a, p.b));
        EXPECT_FALSE(p.a->Equals(nullptr));
        if (p.equal)
        {
            EXPECT_EQ(p.a->GetHashCode(), p.b->GetHashCode());
        }
        EXPECT_EQ(p.a->GetHashCode(), Vu2Rid::ObjectHashCode(p.a));
    }

    struct Text
    {
        System::Object* object;
        const char* text;
    };
    const Text texts[] = {
        {box(1.5f), "1.5"},
        {box(true), "True"},
        {box(uint64_t{18446744073709551615u}), "18446744073709551615"},
        {box(static_cast<TextTests::Side>(3)), "A, B"},
        {box(Span{}), "TextTests.Span"},
        {Labelled::Make(7), "label 7"},
        {Vu2Rid::New<System::Object>(), "System.Object"},
    };
    for (const Text& t : texts)
    {
        EXPECT_EQ(t.text, U8(t.object->ToString()));
        EXPECT_EQ(t.text, U8(String::Format(S("{0}"), t.object)));
    }
}

TEST_F(Corlib, StringBuilder_GrowsFromItsCapacity)
{
    System::Text::StringBuilder* builder = System::Text::StringBuilder::New(2);
    EXPECT_EQ(2, builder->get_Capacity());
    builder->Append(S("ab"))->Append(u'c')->Append(12)->Append(0.5f)->Append(static_cast<String*>(nullptr));
    EXPECT_EQ("abc120.5", U8(builder->ToString()));
    EXPECT_GE(builder->get_Capacity(), builder->get_Length());
    builder->set_Length(2);
    EXPECT_EQ("ab", U8(builder->ToString()));
    builder->Clear();
    EXPECT_EQ("", U8(builder->ToString()));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { System::Text::StringBuilder::New(-1); }));
}

namespace
{
    std::vector<int> Bytes(Vu2Rid::ArrayOf<uint8_t> bytes)
    {
        std::vector<int> out;
        for (uintptr_t i = 0; i < bytes.Length(); ++i)
            out.push_back(bytes[i]);
        return out;
    }
}

TEST_F(Corlib, Encoding_ReplacesWhatItCannotExpress)
{
    System::Text::Encoding* utf8 = System::Text::Encoding::get_UTF8();
    System::Text::Encoding* ascii = System::Text::Encoding::get_ASCII();
    EXPECT_EQ((std::vector<int>{0xC3, 0xA9}), Bytes(utf8->GetBytes(S("é"))));
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ((std::vector<int>{'a', 0xEF, 0xBF, 0xBD, 'b'}), Bytes(utf8->GetBytes(String::New(lone, 3))));
    EXPECT_EQ((std::vector<int>{0x3F}), Bytes(ascii->GetBytes(S("é"))));
    EXPECT_EQ((std::vector<int>{0x3F, 'x'}), Bytes(ascii->GetBytes(S("\xF0\x9F\x98\x80x"))));
    EXPECT_EQ("é", U8(utf8->GetString(utf8->GetBytes(S("é")))));
    Vu2Rid::ArrayOf<uint8_t> high = Vu2Rid::ArrayOf<uint8_t>::New(2);
    high[0] = 'a';
    high[1] = 0xE9;
    EXPECT_EQ("a?", U8(ascii->GetString(high)));
    EXPECT_EQ("a\xEF\xBF\xBD", U8(utf8->GetString(high)));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { utf8->GetString(high, 1, 2); }));
}

TEST_F(Corlib, RegexReplace_SubstitutesGroups_AndABadPatternRaises)
{
    using System::Text::RegularExpressions::Regex;
    EXPECT_EQ("A", U8(Regex::Replace(S("A, Version=1.2.3.4"), S(", Version=\\d+(\\.\\d+){3}"), S(""))));
    EXPECT_EQ("System.ArgumentException", RaisedBy([] { Regex::Replace(S("x"), S("(unclosed"), S("")); }));
    EXPECT_EQ("b-a c-d", U8(Regex::Replace(S("a-b d-c"), S("(\\w)-(\\w)"), S("$2-$1"))));
    EXPECT_EQ("[a]$ [b]$", U8(Regex::Replace(S("a b"), S("(\\w)"), S("[${1}]$$"))));
    EXPECT_EQ("$9x", U8(Regex::Replace(S("x"), S("^"), S("$9"))));
    EXPECT_EQ("-a-b-", U8(Regex::Replace(S("ab"), S(""), S("-"))));
    String* unchanged = S("nothing here");
    EXPECT_EQ(unchanged, Regex::Replace(unchanged, S("\\d"), S("#")));
}

TEST_F(Corlib, OrdinalIgnoreCase_UsesSimpleUpperCaseMapping)
{
    System::StringComparer* comparer = System::StringComparer::get_OrdinalIgnoreCase();
    EXPECT_TRUE(comparer->Equals(S("Label"), S("label")));
    EXPECT_EQ(comparer->GetHashCode(S("Label")), comparer->GetHashCode(S("lABEL")));
    EXPECT_TRUE(comparer->Equals(S("é"), S("É")));
    EXPECT_FALSE(comparer->Equals(S("Label"), S("Labels")));
    EXPECT_LT(comparer->Compare(S("a"), S("B")), 0);
}
