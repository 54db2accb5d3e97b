#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderErrorsText.h"
#include "Runtime/Shaders/ShaderParser/ShaderLexer.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "ShaderGrammar.hpp"

using namespace DadedoRoz;

namespace
{
    // One token as text: "KIND" or "KIND value"; single characters as 'c'.
    struct ScannedToken
    {
        std::string text;
        int line;
    };

    std::string KindName(int kind)
    {
        switch (kind)
        {
        case SHADER: return "SHADER";
        case IDENT: return "IDENT";
        case STRING: return "STRING";
        case PROPREF: return "PROPREF";
        case NUMBER: return "NUMBER";
        case ZTEST: return "ZTEST";
        case COMPARE: return "COMPARE";
        case BLEND: return "BLEND";
        case MASKBITS: return "MASKBITS";
        case COMBSRC: return "COMBSRC";
        case BLENDFACTOR: return "BLENDFACTOR";
        case CONSTANTCOLOR: return "CONSTANTCOLOR";
        case COLOR: return "COLOR";
        case BIND: return "BIND";
        case CHANNEL: return "CHANNEL";
        case TEXDIM: return "TEXDIM";
        case SETTEXTURE: return "SETTEXTURE";
        case COLORMATMODE: return "COLORMATMODE";
        case CULLMODE: return "CULLMODE";
        case COLORMASK: return "COLORMASK";
        case COLORMATERIAL: return "COLORMATERIAL";
        default: return "kind " + std::to_string(kind);
        }
    }

    // Scans one text with a string pool and an error list, as a parse does.
    class ShaderLexer : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_ParserAllocator = new StackAllocator(32 * 1024, "ALLOC_TEMP_STRINGS");
            g_ParserCurrentErrors = &errors;
        }
        void TearDown() override
        {
            TearDownLexer();
            delete g_ParserAllocator;
            g_ParserAllocator = nullptr;
            g_ParserCurrentErrors = nullptr;
        }

        std::vector<ScannedToken> Scan(const std::string& text)
        {
            std::vector<ScannedToken> tokens;
            SetupLexer(text.data(), text.size());
            while (int kind = yylex())
            {
                std::string token;
                if (kind < 256)
                    token = std::string("'") + (char)kind + "'";
                else
                    token = KindName(kind);
                if (kind == IDENT || kind == STRING || kind == PROPREF)
                {
                    token += " " + std::string(yylval.str);
                    g_ParserAllocator->Deallocate(yylval.str);
                }
                else if (kind == NUMBER)
                {
                    char number[32];
                    std::snprintf(number, sizeof(number), " %g", yylval.f);
                    token += number;
                }
                else if (kind >= 256 && kind != SHADER && kind != ZTEST && kind != BLEND && kind != CONSTANTCOLOR
                         && kind != COLOR && kind != BIND && kind != SETTEXTURE && kind != COLORMASK && kind != COLORMATERIAL)
                    token += " " + std::to_string(yylval.i);
                tokens.push_back({ token, yylineno });
            }
            return tokens;
        }

        std::string ScanText(const std::string& text)
        {
            std::string joined;
            for (const ScannedToken& token : Scan(text))
                joined += (joined.empty() ? "" : " | ") + token.text;
            return joined;
        }

        std::string Messages() const { return ShaderErrorsText(errors); }

        ShaderErrors errors;
    };
}

TEST_F(ShaderLexer, Tokens_DependOnTheConditionTheTextIsIn)
{
    // The prefix puts the scanner in the row's condition.
    static const struct { const char* text; const char* tokens; } kCases[] = {
        // Main: keywords ignore case, longer identifiers win
        { "Shader SHADER shader shaderx #lines", "SHADER | SHADER | SHADER | IDENT shaderx | IDENT #lines" },
        // a reference leaves the comparison condition in force, blend returns to Main
        { "ztest [_ZTest] less blend less", "ZTEST | PROPREF _ZTest | COMPARE 2 | BLEND | IDENT less" },
        { "colormask RGB", "COLORMASK | MASKBITS 14" },
        { "colormask 0", "COLORMASK | MASKBITS 0" },
        { "colormask 01", "COLORMASK | NUMBER 1" },
        { "colormask back", "COLORMASK | CULLMODE 2" },
        { ".5 -.5 1.2.3 1e5 - x", "NUMBER 0.5 | NUMBER -0.5 | NUMBER 1.2 | NUMBER 0.3 | NUMBER 1 | IDENT e5 | '-' | IDENT x" },
        { "\"a\"\"b\"", "STRING a | STRING b" },
        { "[Main Tex (1).x] [1a]", "PROPREF Main Tex (1).x | '[' | NUMBER 1 | IDENT a | ']'" },
        // a texture property without braces stays in the texture block until '}'
        { "_T (\"T\", 2D) = \"white\" _C (\"C\", Color)", "IDENT _T | '(' | STRING T | ',' | TEXDIM 2 | ')' | '=' | STRING white | IDENT _C | '(' | STRING C | ',' | IDENT Color | ')'" },
        { "_T (\"T\", 2D) = \"white\" } color", "IDENT _T | '(' | STRING T | ',' | TEXDIM 2 | ')' | '=' | STRING white | '}' | COLOR" },
        // two-word sources take exactly one blank
        { "settexture previous alpha", "SETTEXTURE | COMBSRC 4" },
        { "settexture previous  alpha", "SETTEXTURE | COMBSRC 0 | IDENT alpha" },
        { "constantcolor", "BLENDFACTOR 1" },
        { "settexture constantcolor", "SETTEXTURE | CONSTANTCOLOR" },
        // in a texture block bind keeps the condition: the channel word is an identifier
        { "settexture 0 [_T] 2D bind \"v\" vertex", "SETTEXTURE | NUMBER 0 | PROPREF _T | TEXDIM 2 | BIND | STRING v | IDENT vertex" },
        { "bind \"v\" color bind \"w\" texcoord7 bind \"x\" attr15", "BIND | STRING v | CHANNEL 1 | BIND | STRING w | CHANNEL 11 | BIND | STRING x | CHANNEL 27" },
        { "colormaterial x\ny emission z", "COLORMATERIAL | COLORMATMODE 1 | IDENT z" },
    };
    for (const auto& c : kCases)
    {
        errors.Clear();
        EXPECT_EQ(c.tokens, ScanText(c.text)) << c.text;
        EXPECT_EQ("", Messages()) << c.text;
    }
}

TEST_F(ShaderLexer, LineEnds_CountOncePerEnd_ExceptWhereSkipped)
{
    static const struct { const char* text; int lastLine; } kCases[] = {
        { "a\r\nb", 2 },
        { "a\n\rb", 2 },
        { "a\rb", 2 },
        { "a\nb", 2 },
        { "a\n\nb", 3 },
        { "a\r\n\r\nb", 3 },
        { "\"x\ny\nz\" b", 3 },            // line feeds inside a string
        { "// c\nb", 2 },                  // the comment's line end still counts
        { "/* \r\n \n \r */ b", 4 },       // CR LF, LF and CR inside a comment
        { "/* a /* b */ c \n */ b", 2 },   // nested: one comment
        { "colormaterial \n\n\r emission b", 1 },  // skipped line ends count none
        { "x\nx\n#line 40\nb", 40 },       // written on line 3
        { "#line 4 2\nb", 42 },            // blanks between digits are skipped
        { "#line 99999999999999999999\n\nb", 2147483647 },  // saturates, and so does the count
    };
    for (const auto& c : kCases)
    {
        std::vector<ScannedToken> tokens = Scan(c.text);
        ASSERT_FALSE(tokens.empty()) << c.text;
        EXPECT_EQ("IDENT b", tokens.back().text) << c.text;
        EXPECT_EQ(c.lastLine, tokens.back().line) << c.text;
    }
}

TEST_F(ShaderLexer, Directives_AddTheirMessagesAtTheirLine_AndEndTheScanWhenUnterminated)
{
    static const struct { const char* text; const char* tokens; const char* messages; } kCases[] = {
        { "a\n#warning  word\nb", "IDENT a | IDENT b", "warning 2: word\n" },
        { "#error bad thing\rb", "IDENT b", "error 1: bad thing\n" },
        { "a #error", "IDENT a", "error 1: Parse error: #error not terminated\n" },
        { "#warning \nb", "", "error 1: Parse error: #warning not terminated\n" },
        { "#warning text to the end", "", "error 1: Parse error: #warning not terminated\n" },
        { "a /* /* */ b\nc", "IDENT a", "error 2: Parse error: Block comment not closed (EOF in comment)\n" },
    };
    for (const auto& c : kCases)
    {
        errors.Clear();
        EXPECT_EQ(c.tokens, ScanText(c.text)) << c.text;
        EXPECT_EQ(c.messages, Messages()) << c.text;
        EXPECT_EQ(0, yylex()) << "the scan stays ended: " << c.text;
    }
}

TEST_F(ShaderLexer, Input_EndsAtTheFirstNul)
{
    const char text[] = "a\0b";
    EXPECT_EQ("IDENT a", ScanText(std::string(text, 3)));
}
