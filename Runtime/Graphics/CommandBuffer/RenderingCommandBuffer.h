#pragma once
// A recorded list of rendering commands kept as a byte stream, executed when
// the camera or light event it is attached to fires (RenderEventsContext).
// Execution restores the device's matrices and, when a command changed them,
// the render targets that were active before.
//
// The stream: each command starts at the next multiple of 4 from the stream
// start with a 32-bit command id (RenderCommandType); its fields follow at
// fixed offsets from the command start, little-endian, 32-bit unless noted.
// Object references are instance IDs. A render-target operand is the triple
// (texture instance ID, built-in render texture type, property name index).
// A property block is a flat ShaderPropertySheet of the stated byte size at
// the next multiple of 4 after the fixed part.
//
//   id  command                         size        fields
//    0  draw renderer                   16          +4 renderer, +8 material, +12 sub-mesh (16-bit), +14 pass (16-bit, -1 all)
//    1  draw mesh                       84 + block  +4 matrix (64 bytes), +68 mesh, +72 material, +76 sub-mesh (16-bit),
//                                                   +78 pass (16-bit, -1 all), +80 block size
//    2  draw procedural                 92 + block  +4 matrix, +68 material, +72 pass, +76 topology, +80 vertex count,
//                                                   +84 instance count, +88 block size
//    3  draw procedural indirect        92 + block  as 2, with +80 argument buffer and +84 argument offset
//    4  set render target               24          +4 target operand, +16 mip level, +20 cube face
//    5  set render targets              124         +4 colour count (0 to 8), +8 eight colour textures, +40 eight types,
//                                                   +72 eight names, +104 depth operand, +116 mip level, +120 cube face
//    6  blit                            36          +4 source operand, +16 destination operand, +28 material, +32 pass (16-bit)
//    7  clear render target             32          +4 colour (16 bytes), +20 clear flags, +24 depth (float), +28 stencil
//    8  get temporary render texture    36          +4 name, +8 width, +12 height, +16 colour format, +20 depth format,
//                                                   +24 filter mode, +28 read-write mode, +32 anti-aliasing
//    9  release temporary render texture 8          +4 name
//   10  set global float                12          +4 name, +8 value
//   11  set global vector               24          +4 name, +8 vector
//   12  set global matrix               72          +4 name, +8 matrix
//   13  set global texture              20          +4 name, +8 texture operand
//   14  set shadow sampling mode        20          +4 texture operand, +16 mode
//   15  plug-in event                   -           payload at the next multiple of 8 after the id: the 64-bit handle of
//                                                   a callback registered with RegisterRenderingEventCallback, then the
//                                                   32-bit event id; the command ends 16 bytes after the payload start
//
// The stream is checked as it is read: a command, a property block or a
// colour target count that does not fit the bytes left stops execution with
// "RenderingCommandBuffer: corrupt command %d in %s", and an unknown command
// id with "Unknown RenderingCommandBuffer command: ...". Every message of
// execution is logged once (LogRepeatingStringWithFlags).
//
// Threads: shared by reference count; executed on the thread that renders the
// event (the main thread for camera events).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/GrowableBuffer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class RenderTexture;
class ShaderPropertySheet;
class Texture;
struct ShaderPassContext;

enum RenderCommandType
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetRenderTargets = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClearRenderTarget = 7,
    kRenderCommandGetTemporaryRT = 8,
    kRenderCommandReleaseTemporaryRT = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetShadowSamplingMode = 14,
    kRenderCommandIssuePluginEvent = 15,
    kRenderCommandCount = 16,
};

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    struct TemporaryRT
    {
        int name;  // property name index
        RenderTexture* texture;
    };

    explicit RenderingCommandBuffer(const std::string& name = std::string());
    // Copies the stream, the temporary render texture list and the name.
    RenderingCommandBuffer(const RenderingCommandBuffer& other);
    ~RenderingCommandBuffer() override;

    const std::string& GetName() const { return m_Name; }
    // The stream a recorder appends whole commands to.
    GrowableBuffer& GetCommandStream() { return m_Stream; }
    const dynamic_array<TemporaryRT>& GetTemporaryRTs() const { return m_TempRTs; }

    // Runs the stream against the current device and the pass context.
    void ExecuteCommandBuffer(ShaderPassContext& passContext);
    // Resolves a render-target operand: built-in types 1 to 14 from the
    // current camera (1 and 2 succeed with a null texture, which stands for
    // the current or the default target), other types by the temporary named
    // (a name of -1 keeps the texture given). False, logged, when nothing
    // resolves; purpose names the command in the message.
    bool GetAndCheckRT(int type, int name, const char* purpose, Texture*& texture);
    // Gives every temporary back to the pool and frees the list.
    void ReleaseTempRTs();

private:
    GrowableBuffer m_Stream;
    dynamic_array<TemporaryRT> m_TempRTs;
    std::string m_Name;
};

// A property block of the stream: with size > 0, aligns offset to 4, reads
// the sheet in place from the bytes there (they must outlive the sheet's use)
// and advances offset past the block rounded up to 4. False, leaving offset,
// when the block does not fit within streamSize or is not a flat sheet.
bool ReadPropertySheetFromBuffer(int size, const uint8_t* stream, size_t streamSize, size_t& offset, ShaderPropertySheet& sheet);
