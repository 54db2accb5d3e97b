#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Utilities/Word.h"

namespace keywords
{
    namespace
    {
        struct smaller_cstring
        {
            using is_transparent = void;
            bool operator()(std::string_view a, std::string_view b) const { return a < b; }
        };
        // Keys are the map's own texts; string_view compares byte-wise as strcmp does.
        typedef std::map<std::string, int, smaller_cstring> KeywordMap;

        KeywordMap* s_KeywordMap = nullptr;

        const char* const kBuiltinKeywords[] = {
            "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
            "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
            "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED",
            "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2",
            "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON", "ENABLE_LOD_FADE", "ZUVEV_HDR_ON",
            "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE",
        };

        int CreateFromView(std::string_view text)
        {
            Initialize();
            KeywordMap::const_iterator found = s_KeywordMap->find(text);
            if (found != s_KeywordMap->end())
                return found->second;
            const int count = (int)s_KeywordMap->size();
            if (count < kMaxShaderKeywords)
            {
                s_KeywordMap->emplace(std::string(text), count);
                return count;
            }
            std::string message = Format("Maximum number (%i) of shader keywords exceeded, keyword %.*s will be ignored.\n"
                                         "You will have to delete some shaders or make them use less keywords.\nKeywords used in project now:",
                                         (int)kMaxShaderKeywords, (int)text.size(), text.data());
            for (const KeywordMap::value_type& entry : *s_KeywordMap)
            {
                message += ' ';
                message += entry.first;
            }
            LogRepeatingStringWithFlags(message.c_str(), kScriptingError);  // mode 0x100: an error
            return kMaxShaderKeywords - 1;
        }
    }

    void Initialize()
    {
        if (s_KeywordMap != nullptr)
            return;
        s_KeywordMap = new KeywordMap();
        for (const char* keyword : kBuiltinKeywords)
            Create(keyword);
    }

    void Cleanup()
    {
        delete s_KeywordMap;
        s_KeywordMap = nullptr;
    }

    int Create(const char* text) { return CreateFromView(text); }

    const char* GetKeywordName(int index)
    {
        Initialize();
        for (const KeywordMap::value_type& entry : *s_KeywordMap)
            if (entry.second == index)
                return entry.first.c_str();
        return "";
    }

    void StringToKeywordSet(const std::string& text, ShaderKeywordSet& set)
    {
        set.Reset();
        std::string_view rest(text);
        while (!rest.empty())
        {
            const size_t space = rest.find(' ');
            const std::string_view piece = rest.substr(0, space);
            if (!piece.empty())
                set.Enable(CreateFromView(piece));
            if (space == std::string_view::npos)
                break;
            rest.remove_prefix(space + 1);
        }
    }

    void KeywordSetToKeywordNames(const ShaderKeywordSet& set, std::vector<std::string>& names)
    {
        names.clear();
        names.reserve((size_t)set.CountEnabled());
        for (int i = 0; i < kMaxShaderKeywords; ++i)
            if (set.IsEnabled(i))
                names.emplace_back(GetKeywordName(i));
        std::sort(names.begin(), names.end());
    }

    void KeywordSetToString(const ShaderKeywordSet& set, std::string& text)
    {
        std::vector<std::string> names;
        KeywordSetToKeywordNames(set, names);
        text.clear();
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (i != 0)
                text += ' ';
            text += names[i];
        }
    }
}
