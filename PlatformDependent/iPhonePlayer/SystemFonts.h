#pragma once
// The system-font lookup the dynamic fonts use when a font asset names a
// family it does not embed. Main thread.

#include <string>

struct PlatformFontDescriptor;

// An installed font; an empty path means none was found.
struct SystemFontDescription
{
    std::string fontName;
    std::string familyName;
    std::string styleName;
    std::string path;
    bool bold = false;
    bool italic = false;
};

// The installed face of the family with the asked traits; the empty
// description when the family is not installed.
SystemFontDescription PlatformResolveFontByFamilyName(const std::string& family, bool bold, bool italic);

// Test seam: a lookup answered in place of the platform's (null restores it),
// so tests of device fonts never depend on what is installed.
class SystemFontResolver
{
public:
    virtual SystemFontDescription Resolve(const std::string& family, bool bold, bool italic) = 0;

protected:
    ~SystemFontResolver() = default;
};
void SetSystemFontResolver(SystemFontResolver* resolver);

// The description of a matched face. A file path that does not fit the
// platform's 256-byte path buffer gives an empty path (the font counts as not
// found); without traits, bold and italic are false.
SystemFontDescription ExtractFontDescriptorData(const PlatformFontDescriptor& descriptor);
