#pragma once
// The procedural-texture kit the procedural materials generate through: a
// linker that turns node-graph packages into one linked graph of the wanted
// outputs, and an engine that evaluates a linked graph's outputs into pixel
// buffers. Our own code (see README.md for the package and linked-graph
// layouts and each node's formula); the call names are the ones the engine's
// procedural code makes.
//
// Every call answers 0 on success and a non-zero code on failure; a failed
// call changes nothing. Threads: a context, linker handle or engine handle is
// used by one thread at a time; distinct ones are independent.

#include <cstddef>
#include <cstdint>

struct SubstanceContext;
struct SubstanceHandle_;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

// Error codes.
enum SubstanceErrorCode : unsigned int
{
    Substance_Error_None = 0,
    Substance_Error_InvalidParams = 1,
    Substance_Error_BadData = 2,        // a package or linked graph that does not parse or check
    Substance_Error_UnknownUID = 3,     // an output UID or input identifier the link does not have
    Substance_Error_NotSupported = 4,   // a format, kind or callback kind the kit does not offer
    Substance_Error_EmptySelection = 5, // link with no output selected
    Substance_Error_OutOfMemory = 6,    // the allocation callback gave no buffer
};

// Pixel formats of outputs (SubstanceTexture_::pixelFormat and the linker's
// format codes): 0 is 8-bit RGBA (bytes R, G, B, A), 7 is 4-bit PVRTC with
// alpha, in the block layout the engine's decoder reads.
enum SubstancePixelFormat : unsigned char
{
    Substance_PF_RGBA = 0,
    Substance_PF_PVRTC4 = 7,
};

// One computed output: all its mip levels in one buffer (level 0 first, each
// level's rows top to bottom), allocated through the context's allocation
// callback and owned by whoever receives it.
struct SubstanceTexture_
{
    void* buffer;
    unsigned short level0Width;
    unsigned short level0Height;
    unsigned char pixelFormat;
    unsigned char channelsOrder; // always 0: R, G, B, A
    unsigned char mipmapCount;   // levels in the buffer
};
static_assert(sizeof(SubstanceTexture_) == 16, "the engine's message payload holds the record in 16 bytes");

// The pixels of one image input (32 bytes), handed to the engine by pointer
// with substanceHandlePushSetInput (kind 5) and to the image-input callback.
// Only 8-bit RGBA (format 0) pixels are read: rows top to bottom, width * 4
// bytes each; any other format reads as transparent black.
struct SubstanceTextureInput
{
    const void* buffer;
    unsigned short level0Width;
    unsigned short level0Height;
    unsigned char pixelFormat;
    unsigned char channelsOrder;
    unsigned char mipmapCount;
    unsigned char reserved0;
    unsigned int bufferSize; // bytes of buffer; a buffer shorter than the image reads as transparent black
    unsigned int reserved[3];
};
static_assert(sizeof(SubstanceTextureInput) == 32, "the engine keeps the record in 32 bytes");

// The context's three callbacks. Output delivery is called once per computed
// output before substanceHandleStart returns, on the thread that called it,
// with the handle's user data. Allocation gives every output pixel buffer
// (null fails the start). The image-input request is called each time an
// image-input node is evaluated, with the record last pushed for that input
// (null when none was), so that the caller can fill its pixels first.
typedef void (*SubstanceOutputCompletedCallback)(SubstanceHandle_* handle, unsigned int outputUID, void* userData,
                                                 SubstanceTexture_* texture);
typedef void* (*SubstanceMallocCallback)(size_t bytes, size_t alignment);
typedef void (*SubstanceInputImageCallback)(SubstanceHandle_* handle, unsigned int inputIndex, void* userData,
                                            SubstanceTextureInput* input);

struct SubstanceCallbacks
{
    SubstanceOutputCompletedCallback outputCompleted;
    SubstanceMallocCallback malloc;
    SubstanceInputImageCallback inputImage;
};

// The kit's hard-resource record (112 bytes): byte 4 + n is core n's use (9
// lets the kit use it, 1 forbids it), bytes 72-79 the memory budget as an
// unsigned 64-bit value (0: no budget). The engine computes on the calling
// thread only, so the cores are kept and not used; the budget bounds the
// bytes of node images kept from one start to the next.
struct SubstanceHardResources
{
    unsigned char bytes[112];
};

// One input of a handle (substanceHandleGetInputDesc). The identifier comes
// first: the engine reads it as the record's first 32-bit word.
struct SubstanceInputDesc
{
    unsigned int inputId;
    unsigned int inputType; // kind 0 to 10, see README.md
    const char* identifier; // the input's name, valid while the handle lives
    float defaultValue[4];
    float minimum;
    float maximum;
};

// The linker's channel record for one new output: four channel entries
// (slots R, G, B, A), then the levels-used word. Each entry reads channel
// `channel` (0-3) of the output `sourceUID`; with levels used, the value v
// (0 to 1) becomes from + (to - from) * v.
struct SubstanceLinkerShuffleChannel
{
    unsigned int sourceUID;
    unsigned int channel;
    float from;
    float to;
};
struct SubstanceLinkerShuffle
{
    SubstanceLinkerShuffleChannel channels[4];
    unsigned int levelsUsed;
};
static_assert(sizeof(SubstanceLinkerShuffle) == 68, "four channel entries and the levels word");

// Identifier conflicts reported through callback kind 4 while a package is
// pushed: 0 an output UID, 1 an input identifier.
enum SubstanceLinkerUIDCollisionType : unsigned int
{
    Substance_Linker_UIDCollision_Output = 0,
    Substance_Linker_UIDCollision_Input = 1,
};
typedef void (*SubstanceLinkerCallbackUIDCollision)(SubstanceLinkerHandle* handle, SubstanceLinkerUIDCollisionType type,
                                                    unsigned int previousId, unsigned int newId);
enum : unsigned int
{
    Substance_Linker_Callback_UIDCollision = 4,
    Substance_Linker_Select_Select = 1,
    Substance_Linker_Select_UnselectAll = 2,
    Substance_Linker_Version = 65537,
};

// Push flags of the engine.
enum : unsigned int
{
    Substance_PushOpt_HintOnly = 2048, // announce, do not set or request
    Substance_PushOpt_Outputs = 2,
};

// ---- linker ----
unsigned int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned int apiVersion, unsigned int target);
unsigned int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned int kind, void* callback);
unsigned int substanceLinkerContextRelease(SubstanceLinkerContext* context);
unsigned int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
// Adds one instance of every graph of the package; identifiers and output UIDs
// already taken in this link are renumbered (reported through callback kind 4).
unsigned int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const char* data, size_t size);
// A new output of format code 0 or 7 reading the record's channels of pushed
// outputs; mipmaps 0 asks for the full chain. flags must be 2.
unsigned int substanceLinkerHandleCreateOutput(SubstanceLinkerHandle* handle, unsigned int* newUID, unsigned int format,
                                               unsigned int mipmaps, unsigned int flags, const SubstanceLinkerShuffle* shuffle);
// Fixes the input (by identifier after renumbering) to the four values: an
// integer kind takes them as they are, a float kind as floats.
unsigned int substanceLinkerConstifyInput(SubstanceLinkerHandle* handle, unsigned int identifier, const int* values);
// (2, 0) clears the selection; (1, UID) selects a pushed output, and with it
// every created output reading it, or a created output.
unsigned int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned int command, unsigned int uid);
// The linked graph of the selected outputs, valid until the handle is released.
unsigned int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const unsigned char** linked, size_t* size);
unsigned int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);

// ---- engine ----
unsigned int substanceContextInit(SubstanceContext** context, const SubstanceCallbacks* callbacks);
unsigned int substanceContextRelease(SubstanceContext* context);
// Checks and loads a linked graph (copied; the bytes may go after the call).
// size 0 takes the size the graph's header states. resources may be null.
unsigned int substanceHandleInit(SubstanceHandle_** handle, SubstanceContext* context, const void* linked, size_t size,
                                 const SubstanceHardResources* resources);
unsigned int substanceHandleSetUserData(SubstanceHandle_* handle, void* userData);
unsigned int substanceHandleGetInputDesc(SubstanceHandle_* handle, unsigned int index, SubstanceInputDesc* desc);
// flags 0 sets input `index` (whose kind must be `type`) from value (four
// floats for kinds 0-3, four 32-bit integers for 4 and 8-10, a
// SubstanceTextureInput for 5); flags 2048 only announces it.
unsigned int substanceHandlePushSetInput(SubstanceHandle_* handle, unsigned int flags, unsigned int index, unsigned int type,
                                         const void* value, void* reserved);
// flags 2 requests the outputs for the next start; flags 2050 only announces them.
unsigned int substanceHandlePushOutputs(SubstanceHandle_* handle, unsigned int flags, const unsigned int* uids,
                                        unsigned int count, size_t jobUserData);
// Evaluates every requested output on the calling thread and delivers each
// through the output callback before returning; with none requested it only
// applies the budget.
unsigned int substanceHandleStart(SubstanceHandle_* handle, unsigned int flags);
// Drops requested outputs and announcements not yet computed.
unsigned int substanceHandleFlush(SubstanceHandle_* handle);
unsigned int substanceHandleSwitchHard(SubstanceHandle_* handle, unsigned int flags, const SubstanceHardResources* resources,
                                       void* reserved, unsigned int reservedSize);
unsigned int substanceHandleRelease(SubstanceHandle_* handle);
