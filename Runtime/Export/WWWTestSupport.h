#pragma once
// For tests of code that waits on downloads: a download whose completion the
// test decides.

#include <cstdint>
#include <vector>

#include "Runtime/Export/WWW.h"

// Counts its destruction in the given counter.
class StubWWW : public WWW
{
public:
    explicit StubWWW(int& destroyed) : WWW(false, Hash128(), 0), m_Destroyed(destroyed) {}
    bool done = false;
    // What the download delivers once done, its kind and its security policy.
    std::vector<uint8_t> bytes;
    int type = kWWWTypePlatform;
    int securityPolicy = 1;

    const uint8_t* GetData() override { return bytes.empty() ? nullptr : bytes.data(); }
    const uint8_t* GetPartialData() const override { return nullptr; }
    size_t GetSize() override { return bytes.size(); }
    size_t GetPartialSize() const override { return 0; }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return 0.0F; }
    float GetUploadProgress() const override { return 0.0F; }
    std::string GetUrl() const override { return "http://127.0.0.1/"; }
    bool HasDownloadedOrMayBlock() override { return done; }
    void BlockUntilDone() override {}
    int GetType() const override { return type; }
    int GetSecurityPolicy() const override { return securityPolicy; }
    bool IsDownloadingDone() const override { return done; }

protected:
    ~StubWWW() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};
