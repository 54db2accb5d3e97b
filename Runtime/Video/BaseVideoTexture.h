#pragma once
// Textures whose pixels come from a video source (a movie or a camera): the
// process-wide list the player drives once per frame and on pause, stop,
// suspend and resume, through the audio module. A video texture joins the
// list while it exists. No concrete class exists in this player, so the list
// is empty in it; the operations are what the module interface forwards to.
//
// Threads: main thread (the player loop, pause, quit and scene loading).

#include <cstddef>

class BaseVideoTexture
{
public:
    BaseVideoTexture();
    virtual ~BaseVideoTexture();
    BaseVideoTexture(const BaseVideoTexture&) = delete;
    BaseVideoTexture& operator=(const BaseVideoTexture&) = delete;

    // Per listed texture: clears its did-update flag and, while it plays, updates it.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    // Per listed texture: Stop, then UnloadFromGfxDevice(false), then UploadToGfxDevice.
    static void StopVideoTextures();
    static void SuspendVideoTextures();
    static void ResumeVideoTextures();
    static size_t GetVideoTextureCount();

    bool IsPlaying() const { return m_IsPlaying; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

protected:
    // The texture's work for this frame; sets the did-update flag when a new picture came.
    virtual void Update() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Suspend() {}
    virtual void Resume() {}
    // After a stop: the device texture goes, then a blank one takes its place.
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
};
