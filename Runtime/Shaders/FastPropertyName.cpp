#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace DadedoRoz
{
    namespace
    {
        struct CStringCompare
        {
            bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
        };
        typedef std::map<const char*, int, CStringCompare> FastPropertyMap;

        struct StaticFastProperty
        {
            FastPropertyName* name;
            const char* text;
        };

        // Plain pointers, constant-initialized: static initializers of other
        // files may intern names before any constructor of this file ran.
        FastPropertyMap* gFastPropertyMap = nullptr;
        std::vector<const char*>* gFastPropertyIndexArray = nullptr;
        int gFastPropertyFreeIndex = 0;
        // Names interned before the tables exist. It grows: however many
        // static initializers name properties, none is lost.
        std::vector<StaticFastProperty>* gStaticInitializedFastProperties = nullptr;

        enum { kInitialStaticFastPropertyCapacity = 500 };

        const char* CopyText(const char* text)
        {
            const size_t size = std::strlen(text) + 1;
            char* copy = static_cast<char*>(ZUVEV_MALLOC_ALIGNED(kMemShader, size, 16));
            std::memcpy(copy, text, size);
            return copy;
        }

        void StaticInitializeCallback(void*) { CommonPropertyNames::StaticInitialize(); }
        void StaticCleanupCallback(void*) { CommonPropertyNames::StaticCleanup(); }
        // Before the initialisers of order 0 and later, which may name properties
        // (a name queued before the tables exist is filled in through its address).
        RegisterRuntimeInitializeAndCleanup s_CommonPropertyNamesCallbacks(StaticInitializeCallback, StaticCleanupCallback, -10);
    }

    void FastPropertyName::Init(const char* name)
    {
        if (gFastPropertyMap == nullptr)
        {
            if (gStaticInitializedFastProperties == nullptr)
            {
                gStaticInitializedFastProperties = new std::vector<StaticFastProperty>();
                gStaticInitializedFastProperties->reserve(kInitialStaticFastPropertyCapacity);
            }
            gStaticInitializedFastProperties->push_back(StaticFastProperty{ this, name });
            return;
        }
        FastPropertyMap::const_iterator found = gFastPropertyMap->find(name);
        if (found != gFastPropertyMap->end())
        {
            index = found->second;
            return;
        }
        const char* copy = CopyText(name);
        int builtin = -1;
        if (IsVectorBuiltinParam(copy, &builtin))
            index = builtin | kShaderPropBuiltinVectorBits;
        else if (IsMatrixBuiltinParam(copy, &builtin))
            index = builtin | kShaderPropBuiltinMatrixBits;
        else if (IsTexEnvBuiltinParam(copy, &builtin))
            index = builtin | kShaderPropBuiltinTexEnvBits;
        else
        {
            index = gFastPropertyFreeIndex++;
            gFastPropertyIndexArray->push_back(copy);
        }
        gFastPropertyMap->emplace(copy, index);
    }

    void FastPropertyName::InitBy28BitHash(uint32_t hash)
    {
        index = -1;
        if (gFastPropertyMap == nullptr)
            return;
        for (const FastPropertyMap::value_type& entry : *gFastPropertyMap)
            if (GenerateFastPropertyName28BitHash(entry.first) == hash)
                index = entry.second;
    }

    const char* FastPropertyName::GetName() const
    {
        const char* builtin = nullptr;
        if (IsBuiltinVector())
            builtin = GetBuiltinVectorParamName(BuiltinIndex());
        else if (IsBuiltinMatrix())
            builtin = GetBuiltinMatrixParamName(BuiltinIndex());
        else if (IsBuiltinTexEnv())
            builtin = GetBuiltinTexEnvParamName(BuiltinIndex());
        else if (index >= 0 && gFastPropertyIndexArray != nullptr && index < (int)gFastPropertyIndexArray->size())
            builtin = (*gFastPropertyIndexArray)[(size_t)index];
        return builtin != nullptr ? builtin : "<noninit>";
    }

    int GetFastPropertyIndexByName(const char* name)
    {
        FastPropertyName word;
        word.Init(name);
        return word.index;
    }

    uint32_t GenerateFastPropertyName28BitHash(const char* name)
    {
        return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))) & 0x0FFFFFFFu;
    }

    namespace CommonPropertyNames
    {
        void StaticInitialize()
        {
            InitializeBuiltinShaderParamNames();
            gFastPropertyMap = new FastPropertyMap();
            gFastPropertyIndexArray = new std::vector<const char*>();
            gFastPropertyFreeIndex = 0;
            if (gStaticInitializedFastProperties != nullptr)
            {
                for (const StaticFastProperty& early : *gStaticInitializedFastProperties)
                    early.name->Init(early.text);
                delete gStaticInitializedFastProperties;
                gStaticInitializedFastProperties = nullptr;
            }
        }

        void StaticCleanup()
        {
            if (gFastPropertyMap != nullptr)
            {
                for (const FastPropertyMap::value_type& entry : *gFastPropertyMap)
                    ZUVEV_FREE(kMemShader, const_cast<char*>(entry.first));
                delete gFastPropertyMap;
                gFastPropertyMap = nullptr;
            }
            delete gFastPropertyIndexArray;
            gFastPropertyIndexArray = nullptr;
            gFastPropertyFreeIndex = 0;
            CleanupBuiltinShaderParamNames();
        }
    }
}
