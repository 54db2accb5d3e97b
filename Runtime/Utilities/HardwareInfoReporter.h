#pragma once
// The one-time hardware report: once per installation, a description of the
// device (system, processor, graphics device and capabilities, memory,
// screen, engine and build versions, application and device identifiers) and
// a salted digest over the identifying fields go to the statistics endpoint
// as one form-encoded HTTPS POST. Nothing waits for or reads the answer.
//
// The statistics host and the digest's salt are settings of the bundle's
// information dictionary ("ZuvevHardwareStatsHost", "ZuvevHardwareStatsSalt")
// with no defaults: without either, nothing is sent.
//
// Threads: main thread.

#include <string>

class WWW;

extern const char* const kHardwareStatsHostKey;   // "ZuvevHardwareStatsHost"
extern const char* const kHardwareStatsSaltKey;   // "ZuvevHardwareStatsSalt"
extern const char* const kHardwareStatsPath;      // "/HWStats.cgi"

// What the report sends, gathered from the engine's sources.
struct HardwareInfoValues
{
    std::string os, cpu, gfxName, gfxVendor, gfxVersion, gfxDriver;
    int gfxShader = 0;
    bool hasGfxDevice = false;
    int gfxApi = 0;
    unsigned gfxTex = 0, gfxRT = 0, gfxFlags = 0;
    int cpuCount = 0, cpuFreq = 0, ram = 0, vram = 0;
    unsigned screenWidth = 0, screenHeight = 0;
    int dpi = 0;
    int platform = 0;
    unsigned flags = 0;
    std::string appId, uuid, model, build, projectId;
};

class HardwareInfoReporter
{
public:
    // When a person controls the player, submitAnalytics is on, "StatsDone"
    // is not yet set and the host and salt are configured: marks "StatsDone"
    // (before sending, so a failed send is never repeated) and starts the
    // request. Otherwise does nothing.
    void ReportHardwareInfo();
    // Releases the request, if any.
    void Shutdown();

    // The request started, or null.
    WWW* GetRequest() const { return m_Request; }

    static HardwareInfoValues GatherValues();
    // The version text without the driver text and the character before it,
    // when the driver text is not empty and starts at position 2 or later.
    static std::string RemoveDriverText(const std::string& version, const std::string& driver);
    // 32 lowercase hex digits of MD5 over the salt and the identifying fields.
    static std::string ComputeDigest(const std::string& salt, const HardwareInfoValues& values);
    // The form body, every value escaped.
    static std::string BuildBody(const HardwareInfoValues& values, const std::string& hash);
    // A blank becomes "+"; control and non-ASCII bytes and the reserved
    // characters @&;:<>=?"'/\!#%+ become "%" and two lowercase hex digits.
    static std::string EscapeFieldString(const std::string& text);

private:
    WWW* m_Request = nullptr;
};

HardwareInfoReporter& GetHardwareInfoReporter();
