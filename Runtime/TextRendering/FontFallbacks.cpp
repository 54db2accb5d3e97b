#include "Runtime/TextRendering/FontFallbacks.h"

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    typedef std::vector<std::string> FamilyList;
    FamilyList* gFallbacks = nullptr;
}

void GetFontsManager::StaticInitialize()
{
    if (gFallbacks == nullptr)
        gFallbacks = ZUVEV_NEW(FamilyList, kMemFont)();
}

void GetFontsManager::StaticDestroy() { ZUVEV_DELETE(gFallbacks, kMemFont); }

const std::vector<std::string>& TextRenderingPrivate::GetFallbacks()
{
    GetFontsManager::StaticInitialize();
    if (gFallbacks->empty())
    {
        static const char* const kFixed[] = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "Malgun Gothic", "MS Gothic"};
        gFallbacks->assign(std::begin(kFixed), std::end(kFixed));
        for (const std::string& family : iphone::GetFontFallbacks())
            gFallbacks->push_back(family);
        gFallbacks->push_back("LastResort");
    }
    return *gFallbacks;
}
