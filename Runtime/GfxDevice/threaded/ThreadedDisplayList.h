#pragma once
// Display lists of the threaded device: a recorded piece of the command
// stream that plays again and again, each time with the current values of
// the shader properties it uses. The client records one between
// BeginRecording and EndRecording; every shader value the recorded commands
// carry that came from the global sheet or the built-in values is noted as a
// patch (where the value comes from, where in the bytes it sits), and each
// call resolves the patches anew.
//
// A serializing client writes a call as kGfxCmd_CallDisplayList, the list's
// pointer and the resolved values, which the worker copies into the list's
// bytes right before it plays them, so one list may be called many times in
// a frame with different sheets. Without a render thread the values are
// written into the bytes and the list plays at once on the calling thread.
//
// Threads: recording and Call on the client's thread; Patch and the playing
// on the worker's. The reference count is atomic: every call adds one that
// the worker drops at the list's end, so a list its owner releases while
// calls are still queued is played and then freed.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class ShaderPropertySheet;
class ThreadedStreamBuffer;
class ThreadedDisplayList;
class GfxDeviceClient;

// What the client keeps of one recording level: its stream, the patches
// noted while recording and the state the list hands back to its callers.
struct DisplayListContext
{
    // An empty growable stream; the client turns the top level's into its ring.
    DisplayListContext();
    ~DisplayListContext();
    DisplayListContext(const DisplayListContext&) = delete;
    DisplayListContext& operator=(const DisplayListContext&) = delete;

    void ClearState();
    // ClearState, and the stream and the patch lists empty again with their
    // storage kept; the references to called lists go to the list made.
    void Reset();

    ThreadedStreamBuffer* commandQueue;  // owned
    GfxPatchInfo patchInfo;
    // The lists called while recording, each holding the reference its call
    // added; the list made of the recording keeps them while it lives.
    dynamic_array<ThreadedDisplayList*> calledLists{ kMemGfxDevice };
    // Set when something was recorded that must run only once (an upload, a
    // creation, a name, a value that cannot be patched): the recording plays
    // once and no list is kept.
    bool oneShot = false;
    bool hasSetShaders = false;
    bool shadersActive[kShaderTypeCount] = {};
    int stencilRef = 0;
};

// A recorded piece of device calls that can be played many times.
class GfxDisplayList : public ThreadSharedObject
{
public:
    // Plays the list with the values that `properties` and the built-in
    // values hold now.
    virtual void Call(const ShaderPropertySheet& properties) = 0;
};

class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the recorded bytes (which end with kGfxCmd_DisplayListEnd) and
    // the context's patches and state, and takes over its called lists.
    ThreadedDisplayList(const void* data, size_t size, DisplayListContext& context);
    ~ThreadedDisplayList() override;

    // On the current device, which must be the client that recorded it.
    void Call(const ShaderPropertySheet& properties) override;
    void CallOn(GfxDeviceClient& client, const ShaderPropertySheet& properties);

    // The worker, at a call: the values that follow the call in the stream
    // go into the bytes.
    void Patch(ThreadedStreamBuffer& stream) { m_Patchable.Patch(stream); }

    const unsigned char* GetData() const { return m_Patchable.m_Data.data(); }
    size_t GetSize() const { return m_Patchable.m_Data.size(); }
    const GfxPatchInfo& GetPatchInfo() const { return m_Patchable.m_PatchInfo; }

    class PatchableData
    {
    public:
        // The resolved values of every patch, kind by kind, into the stream
        // at its write position; nothing is published.
        void WriteParameters(ThreadedStreamBuffer& stream, const ShaderPropertySheet& properties) const;
        // The resolved values straight into the bytes.
        void PatchImmediate(const ShaderPropertySheet& properties);
        // The values WriteParameters wrote, from the stream into the bytes.
        void Patch(ThreadedStreamBuffer& stream);
        // The bytes the values of a call take in the stream.
        size_t GetParametersSize() const;

        dynamic_array<unsigned char, 16> m_Data{ kMemGfxDevice };
        GfxPatchInfo m_PatchInfo;
    };

    // For the worker: how deep the calls inside this list go (1 for a list
    // that calls none), so that a too deep one is refused before it plays.
    int GetNestingDepth() const { return m_NestingDepth; }

private:
    PatchableData m_Patchable;
    bool m_HasSetShaders;
    bool m_ShadersActive[kShaderTypeCount];
    int m_StencilRef;
    dynamic_array<ThreadedDisplayList*> m_CalledLists{ kMemGfxDevice };
    int m_NestingDepth = 1;
};

// One patch's value, resolved against the built-in values and a sheet: a
// built-in name takes the built-in value; else a stored offset the value at
// that offset of the sheet; else the value found by name, or the default
// (0, zero vector, identity, buffer 0). A texture with no built-in name and
// no offset is all zeros. An offset the sheet does not hold counts as none.
void PatchFloatProperty(const GfxPatch& patch, float* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties);
void PatchVectorProperty(const GfxPatch& patch, Vector4f* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties);
void PatchMatrixProperty(const GfxPatch& patch, Matrix4x4f* destination, const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& properties);
void PatchTextureProperty(const GfxPatch& patch, GfxTextureParam* destination, const BuiltinShaderParamValues& builtins,
                          const ShaderPropertySheet& properties);
void PatchBufferProperty(const GfxPatch& patch, ComputeBufferID* destination, const BuiltinShaderParamValues& builtins,
                         const ShaderPropertySheet& properties);
