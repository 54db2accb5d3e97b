#pragma once
// The Metal operations the engine's Metal device calls, as our own layer over
// Vulkan 1.3 (Mesa's lavapipe here). Engine code includes this header alone.
//
// Objects are reference counted as Metal's are: `new...` and `Create...`
// give an object the caller owns (one reference); `retain`, `release` and
// `autorelease` (into the innermost `AutoreleasePool` of the thread) adjust
// it. Objects an object hands out without `new` (a command buffer's
// encoders, `commandBuffer`) are autoreleased. `mtl::Ref` holds one reference.
//
// Threads: objects are made and encoded on one thread at a time; completion
// handlers run on the device's completion thread, in commit order.
// Errors: a failed `new...` gives null and, where it takes one, an `Error`
// (autoreleased) with a description and a failure reason; a refused
// encoder call is logged and skipped.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Application/ClassRegistry.h"
#include "Platform/Metal/ArgumentTable.h"

namespace mtl
{
    // Metal's numbering, as shader data and stored settings carry it.
    enum PixelFormat : uint32_t
    {
        PixelFormatInvalid = 0,
        PixelFormatA8Unorm = 1,
        PixelFormatR8Unorm = 10,
        PixelFormatR16Float = 25,
        PixelFormatRG8Unorm = 30,
        PixelFormatB5G6R5Unorm = 40,
        PixelFormatR32Float = 55,
        PixelFormatRG16Float = 65,
        PixelFormatRGBA8Unorm = 70,
        PixelFormatRGBA8Unorm_sRGB = 71,
        PixelFormatBGRA8Unorm = 80,
        PixelFormatBGRA8Unorm_sRGB = 81,
        PixelFormatRGB10A2Unorm = 90,
        PixelFormatRG11B10Float = 92,
        PixelFormatRGBA16Float = 115,
        PixelFormatRGBA32Float = 125,
        PixelFormatDepth32Float = 252,
        PixelFormatStencil8 = 253,
        PixelFormatDepth32Float_Stencil8 = 260,
    };
    // Bytes of one pixel; 0 for a format the layer does not make.
    uint32_t BytesPerPixel(PixelFormat format);

    enum TextureType : uint32_t { TextureType2D = 2, TextureType2DMultisample = 4, TextureTypeCube = 5, TextureType3D = 7 };
    enum TextureUsage : uint32_t { TextureUsageShaderRead = 1, TextureUsageShaderWrite = 2, TextureUsageRenderTarget = 4 };
    enum LoadAction : uint32_t { LoadActionDontCare = 0, LoadActionLoad = 1, LoadActionClear = 2 };
    enum StoreAction : uint32_t { StoreActionDontCare = 0, StoreActionStore = 1, StoreActionMultisampleResolve = 2, StoreActionStoreAndMultisampleResolve = 3 };
    enum PrimitiveType : uint32_t { PrimitiveTypePoint = 0, PrimitiveTypeLine = 1, PrimitiveTypeLineStrip = 2, PrimitiveTypeTriangle = 3, PrimitiveTypeTriangleStrip = 4 };
    enum IndexType : uint32_t { IndexTypeUInt16 = 0, IndexTypeUInt32 = 1 };
    enum CullMode : uint32_t { CullModeNone = 0, CullModeFront = 1, CullModeBack = 2 };
    enum Winding : uint32_t { WindingClockwise = 0, WindingCounterClockwise = 1 };
    enum TriangleFillMode : uint32_t { TriangleFillModeFill = 0, TriangleFillModeLines = 1 };
    enum CompareFunction : uint32_t { CompareFunctionNever, CompareFunctionLess, CompareFunctionEqual, CompareFunctionLessEqual, CompareFunctionGreater, CompareFunctionNotEqual, CompareFunctionGreaterEqual, CompareFunctionAlways };
    enum StencilOperation : uint32_t { StencilOperationKeep, StencilOperationZero, StencilOperationReplace, StencilOperationIncrementClamp, StencilOperationDecrementClamp, StencilOperationInvert, StencilOperationIncrementWrap, StencilOperationDecrementWrap };
    enum BlendFactor : uint32_t { BlendFactorZero, BlendFactorOne, BlendFactorSourceColor, BlendFactorOneMinusSourceColor, BlendFactorSourceAlpha, BlendFactorOneMinusSourceAlpha, BlendFactorDestinationColor, BlendFactorOneMinusDestinationColor, BlendFactorDestinationAlpha, BlendFactorOneMinusDestinationAlpha, BlendFactorSourceAlphaSaturated };
    enum BlendOperation : uint32_t { BlendOperationAdd, BlendOperationSubtract, BlendOperationReverseSubtract, BlendOperationMin, BlendOperationMax };
    enum ColorWriteMask : uint32_t { ColorWriteMaskNone = 0, ColorWriteMaskAlpha = 1, ColorWriteMaskBlue = 2, ColorWriteMaskGreen = 4, ColorWriteMaskRed = 8, ColorWriteMaskAll = 15 };
    enum VertexFormat : uint32_t { VertexFormatInvalid = 0, VertexFormatUChar2 = 1, VertexFormatUChar3 = 2, VertexFormatUChar4 = 3, VertexFormatUChar4Normalized = 9, VertexFormatHalf2 = 25, VertexFormatHalf3 = 26, VertexFormatHalf4 = 27, VertexFormatFloat = 28, VertexFormatFloat2 = 29, VertexFormatFloat3 = 30, VertexFormatFloat4 = 31, VertexFormatShort2Normalized = 19, VertexFormatShort4Normalized = 21 };
    enum VertexStepFunction : uint32_t { VertexStepFunctionConstant = 0, VertexStepFunctionPerVertex = 1, VertexStepFunctionPerInstance = 2 };
    enum SamplerMinMagFilter : uint32_t { SamplerMinMagFilterNearest = 0, SamplerMinMagFilterLinear = 1 };
    enum SamplerMipFilter : uint32_t { SamplerMipFilterNotMipmapped = 0, SamplerMipFilterNearest = 1, SamplerMipFilterLinear = 2 };
    enum SamplerAddressMode : uint32_t { SamplerAddressModeClampToEdge = 0, SamplerAddressModeRepeat = 2, SamplerAddressModeMirrorRepeat = 3 };
    enum CommandBufferStatus : uint32_t { CommandBufferStatusNotEnqueued, CommandBufferStatusEnqueued, CommandBufferStatusCommitted, CommandBufferStatusScheduled, CommandBufferStatusCompleted, CommandBufferStatusError };

    struct Origin { uint32_t x = 0, y = 0, z = 0; };
    struct Size { uint32_t width = 0, height = 0, depth = 1; };
    struct Region { Origin origin; Size size; };
    struct Viewport { double originX, originY, width, height, znear, zfar; };
    struct ScissorRect { uint32_t x, y, width, height; };
    struct ClearColor { double red, green, blue, alpha; };

    // Every layer class derives from it: a reference count, registered in
    // Platform/Application's class registry under Metal's full name.
    class Object : public app::Object
    {
    public:
        Object* retain();
        void release();
        Object* autorelease();
        uint32_t retainCount() const { return m_RefCount.load(std::memory_order_relaxed); }
    protected:
        Object() = default;
        // Descriptors copy as values: a copy starts with its own reference.
        Object(const Object&) : app::Object() {}
        Object& operator=(const Object&) { return *this; }
        ~Object() override = default;
        // Gives back one reference without deleting: true when it was the
        // last, and the caller deletes the object.
        bool DropReference();
    private:
        std::atomic<uint32_t> m_RefCount{ 1 };
    };

    // Holds one reference; `adopt` takes over the one a `new...` gave.
    template <class T>
    class Ref
    {
    public:
        Ref() = default;
        static Ref adopt(T* object) { Ref r; r.m_Object = object; return r; }
        Ref(const Ref& other) : m_Object(other.m_Object) { if (m_Object) m_Object->retain(); }
        Ref& operator=(Ref other) { std::swap(m_Object, other.m_Object); return *this; }
        ~Ref() { if (m_Object) m_Object->release(); }
        T* get() const { return m_Object; }
        T* operator->() const { return m_Object; }
        explicit operator bool() const { return m_Object != nullptr; }
    private:
        T* m_Object = nullptr;
    };

    // Drains (releases) what was autoreleased on this thread since it was
    // made; pools nest. The run loop drains one each pass.
    class AutoreleasePool
    {
    public:
        AutoreleasePool();
        ~AutoreleasePool();
        void drain();
        AutoreleasePool(const AutoreleasePool&) = delete;
        AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    private:
        std::vector<Object*> m_Objects;
        AutoreleasePool* m_Outer;
        friend class Object;
    };

    class Error : public Object
    {
    public:
        Error(std::string description, std::string reason) : m_Description(std::move(description)), m_Reason(std::move(reason)) {}
        const std::string& localizedDescription() const { return m_Description; }
        const std::string& localizedFailureReason() const { return m_Reason; }
    private:
        std::string m_Description, m_Reason;
    };

    class Device;
    class Texture;
    class Buffer;
    class CommandBuffer;

    // ---- descriptors (plain values; registered so they can be made by name)

    struct TextureDescriptor : Object
    {
        TextureType textureType = TextureType2D;
        PixelFormat pixelFormat = PixelFormatRGBA8Unorm;
        uint32_t width = 1, height = 1, depth = 1;
        uint32_t mipmapLevelCount = 1, sampleCount = 1, arrayLength = 1;
        uint32_t usage = TextureUsageShaderRead;
    };

    struct SamplerDescriptor : Object
    {
        SamplerMinMagFilter minFilter = SamplerMinMagFilterNearest, magFilter = SamplerMinMagFilterNearest;
        SamplerMipFilter mipFilter = SamplerMipFilterNotMipmapped;
        SamplerAddressMode sAddressMode = SamplerAddressModeClampToEdge, tAddressMode = SamplerAddressModeClampToEdge, rAddressMode = SamplerAddressModeClampToEdge;
        uint32_t maxAnisotropy = 1;
    };

    struct RenderPassAttachmentDescriptor
    {
        Texture* texture = nullptr;
        uint32_t level = 0, slice = 0, depthPlane = 0;
        LoadAction loadAction = LoadActionDontCare;
        StoreAction storeAction = StoreActionStore;
        Texture* resolveTexture = nullptr;
        uint32_t resolveLevel = 0, resolveSlice = 0;
    };
    struct RenderPassColorAttachmentDescriptor : RenderPassAttachmentDescriptor { ClearColor clearColor{ 0, 0, 0, 1 }; };
    struct RenderPassDepthAttachmentDescriptor : RenderPassAttachmentDescriptor { double clearDepth = 1.0; };
    struct RenderPassStencilAttachmentDescriptor : RenderPassAttachmentDescriptor { uint32_t clearStencil = 0; };

    enum { kMaxColorAttachments = 8 };

    struct RenderPassDescriptor : Object
    {
        RenderPassColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
        RenderPassDepthAttachmentDescriptor depthAttachment;
        RenderPassStencilAttachmentDescriptor stencilAttachment;
    };

    struct VertexAttributeDescriptor { VertexFormat format = VertexFormatInvalid; uint32_t offset = 0, bufferIndex = 0; };
    struct VertexBufferLayoutDescriptor { uint32_t stride = 0; VertexStepFunction stepFunction = VertexStepFunctionPerVertex; uint32_t stepRate = 1; };
    enum { kMaxVertexAttributes = 16, kMaxVertexBuffers = kMaxBufferIndex + 1 };

    struct VertexDescriptor : Object
    {
        VertexAttributeDescriptor attributes[kMaxVertexAttributes];
        VertexBufferLayoutDescriptor layouts[kMaxVertexBuffers];
    };

    struct RenderPipelineColorAttachmentDescriptor
    {
        PixelFormat pixelFormat = PixelFormatInvalid;
        bool blendingEnabled = false;
        BlendFactor sourceRGBBlendFactor = BlendFactorOne, destinationRGBBlendFactor = BlendFactorZero;
        BlendOperation rgbBlendOperation = BlendOperationAdd;
        BlendFactor sourceAlphaBlendFactor = BlendFactorOne, destinationAlphaBlendFactor = BlendFactorZero;
        BlendOperation alphaBlendOperation = BlendOperationAdd;
        uint32_t writeMask = ColorWriteMaskAll;
    };

    class Function;

    struct RenderPipelineDescriptor : Object
    {
        Function* vertexFunction = nullptr;
        Function* fragmentFunction = nullptr;
        VertexDescriptor* vertexDescriptor = nullptr;
        RenderPipelineColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
        PixelFormat depthAttachmentPixelFormat = PixelFormatInvalid;
        PixelFormat stencilAttachmentPixelFormat = PixelFormatInvalid;
        uint32_t sampleCount = 1;
    };

    struct StencilDescriptor
    {
        CompareFunction stencilCompareFunction = CompareFunctionAlways;
        StencilOperation stencilFailureOperation = StencilOperationKeep;
        StencilOperation depthFailureOperation = StencilOperationKeep;
        StencilOperation depthStencilPassOperation = StencilOperationKeep;
        uint32_t readMask = 0xFF, writeMask = 0xFF;
    };

    struct DepthStencilDescriptor : Object
    {
        CompareFunction depthCompareFunction = CompareFunctionAlways;
        bool depthWriteEnabled = false;
        // Null: no stencil test on that face.
        const StencilDescriptor* frontFaceStencil = nullptr;
        const StencilDescriptor* backFaceStencil = nullptr;
    };

    // ---- resources

    class Resource : public Object
    {
    public:
        Device* device() const { return m_Device; }
        // A label for debugging (kept, not shown anywhere yet).
        void setLabel(const std::string& label) { m_Label = label; }
        const std::string& label() const { return m_Label; }
    protected:
        explicit Resource(Device* device);
        ~Resource() override;
        Device* m_Device;
        std::string m_Label;
    };

    // Host-visible memory, mapped for the buffer's life.
    class Buffer : public Resource
    {
    public:
        void* contents() const { return m_Contents; }
        size_t length() const { return m_Length; }
    protected:
        Buffer(Device* device, size_t length) : Resource(device), m_Length(length) {}
        void* m_Contents = nullptr;
        size_t m_Length;
    };

    class Texture : public Resource
    {
    public:
        TextureType textureType() const { return m_Desc.textureType; }
        PixelFormat pixelFormat() const { return m_Desc.pixelFormat; }
        uint32_t width() const { return m_Desc.width; }
        uint32_t height() const { return m_Desc.height; }
        uint32_t depth() const { return m_Desc.depth; }
        uint32_t mipmapLevelCount() const { return m_Desc.mipmapLevelCount; }
        // The count made: the one asked, rounded up to one the driver offers.
        uint32_t sampleCount() const { return m_Desc.sampleCount; }
        uint32_t arrayLength() const { return m_Desc.arrayLength; }
        uint32_t usage() const { return m_Desc.usage; }

        // Immediate copies through staging memory; the caller orders them
        // against GPU work (Metal's shared-storage contract). Rows of
        // `bytesPerRow`; cube faces and 3D slices by `slice` / region depth.
        void replaceRegion(const Region& region, uint32_t level, uint32_t slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage = 0);
        void replaceRegion(const Region& region, uint32_t level, const void* bytes, size_t bytesPerRow) { replaceRegion(region, level, 0, bytes, bytesPerRow); }
        void getBytes(void* bytes, size_t bytesPerRow, const Region& region, uint32_t level, uint32_t slice = 0) const;
    protected:
        Texture(Device* device, const TextureDescriptor& desc) : Resource(device) { CopyDesc(desc); }
        void CopyDesc(const TextureDescriptor& desc);
        struct Desc
        {
            TextureType textureType; PixelFormat pixelFormat;
            uint32_t width, height, depth, mipmapLevelCount, sampleCount, arrayLength, usage;
        } m_Desc;
    };

    class SamplerState : public Object
    {
    protected:
        SamplerState() = default;
    };

    class Function : public Object
    {
    public:
        const std::string& name() const { return m_Name; }
        // 1 vertex, 2 fragment (Metal's MTLFunctionType numbering).
        uint32_t functionType() const { return m_Type; }
    protected:
        Function(std::string name, uint32_t type) : m_Name(std::move(name)), m_Type(type) {}
        std::string m_Name;
        uint32_t m_Type;
    };

    class Library : public Object
    {
    public:
        // Null for a name the module has no entry point of.
        virtual Function* newFunctionWithName(const std::string& name) = 0;
        virtual std::vector<std::string> functionNames() const = 0;
    };

    class RenderPipelineState : public Object
    {
    protected:
        RenderPipelineState() = default;
    };

    class DepthStencilState : public Object
    {
    protected:
        DepthStencilState() = default;
    };

    // ---- encoding

    class CommandEncoder : public Object
    {
    public:
        virtual void endEncoding() = 0;
    };

    class RenderCommandEncoder : public CommandEncoder
    {
    public:
        virtual void setRenderPipelineState(RenderPipelineState* state) = 0;
        virtual void setDepthStencilState(DepthStencilState* state) = 0;
        virtual void setViewport(const Viewport& viewport) = 0;
        // Clamped to the attachment.
        virtual void setScissorRect(const ScissorRect& rect) = 0;
        virtual void setCullMode(CullMode mode) = 0;
        virtual void setFrontFacingWinding(Winding winding) = 0;
        virtual void setDepthBias(float depthBias, float slopeScale, float clamp) = 0;
        virtual void setTriangleFillMode(TriangleFillMode mode) = 0;
        virtual void setStencilReferenceValue(uint32_t value) = 0;
        virtual void setStencilFrontReferenceValue(uint32_t front, uint32_t back) = 0;
        // Index 0: the stage's constant buffer; vertex 1 to 5: streams.
        virtual void setVertexBuffer(Buffer* buffer, size_t offset, uint32_t index) = 0;
        virtual void setVertexBufferOffset(size_t offset, uint32_t index) = 0;
        virtual void setFragmentBuffer(Buffer* buffer, size_t offset, uint32_t index) = 0;
        virtual void setFragmentBufferOffset(size_t offset, uint32_t index) = 0;
        virtual void setVertexBytes(const void* bytes, size_t length, uint32_t index) = 0;
        virtual void setFragmentBytes(const void* bytes, size_t length, uint32_t index) = 0;
        // A unit of either stage: both see it; another texture at a unit
        // already set for the other stage is refused.
        virtual void setVertexTexture(Texture* texture, uint32_t unit) = 0;
        virtual void setFragmentTexture(Texture* texture, uint32_t unit) = 0;
        virtual void setVertexSamplerState(SamplerState* sampler, uint32_t unit) = 0;
        virtual void setFragmentSamplerState(SamplerState* sampler, uint32_t unit) = 0;
        virtual void drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount = 1) = 0;
        virtual void drawIndexedPrimitives(PrimitiveType type, uint32_t indexCount, IndexType indexType, Buffer* indexBuffer, size_t indexBufferOffset, uint32_t instanceCount = 1) = 0;
    };

    class BlitCommandEncoder : public CommandEncoder
    {
    public:
        virtual void copyFromTexture(Texture* source, uint32_t sourceSlice, uint32_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                                     Texture* destination, uint32_t destinationSlice, uint32_t destinationLevel, Origin destinationOrigin) = 0;
        virtual void copyFromBuffer(Buffer* source, size_t sourceOffset, size_t sourceBytesPerRow, Size sourceSize,
                                    Texture* destination, uint32_t destinationSlice, uint32_t destinationLevel, Origin destinationOrigin) = 0;
        virtual void copyFromTexture(Texture* source, uint32_t sourceSlice, uint32_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                                     Buffer* destination, size_t destinationOffset, size_t destinationBytesPerRow) = 0;
        virtual void copyFromBuffer(Buffer* source, size_t sourceOffset, Buffer* destination, size_t destinationOffset, size_t size) = 0;
        // Every level from level 0 down, each a box-filtered half of the last.
        virtual void generateMipmapsForTexture(Texture* texture) = 0;
    };

    // What a shell presents: a texture, shown once the command buffer that
    // presents it completed (the handler runs on the completion thread).
    class Drawable : public Object
    {
    public:
        Drawable(Texture* texture, std::function<void(Drawable*)> onPresent);
        ~Drawable() override;
        Texture* texture() const { return m_Texture; }
        void present();
    private:
        Texture* m_Texture;
        std::function<void(Drawable*)> m_OnPresent;
    };

    class CommandBuffer : public Object
    {
    public:
        using Handler = std::function<void(CommandBuffer*)>;
        // Null when the pass is refused (a stencil texture paired with a
        // second depth texture); the reason goes to `error` when given.
        virtual RenderCommandEncoder* renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass, Error** error = nullptr) = 0;
        virtual BlitCommandEncoder* blitCommandEncoder() = 0;
        // Before commit; runs on the completion thread, in commit order.
        virtual void addCompletedHandler(Handler handler) = 0;
        virtual void presentDrawable(Drawable* drawable) = 0;
        virtual void commit() = 0;
        virtual void waitUntilCompleted() = 0;
        virtual CommandBufferStatus status() const = 0;
        virtual Device* device() const = 0;
    };

    class CommandQueue : public Object
    {
    public:
        // Autoreleased; encodes until `commit`.
        virtual CommandBuffer* commandBuffer() = 0;
        virtual Device* device() const = 0;
    };

    class Device : public Object
    {
    public:
        // The machine's device (a CPU renderer here); null without one.
        static Device* CreateSystemDefaultDevice();

        virtual const std::string& name() const = 0;
        virtual CommandQueue* newCommandQueue() = 0;
        virtual Buffer* newBufferWithLength(size_t length, uint32_t options = 0) = 0;
        virtual Buffer* newBufferWithBytes(const void* bytes, size_t length, uint32_t options = 0) = 0;
        // Null for a format, type or size the layer cannot make.
        virtual Texture* newTextureWithDescriptor(const TextureDescriptor& desc) = 0;
        virtual SamplerState* newSamplerStateWithDescriptor(const SamplerDescriptor& desc) = 0;
        // The "source" is a SPIR-V module's bytes, validated before the
        // driver sees them.
        virtual Library* newLibraryWithSource(const void* source, size_t length, const void* options, Error** error) = 0;
        virtual RenderPipelineState* newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& desc, Error** error) = 0;
        virtual DepthStencilState* newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& desc) = 0;
        virtual bool supportsTextureSampleCount(uint32_t count) const = 0;
        // What a sample count rounds to: up to one offered, at most the largest.
        virtual uint32_t roundSampleCount(uint32_t count) const = 0;
        virtual uint32_t maxTextureSize() const = 0;
    };

    // `classNamed:`: a registered class of the layer by its full name
    // ("MTLRenderPassDescriptor"), or null.
    const app::ClassInfo* classNamed(const std::string& name);
}
