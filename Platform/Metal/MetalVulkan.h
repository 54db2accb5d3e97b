#pragma once
// The layer's Vulkan side: the concrete classes behind Metal.h. Only the
// layer's own files include it.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <vulkan/vulkan.h>

#include "Platform/Metal/Metal.h"
#include "Platform/Metal/MetalJournalHook.h"

namespace mtl
{
    class DeviceVk;

    // A zero-filled Vulkan structure of its type.
    template <class T>
    T VkInit(VkStructureType type)
    {
        T value{};
        value.sType = type;
        return value;
    }

    struct FormatInfo
    {
        VkFormat format;
        uint32_t bytesPerPixel;
        VkImageAspectFlags aspects; // of the Vulkan image
        VkComponentMapping swizzle;
    };
    // Null for a format the layer does not make.
    const FormatInfo* FindFormat(PixelFormat format);

    class BufferVk : public Buffer
    {
    public:
        BufferVk(DeviceVk* device, size_t length);
        ~BufferVk() override;
        bool ok() const { return m_Buffer != VK_NULL_HANDLE; }
        VkBuffer m_Buffer = VK_NULL_HANDLE;
        VkDeviceMemory m_Memory = VK_NULL_HANDLE;
    };

    class TextureVk : public Texture
    {
    public:
        TextureVk(DeviceVk* device, const TextureDescriptor& desc, uint32_t samples);
        ~TextureVk() override;

        // The texture whose Vulkan image holds this one's pixels: itself, or
        // for a stencil texture the depth texture it was paired with.
        TextureVk* Owner() { return m_PairedDepth != nullptr ? m_PairedDepth : this; }
        bool MakeImage();
        VkImageAspectFlags Aspect() const; // what this texture reads and writes
        // What copies and sampling of it read: depth of a combined format.
        VkImageAspectFlags CopyAspect() const
        {
            const VkImageAspectFlags aspect = Aspect();
            return aspect == (VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT) ? VkImageAspectFlags(VK_IMAGE_ASPECT_DEPTH_BIT) : aspect;
        }
        VkImageView AttachmentView(uint32_t level, uint32_t slice, VkImageAspectFlags aspect);
        VkImageView SampledView();
        uint32_t LayerCount() const { return m_Desc.textureType == TextureTypeCube ? 6 * m_Desc.arrayLength : m_Desc.arrayLength; }

        DeviceVk* m_Vk;
        const FormatInfo* m_Format;
        VkImage m_Image = VK_NULL_HANDLE;
        VkDeviceMemory m_Memory = VK_NULL_HANDLE;
        TextureVk* m_PairedDepth = nullptr;   // a stencil texture's (retained)
        TextureVk* m_PairedStencil = nullptr; // a depth texture's (not retained: it holds this one)
        struct View { uint32_t level, slice; VkImageAspectFlags aspect; VkImageView view; };
        std::vector<View> m_Views;
        VkImageView m_SampledView = VK_NULL_HANDLE;
    };

    class SamplerVk : public SamplerState
    {
    public:
        SamplerVk(DeviceVk* device, const SamplerDescriptor& desc);
        ~SamplerVk() override;
        DeviceVk* m_Vk;
        VkSampler m_Sampler = VK_NULL_HANDLE;
    };

    class FunctionVk : public Function
    {
    public:
        FunctionVk(Object* library, VkShaderModule module, std::string name, uint32_t type)
            : Function(std::move(name), type), m_Library(library), m_Module(module) { m_Library->retain(); }
        ~FunctionVk() override { m_Library->release(); }
        Object* m_Library; // keeps the module alive
        VkShaderModule m_Module;
    };

    class RenderPipelineStateVk : public RenderPipelineState
    {
    public:
        ~RenderPipelineStateVk() override;
        DeviceVk* m_Vk = nullptr;
        // One per topology class (points, lines, triangles), made on first use.
        VkPipeline m_Pipelines[3] = {};
        uint32_t m_Streams = 0; // bit i: buffer index i is a vertex stream
        bool m_Failed[3] = {};
        VkGraphicsPipelineCreateInfo m_Info{};
        // What m_Info points into.
        struct Storage;
        Storage* m_Storage = nullptr;
        VkPipeline Get(uint32_t topologyClass);
    };

    class DepthStencilStateVk : public DepthStencilState
    {
    public:
        explicit DepthStencilStateVk(const DepthStencilDescriptor& desc);
        CompareFunction m_DepthCompare;
        bool m_DepthWrite;
        bool m_StencilEnabled;
        StencilDescriptor m_Front, m_Back;
    };

    class CommandQueueVk;

    class CommandBufferVk : public CommandBuffer
    {
    public:
        CommandBufferVk(CommandQueueVk* queue, VkCommandBuffer buffer, VkFence fence);
        ~CommandBufferVk() override;

        RenderCommandEncoder* renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass, Error** error) override;
        BlitCommandEncoder* blitCommandEncoder() override;
        void addCompletedHandler(Handler handler) override;
        void presentDrawable(Drawable* drawable) override;
        void commit() override;
        void waitUntilCompleted() override;
        CommandBufferStatus status() const override;
        Device* device() const override;

        // Keeps an object alive until the GPU is done with it.
        void Keep(Object* object);
        // Room for `length` bytes of setVertexBytes / setFragmentBytes.
        bool Upload(const void* bytes, size_t length, VkBuffer& buffer, size_t& offset);
        void EndOpenEncoder();
        // Called by the completion thread: runs the handlers, gives back the
        // reference commit took, then wakes the waiters.
        void Complete();

        CommandQueueVk* m_Queue;
        VkCommandBuffer m_Cmd;
        VkFence m_Fence;
        CommandEncoder* m_OpenEncoder = nullptr;
        std::vector<Handler> m_Handlers;
        std::vector<Drawable*> m_Drawables;
        std::vector<Object*> m_Kept;
        std::vector<BufferVk*> m_Uploads;
        size_t m_UploadUsed = 0;
        mutable std::mutex m_Lock;
        std::condition_variable m_Done;
        CommandBufferStatus m_Status = CommandBufferStatusNotEnqueued;
        bool m_HandlersRan = false;
    };

    class CommandQueueVk : public CommandQueue
    {
    public:
        explicit CommandQueueVk(DeviceVk* device);
        ~CommandQueueVk() override;
        CommandBuffer* commandBuffer() override;
        Device* device() const override;
        // The completion thread hands a finished buffer's Vulkan objects back.
        void Recycle(VkCommandBuffer buffer, VkFence fence);

        DeviceVk* m_Vk;
        VkCommandPool m_Pool = VK_NULL_HANDLE; // used by the encoding thread only
        std::mutex m_FreeLock;
        std::vector<std::pair<VkCommandBuffer, VkFence>> m_Free;
    };

    class DeviceVk : public Device
    {
    public:
        DeviceVk() = default;
        ~DeviceVk() override;
        bool Init();

        const std::string& name() const override { return m_Name; }
        CommandQueue* newCommandQueue() override;
        Buffer* newBufferWithLength(size_t length, uint32_t options) override;
        Buffer* newBufferWithBytes(const void* bytes, size_t length, uint32_t options) override;
        Texture* newTextureWithDescriptor(const TextureDescriptor& desc) override;
        SamplerState* newSamplerStateWithDescriptor(const SamplerDescriptor& desc) override;
        Library* newLibraryWithSource(const void* source, size_t length, const void* options, Error** error) override;
        RenderPipelineState* newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& desc, Error** error) override;
        DepthStencilState* newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& desc) override;
        bool supportsTextureSampleCount(uint32_t count) const override { return (m_SampleCounts & count) != 0 && (count & (count - 1)) == 0; }
        uint32_t roundSampleCount(uint32_t count) const override;
        uint32_t maxTextureSize() const override { return m_MaxTextureSize; }

        // Runs commands now and waits for them (staging copies, first layouts).
        bool RunNow(const std::function<void(VkCommandBuffer)>& record);
        bool Submit(VkCommandBuffer cmd, VkFence fence);
        void Enqueue(CommandBufferVk* buffer);
        bool FindMemory(uint32_t typeBits, VkMemoryPropertyFlags flags, uint32_t& index) const;

        VkInstance m_Instance = VK_NULL_HANDLE;
        VkPhysicalDevice m_Physical = VK_NULL_HANDLE;
        VkDevice m_Device = VK_NULL_HANDLE;
        VkQueue m_Queue = VK_NULL_HANDLE;
        uint32_t m_QueueFamily = 0;
        std::string m_Name;
        uint32_t m_SampleCounts = 1;
        uint32_t m_MaxTextureSize = 4096;
        bool m_DynamicPolygonMode = false;
        PFN_vkCmdPushDescriptorSetKHR m_PushDescriptorSet = nullptr;
        PFN_vkCmdSetPolygonModeEXT m_SetPolygonMode = nullptr;
        VkDescriptorSetLayout m_SetLayout = VK_NULL_HANDLE;
        VkPipelineLayout m_PipelineLayout = VK_NULL_HANDLE;
        // What an unset binding reads.
        BufferVk* m_EmptyBuffer = nullptr;
        TextureVk* m_EmptyTexture = nullptr;
        SamplerVk* m_EmptySampler = nullptr;

        std::mutex m_QueueLock; // vkQueueSubmit and the one-shot pool
        VkCommandPool m_NowPool = VK_NULL_HANDLE;
        VkFence m_NowFence = VK_NULL_HANDLE;

        // The completion thread: waits for each committed buffer's fence in
        // commit order and runs its handlers. Its state outlives the device:
        // the thread itself may give back the device's last reference.
        struct Completion
        {
            VkDevice device = VK_NULL_HANDLE;
            std::mutex lock;
            std::condition_variable posted;
            std::deque<CommandBufferVk*> inFlight;
            bool stopping = false;
        };
        static void CompletionLoop(std::shared_ptr<Completion> completion);
        std::shared_ptr<Completion> m_Completion;
        std::thread m_CompletionThread;
    };

    // A full memory barrier between commands (the layer keeps every image in
    // the general layout).
    void FullBarrier(VkCommandBuffer cmd);
    Error* MakeError(const std::string& description, const std::string& reason);
}
