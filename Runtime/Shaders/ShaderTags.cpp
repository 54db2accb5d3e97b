#include "Runtime/Shaders/ShaderTags.h"

#include <map>
#include <string>

#include "Runtime/Utilities/Word.h"

namespace shadertag
{
    namespace
    {
        struct CaseInsensitiveLess
        {
            bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a.c_str(), b.c_str()) < 0; }
        };
        typedef std::map<std::string, int, CaseInsensitiveLess> ShaderTagMap;

        ShaderTagMap* s_ShaderTagIDs = nullptr;

        const char* const kFixedTags[] = {
            "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM", "VertexLMRGBM",
            "true", "QUEUE", "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
        };
    }

    void Initialize()
    {
        if (s_ShaderTagIDs != nullptr)
            return;
        s_ShaderTagIDs = new ShaderTagMap();
        for (const char* tag : kFixedTags)
            GetShaderTagID(tag);
    }

    void Cleanup()
    {
        delete s_ShaderTagIDs;
        s_ShaderTagIDs = nullptr;
    }

    int GetShaderTagID(const char* text)
    {
        Initialize();
        const int next = (int)s_ShaderTagIDs->size();
        return s_ShaderTagIDs->emplace(text, next).first->second;
    }

    const char* GetShaderTagName(int id)
    {
        if (s_ShaderTagIDs != nullptr)
            for (const ShaderTagMap::value_type& entry : *s_ShaderTagIDs)
                if (entry.second == id)
                    return entry.first.c_str();
        return "<unknown tag>";
    }
}
