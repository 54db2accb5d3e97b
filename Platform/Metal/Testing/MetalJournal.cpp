#include "Platform/Metal/Testing/MetalJournal.h"

#include <cstring>
#include <mutex>

#include <glslang/Include/glslang_c_interface.h>
#include <glslang/Public/resource_limits_c.h>

#include "Platform/Metal/MetalJournalHook.h"

namespace mtl
{
namespace testing
{
    namespace
    {
        std::mutex s_Lock;
        std::vector<std::string> s_Lines;

        void Record(const std::string& line)
        {
            std::lock_guard<std::mutex> lock(s_Lock);
            s_Lines.push_back(line);
        }
    }

    MetalJournal::MetalJournal()
    {
        Clear();
        SetJournalSink(&Record);
    }

    MetalJournal::~MetalJournal() { SetJournalSink(nullptr); }

    std::vector<std::string> MetalJournal::Lines() const
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        return s_Lines;
    }

    std::vector<std::string> MetalJournal::Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : Lines())
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }

    void MetalJournal::Clear()
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Lines.clear();
    }

    namespace
    {
        // The module's one entry point renamed (the name is a literal
        // string in OpEntryPoint: the instruction is rebuilt).
        void RenameEntryPoint(std::vector<uint32_t>& words, const std::string& name)
        {
            const uint32_t kOpEntryPoint = 15;
            for (size_t at = 5; at < words.size();)
            {
                const uint32_t count = words[at] >> 16;
                if (count == 0 || at + count > words.size())
                    return;
                if ((words[at] & 0xFFFF) != kOpEntryPoint)
                {
                    at += count;
                    continue;
                }
                // Model, function id, name, then the interface ids.
                size_t nameEnd = at + 3;
                while (nameEnd < at + count && (words[nameEnd] >> 24) != 0)
                    ++nameEnd;
                ++nameEnd;
                std::vector<uint32_t> rebuilt(words.begin() + (ptrdiff_t)at + 1, words.begin() + (ptrdiff_t)at + 3);
                std::vector<uint32_t> literal((name.size() + 4) / 4, 0);
                std::memcpy(literal.data(), name.data(), name.size());
                rebuilt.insert(rebuilt.end(), literal.begin(), literal.end());
                rebuilt.insert(rebuilt.end(), words.begin() + (ptrdiff_t)nameEnd, words.begin() + (ptrdiff_t)(at + count));
                rebuilt.insert(rebuilt.begin(), (uint32_t)((rebuilt.size() + 1) << 16) | kOpEntryPoint);
                words.erase(words.begin() + (ptrdiff_t)at, words.begin() + (ptrdiff_t)(at + count));
                words.insert(words.begin() + (ptrdiff_t)at, rebuilt.begin(), rebuilt.end());
                return;
            }
        }
    }

    std::vector<uint32_t> CompileGlsl(const std::string& stage, const std::string& source, std::string* log, const std::string& entryPoint)
    {
        static std::once_flag once;
        std::call_once(once, [] { glslang_initialize_process(); });
        glslang_input_t input{};
        input.language = GLSLANG_SOURCE_GLSL;
        input.stage = stage == "vert" ? GLSLANG_STAGE_VERTEX : GLSLANG_STAGE_FRAGMENT;
        input.client = GLSLANG_CLIENT_VULKAN;
        input.client_version = GLSLANG_TARGET_VULKAN_1_3;
        input.target_language = GLSLANG_TARGET_SPV;
        input.target_language_version = GLSLANG_TARGET_SPV_1_6;
        input.code = source.c_str();
        input.default_version = 450;
        input.default_profile = GLSLANG_NO_PROFILE;
        input.messages = GLSLANG_MSG_DEFAULT_BIT;
        input.resource = glslang_default_resource();
        std::vector<uint32_t> words;
        glslang_shader_t* shader = glslang_shader_create(&input);
        glslang_program_t* program = glslang_program_create();
        if (glslang_shader_preprocess(shader, &input) && glslang_shader_parse(shader, &input))
        {
            glslang_program_add_shader(program, shader);
            if (glslang_program_link(program, GLSLANG_MSG_SPV_RULES_BIT | GLSLANG_MSG_VULKAN_RULES_BIT))
            {
                glslang_program_SPIRV_generate(program, input.stage);
                words.resize(glslang_program_SPIRV_get_size(program));
                glslang_program_SPIRV_get(program, words.data());
            }
            else if (log != nullptr)
                *log = glslang_program_get_info_log(program);
        }
        else if (log != nullptr)
            *log = glslang_shader_get_info_log(shader);
        glslang_program_delete(program);
        glslang_shader_delete(shader);
        if (!words.empty() && entryPoint != "main")
            RenameEntryPoint(words, entryPoint);
        return words;
    }
}
}
