/* The shader text grammar: fills g_ParserCurrentShader from the scanner's
 * tokens. Render state is inherited through the parser-state stack: every
 * category, sub-shader and pass works on a copy of the state around it, and
 * every pass keeps a copy of the state in force at its end. No error
 * recovery: the first unexpected token ends the parse. Strings come from the
 * parse's string pool and go back to it once copied; every heap value left on
 * the stack by a failed parse is freed by its destructor below. */

%define parse.error simple
%expect 0

%code requires {
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

// A FloatVal as plain data, for the value stack.
struct ParserFloatValue
{
    float val;
    int name;
};
}

%code {
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderLexer.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "Runtime/Shaders/ShaderTags.h"

#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"

using namespace DadedoRoz;

namespace
{
    // Copies a pool string and returns it to the pool.
    std::string Take(char* text)
    {
        std::string copy(text);
        g_ParserAllocator->Deallocate(text);
        return copy;
    }

    void Release(char* text)
    {
        if (text != nullptr)
            g_ParserAllocator->Deallocate(text);
    }

    int TakePropertyName(char* text)
    {
        int name = FastPropertyName(text).index;
        Release(text);
        return name;
    }

    // Truncation toward zero, saturated (numbers come from outside text).
    int ToInt(float v)
    {
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0f)
            return INT_MAX;
        if (v <= -2147483648.0f)
            return INT_MIN;
        return (int)v;
    }

    ParserFloatValue Literal(float v) { return ParserFloatValue{ v, -1 }; }
    ParserFloatValue Reference(char* text) { return ParserFloatValue{ 0.0f, TakePropertyName(text) }; }
    FloatVal ToFloatVal(ParserFloatValue v) { return FloatVal(v.val, v.name); }

    ParserShaderState& State() { return *TopParserState(); }

    // A heap copy of the current state on the stack.
    void PushShaderState() { PushParserState(new ParserShaderState(State())); }
    void PopShaderState() { delete PopParserState(); }

    void Warning(const char* message) { g_ParserCurrentErrors->AddShaderError(message, yylineno, true); }

    void FixedFunctionMatrixWarning(const std::string& name)
    {
        g_ParserCurrentErrors->AddShaderError("Fixed function texture matrix '" + name + "' used; they don't do anything now", yylineno, true);
    }

    void ClearCurrentPrograms()
    {
        for (ParserProgram*& program : g_CurrentPrograms)
        {
            delete program;
            program = nullptr;
        }
    }

    void SetProgram(char* stageText, ParserProgram* program)
    {
        static const char* const kStages[] = { "vp", "fp", "gp", "hp", "dp" };
        const std::string stage = Take(stageText);
        int slot = 0;
        for (int i = 0; i < 5; ++i)
            if (stage == kStages[i])
                slot = i + 1;
        if (slot == 0)
        {
            g_ParserCurrentErrors->AddShaderError("Shader program had errors", yylineno, false);
            delete program;
            return;
        }
        if (g_CurrentPrograms[slot] != nullptr)
        {
            g_ParserCurrentErrors->AddShaderError("Shader program of type '" + stage + "' already exists", yylineno, false);
            delete g_CurrentPrograms[slot];
        }
        g_CurrentPrograms[slot] = program;
    }

    uint32_t Combiner(int first, int op, int second, int scale)
    {
        return ((uint32_t)scale << 24) | ((uint32_t)(first & 0xFF) << 16) | ((uint32_t)(op & 0xFF) << 8) | (uint32_t)(second & 0xFF);
    }

    VectorVal* NewVector(ParserFloatValue x, ParserFloatValue y, ParserFloatValue z, ParserFloatValue w)
    {
        VectorVal* v = new VectorVal();
        v->x = ToFloatVal(x);
        v->y = ToFloatVal(y);
        v->z = ToFloatVal(z);
        v->w = ToFloatVal(w);
        return v;
    }

    void SetVector(VectorVal& into, VectorVal* v)
    {
        into = *v;
        delete v;
    }

    void BindSubProgramChannel(ParserSubProgram* sub, char* channelName, int component)
    {
        const std::string name = Take(channelName);
        if (sub != nullptr)
            sub->m_Channels.Bind(GetShaderChannelFromName(name), component, false, g_ParserCurrentErrors);
    }

    void AddVectorParam(ParserSubProgram* sub, int type, float index, char* name, int dimension)
    {
        const std::string text = Take(name);
        if (sub != nullptr)
            sub->AddVectorParam(type, ToInt(index), dimension, text);
    }

    void AddMatrixParam(ParserSubProgram* sub, int type, float index, char* name, int rows)
    {
        const std::string text = Take(name);
        if (sub != nullptr)
            sub->AddMatrixParam(type, ToInt(index), text, rows);
    }

    void AddTextureParam(ParserSubProgram* sub, int unit, char* name, int dimension, int sampler)
    {
        const std::string text = Take(name);
        if (sub != nullptr)
            sub->AddTextureParam(unit, text, dimension, sampler);
    }
}
}

%union {
    int i;
    float f;
    bool b;
    char* str;
    uint32_t word;
    ParserFloatValue fv;
    DadedoRoz::VectorVal* vec;
    DadedoRoz::ParserProperties* props;
    std::vector<std::string>* strings;
    DadedoRoz::ParserTextureProperty* texprop;
    std::vector<DadedoRoz::ParserBasePass*>* passes;
    DadedoRoz::ParserBasePass* pass;
    DadedoRoz::ParserGrabPass* grab;
    DadedoRoz::ParserTagMap* tags;
    DadedoRoz::ParserBindChannels* binds;
    std::vector<DadedoRoz::ParserSetTexture>* stages;
    DadedoRoz::ParserSetTexture* stage;
    DadedoRoz::ParserProgram* program;
    DadedoRoz::ParserSubProgram* sub;
}

%token SHADER PROPERTIES SUBSHADER CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR TAGS LOD NAME
%token FOG_KW STENCIL_KW MATERIAL BINDCHANNELS BIND PROGRAM SUBPROGRAM GPUPROGRAMID PASS GRABPASS USEPASS
%token ZTEST ALPHATEST ZWRITE CULL BLEND BLENDOP_KW COLORMASK ALPHATOMASK OFFSET LIGHTING SEPARATESPECULAR
%token COLORMATERIAL COLOR AMBIENT DIFFUSE SPECULAR EMISSION SHININESS RANGE ON OFF
%token SETTEXTURE FLOAT VECTOR MATRIX MATRIXHALF KEYWORDS CONSTBUFFER BINDCB SETBUFFER GPUPROGRAMINDEX
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token MODE DENSITY
%token REF READMASK WRITEMASK COMP COMPFRONT COMPBACK STENCIL_PASS STENCIL_FAIL STENCIL_ZFAIL
%token PASSFRONT FAILFRONT ZFAILFRONT PASSBACK FAILBACK ZFAILBACK
%token <i> CULLMODE BLENDFACTOR BLENDOP COMPARE STENCILOP FOGMODE TEXDIM CHANNEL COMBSRC COLORMATMODE TEXGENMODE MASKBITS
%token <f> NUMBER
%token <str> IDENT STRING PROPREF

%type <fv> value blend_factor blend_op compare stencil_op cull mask switch
%type <b> flag
%type <vec> color literal4
%type <props> property_list
%type <strings> attributes keyword_list
%type <texprop> texture_options
%type <passes> pass_list
%type <pass> pass_item
%type <grab> grab_list
%type <tags> tag_list
%type <binds> bind_list
%type <stages> settexture_list
%type <stage> settexture stage_list
%type <program> program_list
%type <sub> subprogram_body
%type <i> source scale op
%type <word> combiner

%destructor { delete $$; } <vec> <props> <strings> <texprop> <grab> <tags> <binds> <stages> <stage> <program> <sub> <pass>
%destructor { for (ParserBasePass* p : *$$) delete p; delete $$; } <passes>
%destructor { Release($$); } <str>

%%

shader
    : SHADER STRING
        {
            // Values a mid-rule action consumed are cleared: a later syntax
            // error runs the destructors of everything still on the stack.
            std::string name = Take($2);
            $2 = nullptr;
            g_LastParsedShaderName = name;
            g_ParserCurrentShader->m_Name = name;
        }
      '{' properties shader_items '}'
    ;

shader_items
    : %empty
    | shader_items category
    | shader_items subshader
    | shader_items fallback_item
    | shader_items custom_editor
    ;

category
    : CATEGORY '{' { PushShaderState(); } state_list shader_items '}' { PopShaderState(); }
    ;

fallback_item
    : FALLBACK STRING                { g_ParserCurrentShader->m_Fallback = Take($2); }
    | FALLBACK STRING ',' NUMBER     { g_ParserCurrentShader->m_Fallback = Take($2); }
    | FALLBACK OFF                   { g_ParserCurrentShader->m_FallbackOff = true; }
    | DEPENDENCY STRING '=' STRING
        {
            std::string first = Take($2);
            g_ParserCurrentShader->m_Dependencies.emplace_back(first, Take($4));
        }
    ;

custom_editor
    : CUSTOMEDITOR STRING { g_ParserCurrentShader->m_CustomEditor = Take($2); }
    ;

 /* ------------------------------------------------------------ properties */

properties
    : %empty
    | PROPERTIES '{' property_list '}'
        {
            g_ParserCurrentShader->m_Properties = std::move(*$3);
            delete $3;
        }
    ;

property_list
    : %empty { $$ = new ParserProperties(); }
    | property_list attributes IDENT '(' STRING ',' COLOR ')' '=' literal4
        {
            std::string name = Take($3), description = Take($5);
            float v[4] = { $10->x.val, $10->y.val, $10->z.val, $10->w.val };
            $1->AddColorProperty(name, description, *$2, v);
            delete $2; delete $10; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' FLOAT ')' '=' literal4
        {
            std::string name = Take($3), description = Take($5);
            float v[4] = { $10->x.val, $10->y.val, $10->z.val, $10->w.val };
            $1->AddVectorProperty(name, description, *$2, v);
            delete $2; delete $10; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' VECTOR ')' '=' literal4
        {
            std::string name = Take($3), description = Take($5);
            float v[4] = { $10->x.val, $10->y.val, $10->z.val, $10->w.val };
            $1->AddVectorProperty(name, description, *$2, v);
            delete $2; delete $10; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' FLOAT ')' '=' NUMBER
        {
            std::string name = Take($3), description = Take($5);
            $1->AddFloatProperty(name, description, *$2, $10);
            delete $2; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            std::string name = Take($3), description = Take($5);
            $1->AddRangeProperty(name, description, *$2, $15, $9, $11);
            delete $2; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' TEXDIM ')' '=' STRING
        {
            std::string name = Take($3), description = Take($5);
            ParserTextureProperty texture;
            texture.m_DefaultName = Take($10);
            texture.m_Dimension = $7;
            $1->AddTextureProperty(name, description, *$2, texture);
            delete $2; $$ = $1;
        }
    | property_list attributes IDENT '(' STRING ',' TEXDIM ')' '=' STRING '{' texture_options '}'
        {
            std::string name = Take($3), description = Take($5);
            $12->m_DefaultName = Take($10);
            $12->m_Dimension = $7;
            $1->AddTextureProperty(name, description, *$2, *$12);
            delete $2; delete $12; $$ = $1;
        }
    ;

attributes
    : %empty             { $$ = new std::vector<std::string>(); }
    | attributes PROPREF { $1->push_back(Take($2)); $$ = $1; }
    ;

texture_options
    : %empty                        { $$ = new ParserTextureProperty(); }
    | texture_options TEXDIM        { $1->m_Dimension = $2; $$ = $1; }
    | texture_options TEXGEN TEXGENMODE { Warning("Fixed function TexGen used; it doesn't do anything now"); $$ = $1; }
    | texture_options MATRIX PROPREF { FixedFunctionMatrixWarning(Take($3)); $$ = $1; }
    | texture_options LIGHTMAPMODE  { $$ = $1; }
    ;

 /* ------------------------------------------------------------ sub-shaders and passes */

subshader
    : SUBSHADER '{' { PushShaderState(); } pass_list '}'
        {
            ParserSubShader* sub = new ParserSubShader();
            sub->m_Tags = State().m_Tags;
            sub->m_LOD = State().m_LOD;
            sub->m_Passes = std::move(*$4);
            delete $4;
            PopShaderState();
            g_ParserCurrentShader->m_SubShaders.push_back(sub);
        }
    ;

pass_list
    : state_list pass_item           { $$ = new std::vector<ParserBasePass*>(1, $2); }
    | pass_list state_list pass_item { $1->push_back($3); $$ = $1; }
    ;

pass_item
    : PASS '{' { PushShaderState(); ClearCurrentPrograms(); } state_list settexture_list '}'
        {
            ParserPass* pass = new ParserPass(State());
            for (int i = 0; i < kParserProgramSlotCount; ++i)
            {
                pass->m_Programs[i] = g_CurrentPrograms[i];
                g_CurrentPrograms[i] = nullptr;
            }
            pass->m_Textures = std::move(*$5);
            delete $5;
            PopShaderState();
            $$ = pass;
        }
    | GRABPASS '{' grab_list '}' { $$ = $3; }
    | USEPASS STRING              { $$ = new ParserUsePass(Take($2)); }
    ;

grab_list
    : %empty                        { $$ = new ParserGrabPass(); }
    | grab_list TAGS '{' tag_list '}' { $1->AddTags(*$4); delete $4; $$ = $1; }
    | grab_list NAME STRING
        {
            std::string name = Take($3);
            for (char& c : name)
                c = (char)std::toupper((unsigned char)c);
            $1->m_Name = name;
            $$ = $1;
        }
    | grab_list STRING              { $1->m_TextureName = Take($2); $$ = $1; }
    ;

tag_list
    : %empty { $$ = new ParserTagMap(); }
    | tag_list IDENT '=' IDENT
        {
            int key = shadertag::GetShaderTagID($2);
            (*$1)[key] = shadertag::GetShaderTagID($4);
            Release($2); Release($4); $$ = $1;
        }
    | tag_list STRING '=' STRING
        {
            int key = shadertag::GetShaderTagID($2);
            (*$1)[key] = shadertag::GetShaderTagID($4);
            Release($2); Release($4); $$ = $1;
        }
    ;

bind_list
    : BIND STRING ',' CHANNEL
        {
            $$ = new ParserBindChannels();
            $$->Bind(GetShaderChannelFromName(Take($2)), $4, true, g_ParserCurrentErrors);
        }
    | bind_list BIND STRING ',' CHANNEL
        {
            $1->Bind(GetShaderChannelFromName(Take($3)), $5, true, g_ParserCurrentErrors);
            $$ = $1;
        }
    ;

 /* ------------------------------------------------------------ values */

value
    : NUMBER  { $$ = Literal($1); }
    | PROPREF { $$ = Reference($1); }
    ;
blend_factor : BLENDFACTOR { $$ = Literal((float)$1); } | PROPREF { $$ = Reference($1); } ;
blend_op     : BLENDOP     { $$ = Literal((float)$1); } | PROPREF { $$ = Reference($1); } ;
compare      : COMPARE     { $$ = Literal((float)$1); } | PROPREF { $$ = Reference($1); } ;
stencil_op   : STENCILOP   { $$ = Literal((float)$1); } | PROPREF { $$ = Reference($1); } ;
cull         : CULLMODE    { $$ = Literal((float)$1); } | PROPREF { $$ = Reference($1); } ;
mask
    : MASKBITS { $$ = Literal((float)$1); }
    | OFF      { $$ = Literal(0.0f); }
    | PROPREF  { $$ = Reference($1); }
    ;
switch
    : ON      { $$ = Literal(1.0f); }
    | OFF     { $$ = Literal(0.0f); }
    | PROPREF { $$ = Reference($1); }
    ;
flag : ON { $$ = true; } | OFF { $$ = false; } ;

color
    : '(' value ',' value ',' value ',' value ')' { $$ = NewVector($2, $4, $6, $8); }
    | '(' value ',' value ',' value ')'           { $$ = NewVector($2, $4, $6, Literal(1.0f)); }
    | PROPREF
        {
            $$ = NewVector(Literal(0.0f), Literal(0.0f), Literal(0.0f), Literal(0.0f));
            $$->name = TakePropertyName($1);
        }
    ;

literal4
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = NewVector(Literal($2), Literal($4), Literal($6), Literal($8)); }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')'            { $$ = NewVector(Literal($2), Literal($4), Literal($6), Literal(1.0f)); }
    ;

 /* ------------------------------------------------------------ state commands */

state_list
    : %empty
    | state_list state_command
    ;

state_command
    : LOD NUMBER                 { State().m_LOD = ToInt($2); }
    | NAME STRING
        {
            std::string name = Take($2);
            for (char& c : name)
                c = (char)std::toupper((unsigned char)c);
            State().m_Name = name;
        }
    | TAGS '{' tag_list '}'      { State().AddTags(*$3); delete $3; }
    | BINDCHANNELS '{' bind_list '}' { State().m_Channels.MergeWith(*$3); delete $3; }
    | MATERIAL '{' material_list '}'
    | FOG_KW '{' fog_list '}'
    | STENCIL_KW '{' stencil_list '}'
    | COLOR color                { SetVector(State().m_Color, $2); }
    | LIGHTING flag              { State().m_Lighting = $2; }
    | SEPARATESPECULAR flag      { State().m_SeparateSpecular = $2; }
    | COLORMATERIAL COLORMATMODE { State().m_ColorMaterial = $2; }
    | ALPHATOMASK switch         { State().m_AlphaToMask = ToFloatVal($2); }
    | ZTEST compare              { State().m_ZTest = ToFloatVal($2); }
    | ZTEST ON                   { State().m_ZTest = FloatVal(4.0f, -1); }
    | ZTEST OFF                  { State().m_ZTest = FloatVal(0.0f, -1); }
    | ZWRITE switch              { State().m_ZWrite = ToFloatVal($2); }
    | COLORMASK mask             { State().m_ColorMask = ToFloatVal($2); }
    | ALPHATEST compare value
        {
            State().m_AlphaTestFunc = $2.name == -1 ? ToInt($2.val) : 0;
            State().m_AlphaTestRef = ToFloatVal($3);
        }
    | ALPHATEST ON value         { State().m_AlphaTestFunc = 4; State().m_AlphaTestRef = ToFloatVal($3); }
    | ALPHATEST OFF              { State().m_AlphaTestFunc = 0; }
    | CULL cull                  { State().m_Cull = ToFloatVal($2); }
    | CULL OFF                   { State().m_Cull = FloatVal(0.0f, -1); }
    | BLEND blend_factor blend_factor ',' blend_factor blend_factor
        {
            ParserShaderState& s = State();
            s.m_SrcBlend = ToFloatVal($2);
            s.m_DestBlend = ToFloatVal($3);
            s.m_SrcBlendAlpha = ToFloatVal($5);
            s.m_DestBlendAlpha = ToFloatVal($6);
        }
    | BLEND blend_factor blend_factor
        {
            ParserShaderState& s = State();
            s.m_SrcBlend = s.m_SrcBlendAlpha = ToFloatVal($2);
            s.m_DestBlend = s.m_DestBlendAlpha = ToFloatVal($3);
        }
    | BLEND OFF
        {
            ParserShaderState& s = State();
            s.m_SrcBlend = s.m_SrcBlendAlpha = FloatVal(1.0f, -1);
            s.m_DestBlend = s.m_DestBlendAlpha = FloatVal(0.0f, -1);
        }
    | BLENDOP_KW blend_op ',' blend_op { State().m_BlendOp = ToFloatVal($2); State().m_BlendOpAlpha = ToFloatVal($4); }
    | BLENDOP_KW blend_op        { State().m_BlendOp = State().m_BlendOpAlpha = ToFloatVal($2); }
    | OFFSET value ',' value     { State().m_OffsetFactor = ToFloatVal($2); State().m_OffsetUnits = ToFloatVal($4); }
    | GPUPROGRAMID NUMBER        { State().m_GpuProgramID = ToInt($2); }
    | PROGRAM STRING '{' program_list '}' { SetProgram($2, $4); }
    ;

material_list
    : %empty
    | material_list AMBIENT color   { SetVector(State().m_Ambient, $3); }
    | material_list DIFFUSE color   { SetVector(State().m_Diffuse, $3); }
    | material_list SPECULAR color  { SetVector(State().m_Specular, $3); }
    | material_list EMISSION color  { SetVector(State().m_Emission, $3); }
    | material_list SHININESS value { State().m_Shininess = ToFloatVal($3); }
    ;

fog_list
    : %empty
    | fog_list COLOR color           { SetVector(State().m_FogColor, $3); }
    | fog_list MODE FOGMODE          { State().m_FogMode = $3; }
    | fog_list DENSITY value         { State().m_FogDensity = ToFloatVal($3); }
    | fog_list RANGE value ',' value { State().m_FogStart = ToFloatVal($3); State().m_FogEnd = ToFloatVal($5); }
    ;

stencil_list
    : %empty
    | stencil_list REF value                { State().m_StencilRef = ToFloatVal($3); }
    | stencil_list READMASK value           { State().m_StencilReadMask = ToFloatVal($3); }
    | stencil_list WRITEMASK value          { State().m_StencilWriteMask = ToFloatVal($3); }
    | stencil_list COMP compare             { State().m_StencilOp.comp = ToFloatVal($3); }
    | stencil_list STENCIL_PASS stencil_op  { State().m_StencilOp.pass = ToFloatVal($3); }
    | stencil_list STENCIL_FAIL stencil_op  { State().m_StencilOp.fail = ToFloatVal($3); }
    | stencil_list STENCIL_ZFAIL stencil_op { State().m_StencilOp.zFail = ToFloatVal($3); }
    | stencil_list COMPFRONT compare        { State().m_StencilOpFront.comp = ToFloatVal($3); }
    | stencil_list PASSFRONT stencil_op     { State().m_StencilOpFront.pass = ToFloatVal($3); }
    | stencil_list FAILFRONT stencil_op     { State().m_StencilOpFront.fail = ToFloatVal($3); }
    | stencil_list ZFAILFRONT stencil_op    { State().m_StencilOpFront.zFail = ToFloatVal($3); }
    | stencil_list COMPBACK compare         { State().m_StencilOpBack.comp = ToFloatVal($3); }
    | stencil_list PASSBACK stencil_op      { State().m_StencilOpBack.pass = ToFloatVal($3); }
    | stencil_list FAILBACK stencil_op      { State().m_StencilOpBack.fail = ToFloatVal($3); }
    | stencil_list ZFAILBACK stencil_op     { State().m_StencilOpBack.zFail = ToFloatVal($3); }
    ;

 /* ------------------------------------------------------------ fixed-function texture stages */

settexture_list
    : %empty                     { $$ = new std::vector<ParserSetTexture>(); }
    | settexture_list settexture { $1->push_back(*$2); delete $2; $$ = $1; }
    ;

settexture
    : SETTEXTURE PROPREF { $$ = new ParserSetTexture(); $$->m_Texture = TakePropertyName($2); }
    | SETTEXTURE PROPREF '{' stage_list '}' { $$ = $4; $$->m_Texture = TakePropertyName($2); }
    ;

stage_list
    : %empty { $$ = new ParserSetTexture(); }
    | stage_list CONSTANTCOLOR color
        {
            $1->m_ConstantColor = *$3;
            $1->m_HasConstantColor = true;
            delete $3; $$ = $1;
        }
    | stage_list COMBINE combiner { $1->m_ColorCombiner = $1->m_AlphaCombiner = $3; $$ = $1; }
    | stage_list COMBINE combiner ',' combiner
        {
            $1->m_ColorCombiner = $3;
            $1->m_AlphaCombiner = $5 | 0x00040004u;
            $$ = $1;
        }
    | stage_list MATRIX PROPREF
        {
            std::string name = Take($3);
            if (name == "zuvev_LightmapMatrix")
                $1->m_LightmapMatrix = true;
            else
                FixedFunctionMatrixWarning(name);
            $$ = $1;
        }
    ;

source
    : COMBSRC         { $$ = $1; }
    | ONE '-' COMBSRC { $$ = $3 + 8; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD   { $$ = 4; }
    ;

op
    : '+'     { $$ = 2; }
    | '+' '-' { $$ = 2; Warning("Support for SetTexture combiner +- has been removed"); }
    | '-'     { $$ = 4; }
    | DOT3    { $$ = 2; Warning("Support for SetTexture combiner dot3 has been removed"); }
    | DOT3RGBA { $$ = 2; Warning("Support for SetTexture combiner dot3rgba has been removed"); }
    | LERP '(' COMBSRC ')' { $$ = 0x80 + $3; }
    ;

combiner
    : source scale                   { $$ = Combiner($1, 0, 0, $2); }
    | source op source scale         { $$ = Combiner($1, $2, $3, $4); }
    | source '*' source scale        { $$ = Combiner($1, 1, $3, $4); }
    | source '*' source '+' source scale { $$ = Combiner($1, 0xA0 + $3, $5, $6); }
    | source '*' source '+' '-' source scale
        {
            Warning("Support for SetTexture combiner *+- has been removed");
            $$ = Combiner($1, 0xA0 + $3, $6, $7);
        }
    | source '*' source '-' source scale
        {
            Warning("Support for SetTexture combiner *- has been removed");
            $$ = Combiner($1, 0xA0 + $3, $5, $6);
        }
    ;

 /* ------------------------------------------------------------ programs */

program_list
    : %empty { $$ = new ParserProgram(); }
    | program_list SUBPROGRAM STRING
        {
            s_IgnoreCurrentSubProgram = ComputeIgnoreCurrentSubProgram(g_ParserCurrentRendererType, $3);
            Release($3);
            $3 = nullptr;
        }
      '{' subprogram_body '}'
        {
            if ($6 != nullptr)
                $1->m_SubPrograms.push_back($6);
            s_IgnoreCurrentSubProgram = false;
            $$ = $1;
        }
    | program_list SUBPROGRAM '{' subprogram_body '}'
        {
            if ($4 != nullptr)
                $1->m_SubPrograms.push_back($4);
            $$ = $1;
        }
    ;

subprogram_body
    : %empty { $$ = s_IgnoreCurrentSubProgram ? nullptr : new ParserSubProgram(); }
    | subprogram_body STRING
        {
            char* code = $2;
            if ($1 != nullptr)
                $1->m_Code.assign((const uint8_t*)code, (const uint8_t*)code + std::strlen(code));
            Release(code);
            $$ = $1;
        }
    | subprogram_body GPUPROGRAMINDEX NUMBER { if ($1 != nullptr) $1->m_GpuProgramIndex = ToInt($3); $$ = $1; }
    | subprogram_body BIND STRING CHANNEL  { BindSubProgramChannel($1, $3, $4); $$ = $1; }
    | subprogram_body FLOAT NUMBER PROPREF { AddVectorParam($1, 0, $3, $4, 1); $$ = $1; }
    | subprogram_body VECTOR NUMBER PROPREF { AddVectorParam($1, 0, $3, $4, 4); $$ = $1; }
    | subprogram_body VECTOR NUMBER PROPREF NUMBER { AddVectorParam($1, 0, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body SCALARINT NUMBER PROPREF   { AddVectorParam($1, 1, $3, $4, 1); $$ = $1; }
    | subprogram_body SCALARBOOL NUMBER PROPREF  { AddVectorParam($1, 2, $3, $4, 1); $$ = $1; }
    | subprogram_body SCALARHALF NUMBER PROPREF  { AddVectorParam($1, 3, $3, $4, 1); $$ = $1; }
    | subprogram_body SCALARSHORT NUMBER PROPREF { AddVectorParam($1, 4, $3, $4, 1); $$ = $1; }
    | subprogram_body VECTORINT NUMBER PROPREF NUMBER   { AddVectorParam($1, 1, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body VECTORBOOL NUMBER PROPREF NUMBER  { AddVectorParam($1, 2, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body VECTORHALF NUMBER PROPREF NUMBER  { AddVectorParam($1, 3, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body VECTORSHORT NUMBER PROPREF NUMBER { AddVectorParam($1, 4, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body MATRIX NUMBER PROPREF            { AddMatrixParam($1, 0, $3, $4, 4); $$ = $1; }
    | subprogram_body MATRIX NUMBER PROPREF NUMBER     { AddMatrixParam($1, 0, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body MATRIXHALF NUMBER PROPREF        { AddMatrixParam($1, 3, $3, $4, 4); $$ = $1; }
    | subprogram_body MATRIXHALF NUMBER PROPREF NUMBER { AddMatrixParam($1, 3, $3, $4, ToInt($5)); $$ = $1; }
    | subprogram_body SETTEXTURE NUMBER PROPREF TEXDIM NUMBER { AddTextureParam($1, ToInt($3), $4, $5, ToInt($6)); $$ = $1; }
    | subprogram_body SETTEXTURE NUMBER PROPREF TEXDIM        { AddTextureParam($1, ToInt($3), $4, $5, ToInt($3)); $$ = $1; }
    | subprogram_body SETTEXTURE PROPREF TEXDIM
        {
            int unit = $1 != nullptr ? (int)$1->m_TextureParams.size() : 0;
            AddTextureParam($1, unit, $3, $4, unit);
            $$ = $1;
        }
    | subprogram_body KEYWORDS '{' keyword_list '}'
        {
            if ($1 != nullptr)
                $1->SetKeywords(*$4);
            delete $4; $$ = $1;
        }
    | subprogram_body CONSTBUFFER STRING NUMBER
        {
            std::string name = Take($3);
            if ($1 != nullptr)
                $1->SetConstBuffer(name, ToInt($4));
            $$ = $1;
        }
    | subprogram_body BINDCB STRING NUMBER
        {
            std::string name = Take($3);
            if ($1 != nullptr)
                $1->BindCB(name, ToInt($4));
            $$ = $1;
        }
    | subprogram_body SETBUFFER NUMBER PROPREF
        {
            std::string name = Take($4);
            if ($1 != nullptr)
                $1->AddBufferParam(ToInt($3), name);
            $$ = $1;
        }
    ;

keyword_list
    : %empty { $$ = new std::vector<std::string>(); }
    | keyword_list STRING { $1->push_back(Take($2)); $$ = $1; }
    ;

%%

void yyerror(const char* message)
{
    std::string text = "Parse error: ";
    text += message;
    g_ParserCurrentErrors->AddShaderError(text, yylineno, false);
}
