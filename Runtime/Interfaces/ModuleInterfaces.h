#pragma once
// The interfaces through which the core reaches the optional modules: one
// global pointer per interface, null until the implementing module stores its
// object at its initialisation, null again after its cleanup. Every caller
// tests the getter's answer for null, so the engine runs with any module
// absent. The last five interfaces have no implementation in this player:
// their getters always answer null.
//
// Threads: written at module initialisation and cleanup on the main thread,
// before and after every reader; read without a lock.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

class IPhysics;
class IRaycast;
class IPhysics2D;
class IAnimation;
class IAnimationStateNetworkProvider;
class IIMGUI;
class IParticleSystem;
class IRazeradov;
class ISubstanceSystem;
class IApplication;
class ITerrainManager;
class IUmbra;
class IClusterRenderer;
class IVRDevice;

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
struct LoadProgress;
class WWW;
struct FMOD_GUID;
namespace FMOD { class DSP; }

// What the player runtime asks of the audio module: the loop's updates, the
// pauses, the video textures, clips from downloads, and the script filters
// behind OnAudioFilterRead (the script component creates, asks for, bypasses
// and deletes them only through here). The slot order is fixed.
class IAudio
{
public:
    virtual ~IAudio() {}
    virtual void SetListenerPause(bool pause) = 0;
    virtual void SetApplicationPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    // The audio manager's frame, then the sound manager's.
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    virtual void SuspendVideoTextures() = 0;
    virtual void ResumeVideoTextures() = 0;
    // A legacy clip streaming the download (audioType: the kit's sound type,
    // 0 from the URL); null when the clip cannot be made over it.
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool stream, bool compressed, int audioType) = 0;
    // The format text is a file extension ("wav"), in any case.
    virtual bool IsFormatSupportedByPlatform(const char* format) = 0;
    virtual FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) = 0;
    // Null allowed; releasing the DSP waits for a running callback.
    virtual void DeleteAudioCustomFilter(AudioCustomFilter* filter) = 0;
    // Null when the filter has no DSP yet.
    virtual FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    // The kit's result (an FMOD_RESULT).
    virtual int SetBypassOnDSP(FMOD::DSP* dsp, bool bypass) = 0;
    // mode: an AwakeFromLoadMode.
    virtual void AudioManagerAwakeFromLoad(int mode) = 0;
    // False without an audio manager.
    virtual bool SetActiveOutputDriver(const FMOD_GUID* guid) = 0;
    virtual void SetDefaultMicrophoneDriver(const FMOD_GUID* guid) = 0;
};

// What the renderers ask of the particle module: complete the particle
// update jobs before particle data is read.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() {}
    virtual void SyncJobs() = 0;
};

class IAnimationBinding;
class Renderer;
struct ColorRGBAf;

// What the renderers ask of the animation module: a binding object for the
// curves on objects of a class (or a derived one), under a custom binding
// type. Bindings are offered a curve in registration order; the first that
// accepts it gets its type stored in the curve's binding.
class IAnimation
{
public:
    virtual ~IAnimation() {}
    virtual void RegisterIAnimationBinding(int classID, int customBindingType, IAnimationBinding* binding) = 0;
};

// What the renderers and the lightmap settings ask of the realtime GI module.
class IRazeradov
{
public:
    virtual ~IRazeradov() {}
    // The renderer's emissive input to realtime GI changed to this colour.
    virtual void FastUpdateEmissive(Renderer* renderer, const ColorRGBAf& emission) = 0;
    // Brings the loaded systems and probe sets in line with the active scene
    // mapping: after every scene load with its handle, and with an empty
    // name after a scene that had GI systems was unloaded.
    virtual void SyncRuntimeData(int sceneHandle) = 0;
    virtual void SyncRuntimeData(const char* sceneName) = 0;
};

// What the loading code and the player loop ask of the procedural-texture
// system (module Substance, which the player does not link: there the
// pointer stays null).
class ISubstanceSystem
{
public:
    virtual ~ISubstanceSystem() {}
    // True while generation work is queued, running or waiting for upload.
    virtual bool IsProcessing() const = 0;
    // The main-thread step: the player loop's (skipAnimation false) and the
    // preloading step's while processing.
    virtual void Update(bool skipAnimation) = 0;
    // Returns once nothing is processing; progress may be null.
    virtual void WaitFinished(LoadProgress* progress) = 0;
    // Every asynchronous load operation and scene load at its start.
    virtual void IncrementLoadCounter() = 0;
};

class UTF16String;
template<class T> class RectT;
namespace TextRenderingPrivate
{
    class TextMeshGenerator;
}

namespace TextRendering
{
    class Font;

    // What the engine and the immediate-mode GUI ask of the text-rendering
    // module: text meshes from its cache (pixels, y downward; owned by the
    // cache, valid until the next collection or flush) and width fitting.
    class ITextRendering
    {
    public:
        virtual ~ITextRendering() {}
        // Anchor 0 to 8 (9 matches any cached one), alignment 0 to 2 (3
        // follows the anchor); null without a font.
        virtual TextRenderingPrivate::TextMeshGenerator* TMGenGet(const UTF16String& text, Font* font, int anchor, int alignment,
                                                                  float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                                                  bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint, int fontSize,
                                                                  int fontStyle) const = 0;
        // Where the generator's block goes in a GUI rectangle (its anchor's place).
        virtual Vector2f TMGenGetTextOffset(TextRenderingPrivate::TextMeshGenerator* generator, const RectT<float>& rect) const = 0;
        virtual Vector2f TMGenGetCursorPosition(TextRenderingPrivate::TextMeshGenerator* generator, const RectT<float>& rect,
                                                int index) const = 0;
        virtual int TMGenGetCursorIndexAtPosition(TextRenderingPrivate::TextMeshGenerator* generator, const RectT<float>& rect,
                                                  const Vector2f& position) const = 0;
        // Destroys every cached text mesh (loads, device resets, shutdown).
        virtual void TMGenFlush() const = 0;
        virtual int FontGetNumCharactersThatFitWithinWidth(Font* font, const UTF16String& text, float width, int size,
                                                           unsigned style) const = 0;
    };

    ITextRendering* GetITextRendering();
    void SetITextRendering(ITextRendering* value);
}

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* value);
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* value);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* value);
IAudio* GetIAudio();
void SetIAudio(IAudio* value);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* value);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* value);
IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* value);
IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* value);
IRazeradov* GetIRazeradov();
void SetIRazeradov(IRazeradov* value);
ISubstanceSystem* GetSubstanceSystemPtr();
void SetSubstanceSystemPtr(ISubstanceSystem* value);

// Never registered in this player: always null (GetIUmbra: unless a test
// installed a fake, IUmbra.h).
IApplication* GetIApplication();
ITerrainManager* GetITerrainManager();
IUmbra* GetIUmbra();
IClusterRenderer* GetIClusterRenderer();
IVRDevice* GetIVRDevice();
