#include "PlatformDependent/iPhonePlayer/SystemFonts.h"

#include "Platform/Fonts/PlatformFonts.h"

namespace
{
    const size_t kFontPathBufferSize = 256;
    SystemFontResolver* gResolver = nullptr;
}

void SetSystemFontResolver(SystemFontResolver* resolver) { gResolver = resolver; }

SystemFontDescription ExtractFontDescriptorData(const PlatformFontDescriptor& descriptor)
{
    SystemFontDescription description;
    if (descriptor.path.size() < kFontPathBufferSize)
        description.path = descriptor.path;
    description.familyName = descriptor.family;
    description.fontName = descriptor.fullName;
    description.styleName = descriptor.style;
    description.bold = descriptor.hasTraits && descriptor.bold;
    description.italic = descriptor.hasTraits && descriptor.italic;
    return description;
}

SystemFontDescription PlatformResolveFontByFamilyName(const std::string& family, bool bold, bool italic)
{
    if (gResolver != nullptr)
        return gResolver->Resolve(family, bold, italic);
    PlatformFontDescriptor match;
    if (!PlatformMatchFontDescriptor(family, bold, italic, match))
        return SystemFontDescription();
    return ExtractFontDescriptorData(match);
}
