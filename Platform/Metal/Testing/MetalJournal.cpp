#include "Platform/Metal/Testing/MetalJournal.h"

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

    std::vector<uint32_t> CompileGlsl(const std::string& stage, const std::string& source, std::string* log)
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
        return words;
    }
}
}
