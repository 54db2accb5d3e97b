#include "Runtime/Utilities/HardwareInfoReporter.h"

#include <cstdio>
#include <cstring>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/Word.h"

const char* const kHardwareStatsHostKey = "ZuvevHardwareStatsHost";
const char* const kHardwareStatsSaltKey = "ZuvevHardwareStatsSalt";
const char* const kHardwareStatsPath = "/HWStats.cgi";

namespace
{
const char* const kStatsDoneKey = "StatsDone";

// Bit 0 always set, bit i + 1 when the device supports formats[i].
template<size_t N, size_t M>
unsigned SupportedFormatBits(const bool (&supported)[N], const int (&formats)[M])
{
    unsigned bits = 1;
    for (size_t i = 0; i < M; ++i)
        if (supported[formats[i]])
            bits |= 1u << (i + 1);
    return bits;
}

unsigned TextureFormatBits(const GraphicsCaps& caps)
{
    static const int kFormats[] = {12, 33, 34, 36, 47, 57, 20, 17, 18};
    return SupportedFormatBits(caps.supportsTextureFormat, kFormats);
}

unsigned RenderTextureFormatBits(const GraphicsCaps& caps)
{
    static const int kFormats[] = {1, 3, 2, 11, 8, 14, 13};
    return SupportedFormatBits(caps.supportsRenderTextureFormat, kFormats);
}

unsigned FeatureBits(const GraphicsCaps& caps)
{
    const bool features[] = {
        true, caps.npotTextures == 2, caps.hasComputeShaders, caps.hasInstancing, caps.hasRenderToTexture,
        caps.hasNativeShadowMap, caps.hasSparseTextures != 0, caps.hasHalfFloatVertexFormat, caps.hasByteVertexFormat,
        caps.hasSRGBReadWrite, caps.usesTiledGPU, caps.hasBaselineFeature, caps.hasTimerQuery,
        caps.has3DTextures,
    };
    unsigned bits = 0;
    for (size_t i = 0; i < sizeof(features) / sizeof(features[0]); ++i)
        if (features[i])
            bits |= 1u << i;
    return bits;
}

// Bits 6, 11, 30 and 31 always; the processor-feature bits 8 to 17 stay clear
// (this platform sets none of them); 24 and 25 for depth and shadow-map textures.
unsigned DeviceFlagBits(const GraphicsCaps& caps)
{
    unsigned bits = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    if (caps.hasNativeDepthTexture)
        bits |= 1u << 24;
    if (caps.hasNativeShadowMap)
        bits |= 1u << 25;
    return bits;
}

void AppendPair(std::string& body, const char* name, const std::string& value)
{
    if (!body.empty())
        body += '&';
    body += name;
    body += '=';
    body += HardwareInfoReporter::EscapeFieldString(value);
}

void AppendPair(std::string& body, const char* name, long long value)
{
    AppendPair(body, name, std::to_string(value));
}
}

std::string HardwareInfoReporter::EscapeFieldString(const std::string& text)
{
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        unsigned char byte = (unsigned char)c;
        if (byte == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7E || strchr(kReserved, c) != nullptr)
        {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
        else
            escaped += c;
    }
    return escaped;
}

std::string HardwareInfoReporter::RemoveDriverText(const std::string& version, const std::string& driver)
{
    if (driver.empty() || driver.size() > version.size())
        return version;
    size_t position = version.find(driver);
    if (position == std::string::npos || position < 2)
        return version;
    std::string changed = version;
    changed.erase(position - 1, driver.size() + 1);
    return changed;
}

std::string HardwareInfoReporter::ComputeDigest(const std::string& salt, const HardwareInfoValues& values)
{
    std::string text = salt + values.uuid + values.os + values.cpu + values.gfxName + values.gfxVendor +
                       values.gfxVersion;
    uint8_t digest[16];
    ComputeMD5Hash(text.data(), text.size(), digest);
    return BytesToHexString(digest, sizeof(digest));
}

std::string HardwareInfoReporter::BuildBody(const HardwareInfoValues& values, const std::string& hash)
{
    char screen[64];
    snprintf(screen, sizeof(screen), "%u x %u", values.screenWidth, values.screenHeight);
    std::string body;
    AppendPair(body, "os", values.os);
    AppendPair(body, "cpu", values.cpu);
    AppendPair(body, "gfxname", values.gfxName);
    AppendPair(body, "gfxvendor", values.gfxVendor);
    AppendPair(body, "gfxversion", values.gfxVersion);
    AppendPair(body, "gfxdriver", values.gfxDriver);
    AppendPair(body, "gfxshader", values.gfxShader);
    if (values.hasGfxDevice)
        AppendPair(body, "gfxapi", values.gfxApi);
    AppendPair(body, "gfxtex", values.gfxTex);
    AppendPair(body, "gfxrt", values.gfxRT);
    AppendPair(body, "gfxflags", values.gfxFlags);
    AppendPair(body, "cpucount", values.cpuCount);
    AppendPair(body, "cpufreq", values.cpuFreq);
    AppendPair(body, "ram", values.ram);
    AppendPair(body, "vram", values.vram);
    AppendPair(body, "screen", std::string(screen));
    AppendPair(body, "dpi", values.dpi);
    AppendPair(body, "platform", values.platform);
    AppendPair(body, "flags", (long long)(int32_t)values.flags);
    AppendPair(body, "hash", hash);
    AppendPair(body, "appId", values.appId);
    AppendPair(body, "uuid", values.uuid);
    AppendPair(body, "model", values.model);
    AppendPair(body, "zuvev", std::string(ZUVEV_VERSION_TEXT));
    AppendPair(body, "build", values.build);
    if (!values.projectId.empty())
        AppendPair(body, "projectId", values.projectId);
    return body;
}

HardwareInfoValues HardwareInfoReporter::GatherValues()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    HardwareInfoValues values;
    values.os = systeminfo::GetOperatingSystem();
    values.cpu = systeminfo::GetProcessorType();
    values.gfxName = caps.deviceName;
    values.gfxVendor = caps.vendorName;
    values.gfxVersion = RemoveDriverText(caps.versionString, caps.driverName);
    values.gfxDriver = caps.driverName;
    values.gfxShader = caps.shaderLevel;
    values.hasGfxDevice = IsGfxDevice();
    values.gfxApi = values.hasGfxDevice ? int(GetGfxDevice().GetRenderer()) : 0;
    values.gfxTex = TextureFormatBits(caps);
    values.gfxRT = RenderTextureFormatBits(caps);
    values.gfxFlags = FeatureBits(caps);
    values.cpuCount = systeminfo::GetProcessorCount();
    values.cpuFreq = systeminfo::GetProcessorFrequencyMHz();
    values.ram = systeminfo::GetPhysicalMemoryMB();
    values.vram = int(caps.videoMemoryMB);
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        values.screenWidth = unsigned(screen->GetWidth());
        values.screenHeight = unsigned(screen->GetHeight());
        values.dpi = int(screen->GetDPI());
    }
    values.platform = systeminfo::GetRuntimePlatform();
    values.flags = DeviceFlagBits(caps);
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        values.appId = settings->bundleIdentifier;
        values.projectId = settings->cloudProjectId;
    }
    values.uuid = systeminfo::GetDeviceUniqueIdentifier();
    values.model = systeminfo::GetDeviceModel();
    if (BuildSettings* build = GetBuildSettingsPtr())
        values.build = build->m_Version;
    return values;
}

void HardwareInfoReporter::ReportHardwareInfo()
{
    if (!IsHumanControllingUs())
        return;
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || !settings->GetSubmitAnalytics() || GetGlobalBoolPreference(kStatsDoneKey, false))
        return;
    std::string host, salt;
    if (!GetBundleInfoValue(kHardwareStatsHostKey, host) || host.empty() ||
        !GetBundleInfoValue(kHardwareStatsSaltKey, salt) || salt.empty())
        return;
    SetGlobalBoolPreference(kStatsDoneKey, true);

    HardwareInfoValues values = GatherValues();
    std::string body = BuildBody(values, ComputeDigest(salt, values));
    WWW::HeaderMap headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    std::string url = "https://" + host + kHardwareStatsPath;
    Shutdown();
    m_Request = WWW::Create(url.c_str(), body.data(), int(body.size()), headers);
}

void HardwareInfoReporter::Shutdown()
{
    if (m_Request != nullptr)
        m_Request->Release();
    m_Request = nullptr;
}

HardwareInfoReporter& GetHardwareInfoReporter()
{
    static HardwareInfoReporter s_HardwareInfoReport;
    return s_HardwareInfoReport;
}
