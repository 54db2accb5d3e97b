#pragma once
// For tests: a video texture that records what the list asks of it
// ("update pause stop unload upload ").

#include <string>

#include "Runtime/Video/BaseVideoTexture.h"

class RecordingVideoTexture : public BaseVideoTexture
{
public:
    explicit RecordingVideoTexture(bool playing) { m_IsPlaying = playing; }
    std::string calls;
    void MarkUpdated() { m_DidUpdateThisFrame = true; }

protected:
    void Update() override { calls += "update "; }
    void Pause() override { calls += "pause "; }
    void Stop() override { calls += "stop "; }
    void Suspend() override { calls += "suspend "; }
    void Resume() override { calls += "resume "; }
    void UnloadFromGfxDevice(bool all) override { calls += all ? "unload(all) " : "unload "; }
    void UploadToGfxDevice() override { calls += "upload "; }
};
