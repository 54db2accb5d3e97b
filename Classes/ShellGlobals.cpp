#include "Classes/ShellGlobals.h"

#include <cstdlib>
#include <cstring>

namespace
{
    int s_SelectedRenderingAPI = apiNone;
}

int ShellSelectedRenderingAPI() { return s_SelectedRenderingAPI; }
void ShellSetSelectedRenderingAPI(int api) { s_SelectedRenderingAPI = api; }

bool _supportsMSAA = false;
bool _renderingInited = false;
bool _zuvevAppReady = false;
bool _wasPausedExternal = false;
bool _skipPresent = false;
bool _didResignActive = false;

bool _ios42orNewer = false, _ios43orNewer = false, _ios50orNewer = false, _ios60orNewer = false, _ios70orNewer = false,
     _ios80orNewer = false, _ios81orNewer = false, _ios82orNewer = false, _ios90orNewer = false, _ios91orNewer = false;

namespace
{
    // Numeric ordering of dotted versions: "10.0" is above "9.3", "8" equals "8.0".
    int CompareVersions(const char* a, const char* b)
    {
        while (*a != '\0' || *b != '\0')
        {
            char* endA = nullptr;
            char* endB = nullptr;
            const long partA = std::strtol(a, &endA, 10);
            const long partB = std::strtol(b, &endB, 10);
            if (partA != partB)
                return partA < partB ? -1 : 1;
            const char* nextA = *endA == '.' ? endA + 1 : endA;
            const char* nextB = *endB == '.' ? endB + 1 : endB;
            if (nextA == a && nextB == b)
                break;  // neither moved: text that is not a number
            a = nextA;
            b = nextB;
        }
        return 0;
    }
}

void SetShellSystemVersionFlags(const char* version)
{
    const char* v = version != nullptr ? version : "";
    _ios42orNewer = _ios43orNewer = _ios50orNewer = _ios60orNewer = true;
    _ios70orNewer = CompareVersions(v, "7.0") >= 0;
    _ios80orNewer = CompareVersions(v, "8.0") >= 0;
    _ios81orNewer = CompareVersions(v, "8.1") >= 0;
    _ios82orNewer = CompareVersions(v, "8.2") >= 0;
    _ios90orNewer = CompareVersions(v, "9.0") >= 0;
    _ios91orNewer = CompareVersions(v, "9.1") >= 0;
}

void ResetShellFlagsForTests()
{
    _zuvevAppReady = _wasPausedExternal = _skipPresent = _didResignActive = false;
    _renderingInited = false;
}
