#pragma once
// For the audio tests: a download whose URL, received bytes and progress the
// test sets (released with Release).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Export/WWW.h"

class AudioClip;

class PartialDownload : public WWW
{
public:
    explicit PartialDownload(std::string url) : WWW(false, Hash128(), 0), url(std::move(url)) {}
    std::vector<uint8_t> received;
    float progress = 0.0F;
    std::string url;
    AudioClip* clip = nullptr;

    const uint8_t* GetData() override { return received.empty() ? nullptr : received.data(); }
    const uint8_t* GetPartialData() const override { return received.empty() ? nullptr : received.data(); }
    size_t GetSize() override { return received.size(); }
    size_t GetPartialSize() const override { return received.size(); }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return progress; }
    float GetUploadProgress() const override { return 0.0F; }
    std::string GetUrl() const override { return url; }
    bool HasDownloadedOrMayBlock() override { return progress >= 1.0F; }
    void BlockUntilDone() override {}
    int GetType() const override { return kWWWTypePlatform; }
    bool IsDownloadingDone() const override { return progress >= 1.0F; }
};
