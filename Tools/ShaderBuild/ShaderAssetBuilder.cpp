#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

#include <cctype>
#include <cstring>
#include <memory>

#include <lz4hc.h>

#include "Runtime/File/FileUtilities.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser/ShaderParser.h"
#include "Tools/ShaderBuild/GpuProgramBlobWriter.h"

namespace
{
// Parsed for the null renderer, which keeps the sub-programs of every platform.
const int kKeepEveryPlatform = 4;

bool IsWordStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

bool WordIs(const std::string& text, size_t begin, size_t end, const char* word)
{
    return end - begin == std::strlen(word) && strncasecmp(text.c_str() + begin, word, end - begin) == 0;
}

// Copies the source into text, each code string of a sub-program block
// replaced by "GpuProgramIndex n" (n in text order), the code kept in codes.
// A code string is a string at the top level of a sub-program's body that is
// neither a "Bind" channel name nor inside "Keywords { }"; comments and
// other strings are copied as they are.
bool MoveCodeStrings(const std::string& source, std::string& text, std::vector<std::string>& codes, std::string& error)
{
    text.clear();
    size_t i = 0;
    int depth = 0;             // brace depth inside a sub-program block, 0 outside
    bool subProgramHead = false;  // after the keyword, before its '{'
    bool bindName = false;     // the next string names a "Bind" channel
    while (i < source.size())
    {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/')
        {
            const size_t end = source.find('\n', i);
            const size_t stop = end == std::string::npos ? source.size() : end;
            text.append(source, i, stop - i);
            i = stop;
        }
        else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*')
        {
            size_t j = i + 2;
            for (int nesting = 1; nesting > 0; ++j)
            {
                if (j + 1 >= source.size())
                {
                    error = "a block comment does not close";
                    return false;
                }
                if (source[j] == '/' && source[j + 1] == '*')
                    ++nesting, ++j;
                else if (source[j] == '*' && source[j + 1] == '/')
                    --nesting, ++j;
            }
            text.append(source, i, j - i);
            i = j;
        }
        else if (c == '"')
        {
            const size_t end = source.find('"', i + 1);
            if (end == std::string::npos)
            {
                error = "a string does not close";
                return false;
            }
            if (depth == 1 && !bindName)
            {
                text += "GpuProgramIndex " + std::to_string(codes.size());
                codes.push_back(source.substr(i + 1, end - i - 1));
            }
            else
                text.append(source, i, end + 1 - i);
            bindName = false;
            i = end + 1;
        }
        else if (IsWordStart(c))
        {
            size_t end = i;
            while (end < source.size() && IsWordChar(source[end]))
                ++end;
            if (depth == 0 && WordIs(source, i, end, "SubProgram"))
                subProgramHead = true;
            else if (depth == 1)
                bindName = WordIs(source, i, end, "Bind");
            text.append(source, i, end - i);
            i = end;
        }
        else
        {
            if (c == '{' && (subProgramHead || depth > 0))
            {
                subProgramHead = false;
                ++depth;
            }
            else if (c == '}' && depth > 0)
                --depth;
            text += c;
            ++i;
        }
    }
    if (depth != 0 || subProgramHead)
    {
        error = "a sub-program block does not close";
        return false;
    }
    return true;
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back((uint8_t)(value >> shift));
}
}

bool BuildShaderSource(const std::string& source, BuiltShaderSource& built)
{
    built = BuiltShaderSource();
    std::vector<std::string> codes;
    if (!MoveCodeStrings(source, built.text, codes, built.error))
        return false;

    DadedoRoz::ShaderErrors errors;
    std::unique_ptr<DadedoRoz::ParserShader> parsed(
        DadedoRoz::PreParseShader(built.text.c_str(), built.text.size(), kKeepEveryPlatform, errors));
    if (parsed == nullptr || errors.HasErrors())
    {
        built.error = "the text does not parse";
        for (const auto& entry : errors.GetErrors())
            if (!entry.warning)
                built.error += "\n  line " + std::to_string(entry.line) + ": " + entry.message;
        return false;
    }
    built.name = parsed->m_Name;

    std::vector<std::vector<uint8_t> > entries(codes.size());
    std::vector<bool> owned(codes.size(), false);
    for (DadedoRoz::ParserSubShader* subShader : parsed->m_SubShaders)
        for (DadedoRoz::ParserBasePass* base : subShader->m_Passes)
        {
            if (base->m_Type != DadedoRoz::kParserPassNormal)
                continue;
            auto* pass = static_cast<DadedoRoz::ParserPass*>(base);
            for (DadedoRoz::ParserProgram* program : pass->m_Programs)
                for (DadedoRoz::ParserSubProgram* sub : program != nullptr ? program->m_SubPrograms : std::vector<DadedoRoz::ParserSubProgram*>())
                {
                    const int index = sub->m_GpuProgramIndex;
                    if (index < 0 || (size_t)index >= codes.size() || owned[(size_t)index])
                        continue;
                    owned[(size_t)index] = true;
                    sub->m_Type = kShaderGpuProgramGLES;
                    sub->m_Code.assign((const uint8_t*)codes[(size_t)index].data(),
                                       (const uint8_t*)codes[(size_t)index].data() + codes[(size_t)index].size());
                    dynamic_array<uint8_t> blob(kMemTempAlloc);
                    WriteGpuProgramBlob(*sub, blob);
                    entries[(size_t)index].assign(blob.begin(), blob.end());
                }
        }
    for (size_t i = 0; i < owned.size(); ++i)
        if (!owned[i])
        {
            built.error = "code string " + std::to_string(i) + " belongs to no sub-program";
            return false;
        }

    AppendU32(built.blob, (uint32_t)entries.size());
    uint32_t offset = (uint32_t)(4 + 8 * entries.size());
    for (const std::vector<uint8_t>& entry : entries)
    {
        AppendU32(built.blob, offset);
        AppendU32(built.blob, (uint32_t)entry.size());
        offset += (uint32_t)entry.size();
    }
    for (const std::vector<uint8_t>& entry : entries)
        built.blob.insert(built.blob.end(), entry.begin(), entry.end());

    built.compressedBlob.resize((size_t)LZ4_compressBound((int)built.blob.size()));
    const int packed = LZ4_compress_HC((const char*)built.blob.data(), (char*)built.compressedBlob.data(), (int)built.blob.size(),
                                       (int)built.compressedBlob.size(), LZ4HC_CLEVEL_MAX);
    if (packed <= 0)
    {
        built.error = "the blob does not compress";
        return false;
    }
    built.compressedBlob.resize((size_t)packed);
    return true;
}

bool BuildShaderFile(const std::string& path, BuiltShaderSource& built)
{
    std::string source;
    if (!ReadStringFromFile(&source, path))
    {
        built = BuiltShaderSource();
        built.error = "cannot read " + path;
        return false;
    }
    if (!BuildShaderSource(source, built))
    {
        built.error = path + ": " + built.error;
        return false;
    }
    return true;
}

ShaderAssetLayout::ShaderAssetLayout(const BuiltShaderSource& built, const std::string& assetName)
    : m_Name(assetName)
    , m_Script(built.text)
    , decompressedSize((uint32_t)built.blob.size())
    , m_SubProgramBlob(built.compressedBlob)
{
}
