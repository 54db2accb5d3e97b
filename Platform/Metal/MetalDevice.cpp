// The device, its resources, libraries and pipeline states over Vulkan.

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include <spirv-tools/libspirv.h>

#include "Platform/Metal/MetalVulkan.h"
#include "Runtime/Logging/LogAssert.h"

namespace mtl
{
    std::atomic<JournalSink> g_JournalSink{ nullptr };

    void SetJournalSink(JournalSink sink) { g_JournalSink.store(sink); }

    void JournalRecord(const char* format, ...)
    {
        JournalSink sink = g_JournalSink.load(std::memory_order_relaxed);
        if (sink == nullptr)
            return;
        char line[256];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        sink(line);
    }

    // ---- reference counts and pools

    namespace
    {
        thread_local AutoreleasePool* t_Pool = nullptr;
    }

    Object* Object::retain()
    {
        m_RefCount.fetch_add(1, std::memory_order_relaxed);
        return this;
    }

    bool Object::DropReference() { return m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    void Object::release()
    {
        if (DropReference())
            delete this;
    }

    Object* Object::autorelease()
    {
        if (t_Pool == nullptr)
        {
            ErrorString("mtl: autorelease with no pool on this thread; the object leaks");
            return this;
        }
        t_Pool->m_Objects.push_back(this);
        return this;
    }

    AutoreleasePool::AutoreleasePool() : m_Outer(t_Pool) { t_Pool = this; }

    AutoreleasePool::~AutoreleasePool()
    {
        drain();
        t_Pool = m_Outer;
    }

    void AutoreleasePool::drain()
    {
        // Releasing may autorelease more into this pool.
        while (!m_Objects.empty())
        {
            std::vector<Object*> objects;
            objects.swap(m_Objects);
            for (Object* object : objects)
                object->release();
        }
    }

    Error* MakeError(const std::string& description, const std::string& reason)
    {
        return static_cast<Error*>((new Error(description, reason))->autorelease());
    }

    // ---- class names

    namespace
    {
        struct AbstractClasses
        {
            AbstractClasses()
            {
                const char* names[] = { "MTLDevice", "MTLCommandQueue", "MTLCommandBuffer", "MTLCommandEncoder", "MTLResource", "MTLBuffer", "MTLTexture",
                                        "MTLSamplerState", "MTLLibrary", "MTLFunction", "MTLRenderPipelineState", "MTLDepthStencilState", "MTLDrawable" };
                for (const char* name : names)
                    app::ClassRegistry::Shared().Register(app::ClassInfo{ name, "", {}, {}, nullptr });
                app::ClassRegistry::Shared().Register(app::ClassInfo{ "MTLRenderCommandEncoder", "MTLCommandEncoder", {}, {}, nullptr });
                app::ClassRegistry::Shared().Register(app::ClassInfo{ "MTLBlitCommandEncoder", "MTLCommandEncoder", {}, {}, nullptr });
            }
        };
        AbstractClasses s_AbstractClasses;
        app::ClassRegistration<TextureDescriptor> s_TextureDescriptor("MTLTextureDescriptor", nullptr);
        app::ClassRegistration<SamplerDescriptor> s_SamplerDescriptor("MTLSamplerDescriptor", nullptr);
        app::ClassRegistration<RenderPassDescriptor> s_RenderPassDescriptor("MTLRenderPassDescriptor", nullptr);
        app::ClassRegistration<VertexDescriptor> s_VertexDescriptor("MTLVertexDescriptor", nullptr);
        app::ClassRegistration<RenderPipelineDescriptor> s_RenderPipelineDescriptor("MTLRenderPipelineDescriptor", nullptr);
        app::ClassRegistration<DepthStencilDescriptor> s_DepthStencilDescriptor("MTLDepthStencilDescriptor", nullptr);
    }

    const app::ClassInfo* classNamed(const std::string& name)
    {
        return name.compare(0, 3, "MTL") == 0 ? app::ClassRegistry::Shared().Find(name) : nullptr;
    }

    // ---- formats

    namespace
    {
        const VkComponentMapping kIdentity = { VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY };
        const VkComponentMapping kAlphaOnly = { VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_R };
        const VkImageAspectFlags kColor = VK_IMAGE_ASPECT_COLOR_BIT;
        const VkImageAspectFlags kDepthStencil = VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT;

        struct FormatEntry { PixelFormat pixelFormat; FormatInfo info; };
        const FormatEntry kFormats[] = {
            { PixelFormatA8Unorm, { VK_FORMAT_R8_UNORM, 1, kColor, kAlphaOnly } },
            { PixelFormatR8Unorm, { VK_FORMAT_R8_UNORM, 1, kColor, kIdentity } },
            { PixelFormatR16Float, { VK_FORMAT_R16_SFLOAT, 2, kColor, kIdentity } },
            { PixelFormatRG8Unorm, { VK_FORMAT_R8G8_UNORM, 2, kColor, kIdentity } },
            { PixelFormatB5G6R5Unorm, { VK_FORMAT_R5G6B5_UNORM_PACK16, 2, kColor, kIdentity } },
            { PixelFormatR32Float, { VK_FORMAT_R32_SFLOAT, 4, kColor, kIdentity } },
            { PixelFormatRG16Float, { VK_FORMAT_R16G16_SFLOAT, 4, kColor, kIdentity } },
            { PixelFormatRGBA8Unorm, { VK_FORMAT_R8G8B8A8_UNORM, 4, kColor, kIdentity } },
            { PixelFormatRGBA8Unorm_sRGB, { VK_FORMAT_R8G8B8A8_SRGB, 4, kColor, kIdentity } },
            { PixelFormatBGRA8Unorm, { VK_FORMAT_B8G8R8A8_UNORM, 4, kColor, kIdentity } },
            { PixelFormatBGRA8Unorm_sRGB, { VK_FORMAT_B8G8R8A8_SRGB, 4, kColor, kIdentity } },
            { PixelFormatRGB10A2Unorm, { VK_FORMAT_A2B10G10R10_UNORM_PACK32, 4, kColor, kIdentity } },
            { PixelFormatRG11B10Float, { VK_FORMAT_B10G11R11_UFLOAT_PACK32, 4, kColor, kIdentity } },
            { PixelFormatRGBA16Float, { VK_FORMAT_R16G16B16A16_SFLOAT, 8, kColor, kIdentity } },
            { PixelFormatRGBA32Float, { VK_FORMAT_R32G32B32A32_SFLOAT, 16, kColor, kIdentity } },
            // Depth and stencil live in one combined image (see README).
            { PixelFormatDepth32Float, { VK_FORMAT_D32_SFLOAT_S8_UINT, 4, kDepthStencil, kIdentity } },
            { PixelFormatStencil8, { VK_FORMAT_D32_SFLOAT_S8_UINT, 1, kDepthStencil, kIdentity } },
            { PixelFormatDepth32Float_Stencil8, { VK_FORMAT_D32_SFLOAT_S8_UINT, 4, kDepthStencil, kIdentity } },
        };
    }

    const FormatInfo* FindFormat(PixelFormat format)
    {
        for (const FormatEntry& entry : kFormats)
            if (entry.pixelFormat == format)
                return &entry.info;
        return nullptr;
    }

    uint32_t BytesPerPixel(PixelFormat format)
    {
        const FormatInfo* info = FindFormat(format);
        return info != nullptr ? info->bytesPerPixel : 0;
    }

    void FullBarrier(VkCommandBuffer cmd)
    {
        VkMemoryBarrier barrier = VkInit<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
        barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
    }

    // ---- device

    Device* Device::CreateSystemDefaultDevice()
    {
        DeviceVk* device = new DeviceVk();
        if (!device->Init())
        {
            device->release();
            return nullptr;
        }
        return device;
    }

    namespace
    {
        // One instance for the process, never destroyed: destroying it
        // unloads the driver, which keeps blocks for the process's life.
        VkInstance SharedInstance()
        {
            static VkInstance instance = [] {
                VkApplicationInfo app = VkInit<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
                app.pApplicationName = "engine";
                app.apiVersion = VK_API_VERSION_1_3;
                VkInstanceCreateInfo info = VkInit<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
                info.pApplicationInfo = &app;
                VkInstance made = VK_NULL_HANDLE;
                return vkCreateInstance(&info, nullptr, &made) == VK_SUCCESS ? made : VK_NULL_HANDLE;
            }();
            return instance;
        }
    }

    bool DeviceVk::Init()
    {
        m_Instance = SharedInstance();
        if (m_Instance == VK_NULL_HANDLE)
        {
            printf_console("mtl: no Vulkan instance\n");
            return false;
        }
        uint32_t count = 0;
        vkEnumeratePhysicalDevices(m_Instance, &count, nullptr);
        std::vector<VkPhysicalDevice> physicals(count);
        vkEnumeratePhysicalDevices(m_Instance, &count, physicals.data());
        // A 1.3 device with push descriptors; the CPU renderer first, so that
        // every machine renders the same.
        int best = -1;
        for (uint32_t i = 0; i < count; ++i)
        {
            VkPhysicalDeviceProperties props;
            vkGetPhysicalDeviceProperties(physicals[i], &props);
            if (props.apiVersion < VK_API_VERSION_1_3)
                continue;
            uint32_t extCount = 0;
            vkEnumerateDeviceExtensionProperties(physicals[i], nullptr, &extCount, nullptr);
            std::vector<VkExtensionProperties> exts(extCount);
            vkEnumerateDeviceExtensionProperties(physicals[i], nullptr, &extCount, exts.data());
            bool push = false;
            for (const VkExtensionProperties& e : exts)
                push |= std::strcmp(e.extensionName, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME) == 0;
            if (!push)
                continue;
            if (best < 0 || props.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU)
                best = (int)i;
        }
        if (best < 0)
        {
            printf_console("mtl: no Vulkan 1.3 device with push descriptors\n");
            return false;
        }
        m_Physical = physicals[best];
        VkPhysicalDeviceProperties props;
        vkGetPhysicalDeviceProperties(m_Physical, &props);
        m_Name = props.deviceName;
        m_SampleCounts = props.limits.framebufferColorSampleCounts & props.limits.framebufferDepthSampleCounts & props.limits.framebufferStencilSampleCounts;
        m_MaxTextureSize = props.limits.maxImageDimension2D;

        uint32_t extCount = 0;
        vkEnumerateDeviceExtensionProperties(m_Physical, nullptr, &extCount, nullptr);
        std::vector<VkExtensionProperties> exts(extCount);
        vkEnumerateDeviceExtensionProperties(m_Physical, nullptr, &extCount, exts.data());
        bool eds3 = false;
        for (const VkExtensionProperties& e : exts)
            eds3 |= std::strcmp(e.extensionName, VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME) == 0;

        VkPhysicalDeviceExtendedDynamicState3FeaturesEXT eds3Features = VkInit<VkPhysicalDeviceExtendedDynamicState3FeaturesEXT>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT);
        VkPhysicalDeviceVulkan13Features has13 = VkInit<VkPhysicalDeviceVulkan13Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES);
        if (eds3)
            has13.pNext = &eds3Features;
        VkPhysicalDeviceFeatures2 has = VkInit<VkPhysicalDeviceFeatures2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2);
        has.pNext = &has13;
        vkGetPhysicalDeviceFeatures2(m_Physical, &has);
        if (!has13.dynamicRendering)
        {
            printf_console("mtl: the Vulkan device has no dynamic rendering\n");
            return false;
        }
        m_DynamicPolygonMode = eds3 && eds3Features.extendedDynamicState3PolygonMode;

        uint32_t familyCount = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(m_Physical, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        vkGetPhysicalDeviceQueueFamilyProperties(m_Physical, &familyCount, families.data());
        m_QueueFamily = familyCount;
        for (uint32_t i = 0; i < familyCount; ++i)
            if (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT)
            {
                m_QueueFamily = i;
                break;
            }
        if (m_QueueFamily == familyCount)
            return false;

        const float priority = 1.0f;
        VkDeviceQueueCreateInfo queueInfo = VkInit<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
        queueInfo.queueFamilyIndex = m_QueueFamily;
        queueInfo.queueCount = 1;
        queueInfo.pQueuePriorities = &priority;

        VkPhysicalDeviceExtendedDynamicState3FeaturesEXT useEds3 = VkInit<VkPhysicalDeviceExtendedDynamicState3FeaturesEXT>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT);
        useEds3.extendedDynamicState3PolygonMode = VK_TRUE;
        VkPhysicalDeviceVulkan13Features use13 = VkInit<VkPhysicalDeviceVulkan13Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES);
        use13.dynamicRendering = VK_TRUE;
        if (m_DynamicPolygonMode)
            use13.pNext = &useEds3;
        VkPhysicalDeviceFeatures2 use = VkInit<VkPhysicalDeviceFeatures2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2);
        use.pNext = &use13;
        use.features.fillModeNonSolid = has.features.fillModeNonSolid;
        use.features.depthBiasClamp = has.features.depthBiasClamp;
        use.features.samplerAnisotropy = has.features.samplerAnisotropy;
        use.features.independentBlend = has.features.independentBlend;

        std::vector<const char*> extensions = { VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME };
        if (m_DynamicPolygonMode)
            extensions.push_back(VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME);
        VkDeviceCreateInfo deviceInfo = VkInit<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
        deviceInfo.pNext = &use;
        deviceInfo.queueCreateInfoCount = 1;
        deviceInfo.pQueueCreateInfos = &queueInfo;
        deviceInfo.enabledExtensionCount = (uint32_t)extensions.size();
        deviceInfo.ppEnabledExtensionNames = extensions.data();
        if (vkCreateDevice(m_Physical, &deviceInfo, nullptr, &m_Device) != VK_SUCCESS)
        {
            m_Device = VK_NULL_HANDLE;
            printf_console("mtl: could not create the Vulkan device\n");
            return false;
        }
        vkGetDeviceQueue(m_Device, m_QueueFamily, 0, &m_Queue);
        m_PushDescriptorSet = (PFN_vkCmdPushDescriptorSetKHR)vkGetDeviceProcAddr(m_Device, "vkCmdPushDescriptorSetKHR");
        if (m_DynamicPolygonMode)
            m_SetPolygonMode = (PFN_vkCmdSetPolygonModeEXT)vkGetDeviceProcAddr(m_Device, "vkCmdSetPolygonModeEXT");
        m_DynamicPolygonMode = m_SetPolygonMode != nullptr;

        VkDescriptorSetLayoutBinding bindings[kArgumentBindingCount];
        for (uint32_t i = 0; i < kArgumentBindingCount; ++i)
        {
            bindings[i] = {};
            bindings[i].binding = i;
            bindings[i].descriptorCount = 1;
            bindings[i].descriptorType = i < kFirstTextureBinding ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER : VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
            bindings[i].stageFlags = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
        }
        VkDescriptorSetLayoutCreateInfo setInfo = VkInit<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
        setInfo.flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR;
        setInfo.bindingCount = kArgumentBindingCount;
        setInfo.pBindings = bindings;
        VkPipelineLayoutCreateInfo layoutInfo = VkInit<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
        layoutInfo.setLayoutCount = 1;
        layoutInfo.pSetLayouts = &m_SetLayout;
        VkCommandPoolCreateInfo poolInfo = VkInit<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
        poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        poolInfo.queueFamilyIndex = m_QueueFamily;
        VkFenceCreateInfo fenceInfo = VkInit<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
        if (vkCreateDescriptorSetLayout(m_Device, &setInfo, nullptr, &m_SetLayout) != VK_SUCCESS ||
            vkCreatePipelineLayout(m_Device, &layoutInfo, nullptr, &m_PipelineLayout) != VK_SUCCESS ||
            vkCreateCommandPool(m_Device, &poolInfo, nullptr, &m_NowPool) != VK_SUCCESS ||
            vkCreateFence(m_Device, &fenceInfo, nullptr, &m_NowFence) != VK_SUCCESS)
            return false;

        m_Completion = std::make_shared<Completion>();
        m_Completion->device = m_Device;
        m_CompletionThread = std::thread(&DeviceVk::CompletionLoop, m_Completion);

        m_EmptyBuffer = new BufferVk(this, 256);
        TextureDescriptor empty;
        m_EmptyTexture = new TextureVk(this, empty, 1);
        m_EmptySampler = new SamplerVk(this, SamplerDescriptor());
        if (!m_EmptyBuffer->ok() || !m_EmptyTexture->MakeImage() || m_EmptySampler->m_Sampler == VK_NULL_HANDLE)
            return false;
        // The empty objects hold the device as every resource does; they
        // must not keep it alive.
        release();
        release();
        release();
        return true;
    }

    DeviceVk::~DeviceVk()
    {
        if (m_CompletionThread.joinable())
        {
            // Nothing is in flight: every committed buffer holds the device.
            {
                std::lock_guard<std::mutex> lock(m_Completion->lock);
                m_Completion->stopping = true;
            }
            m_Completion->posted.notify_one();
            if (m_CompletionThread.get_id() == std::this_thread::get_id())
                m_CompletionThread.detach(); // it ends once this release returns
            else
                m_CompletionThread.join();
        }
        // Their device reference was given back in Init: each release
        // below gives one back again, which must not reach zero twice.
        for (Object* object : { (Object*)m_EmptyBuffer, (Object*)m_EmptyTexture, (Object*)m_EmptySampler })
            if (object != nullptr)
            {
                retain();
                retain();
                object->release();
            }
        if (m_Device != VK_NULL_HANDLE)
        {
            vkDeviceWaitIdle(m_Device);
            vkDestroyFence(m_Device, m_NowFence, nullptr);
            vkDestroyCommandPool(m_Device, m_NowPool, nullptr);
            vkDestroyPipelineLayout(m_Device, m_PipelineLayout, nullptr);
            vkDestroyDescriptorSetLayout(m_Device, m_SetLayout, nullptr);
            vkDestroyDevice(m_Device, nullptr);
        }
    }

    uint32_t DeviceVk::roundSampleCount(uint32_t count) const
    {
        uint32_t largest = 1;
        for (uint32_t c = 1; c <= 64; c <<= 1)
            if (m_SampleCounts & c)
            {
                if (c >= count)
                    return c;
                largest = c;
            }
        return largest;
    }

    bool DeviceVk::FindMemory(uint32_t typeBits, VkMemoryPropertyFlags flags, uint32_t& index) const
    {
        VkPhysicalDeviceMemoryProperties memory;
        vkGetPhysicalDeviceMemoryProperties(m_Physical, &memory);
        for (uint32_t i = 0; i < memory.memoryTypeCount; ++i)
            if ((typeBits & (1u << i)) && (memory.memoryTypes[i].propertyFlags & flags) == flags)
            {
                index = i;
                return true;
            }
        return false;
    }

    bool DeviceVk::Submit(VkCommandBuffer cmd, VkFence fence)
    {
        VkSubmitInfo submit = VkInit<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &cmd;
        std::lock_guard<std::mutex> lock(m_QueueLock);
        return vkQueueSubmit(m_Queue, 1, &submit, fence) == VK_SUCCESS;
    }

    bool DeviceVk::RunNow(const std::function<void(VkCommandBuffer)>& record)
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        VkCommandBufferAllocateInfo alloc = VkInit<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
        alloc.commandPool = m_NowPool;
        alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        alloc.commandBufferCount = 1;
        VkCommandBuffer cmd;
        if (vkAllocateCommandBuffers(m_Device, &alloc, &cmd) != VK_SUCCESS)
            return false;
        VkCommandBufferBeginInfo begin = VkInit<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(cmd, &begin);
        FullBarrier(cmd);
        record(cmd);
        FullBarrier(cmd);
        vkEndCommandBuffer(cmd);
        VkSubmitInfo submit = VkInit<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &cmd;
        bool ok = vkQueueSubmit(m_Queue, 1, &submit, m_NowFence) == VK_SUCCESS &&
                  vkWaitForFences(m_Device, 1, &m_NowFence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
        vkResetFences(m_Device, 1, &m_NowFence);
        vkFreeCommandBuffers(m_Device, m_NowPool, 1, &cmd);
        return ok;
    }

    void DeviceVk::Enqueue(CommandBufferVk* buffer)
    {
        {
            std::lock_guard<std::mutex> lock(m_Completion->lock);
            m_Completion->inFlight.push_back(buffer);
        }
        m_Completion->posted.notify_one();
    }

    void DeviceVk::CompletionLoop(std::shared_ptr<Completion> completion)
    {
        for (;;)
        {
            CommandBufferVk* buffer;
            {
                std::unique_lock<std::mutex> lock(completion->lock);
                completion->posted.wait(lock, [&] { return completion->stopping || !completion->inFlight.empty(); });
                if (completion->inFlight.empty())
                    return;
                buffer = completion->inFlight.front();
                completion->inFlight.pop_front();
            }
            // Fences complete in submission order on one queue: waiting for
            // each in turn runs the handlers in commit order.
            vkWaitForFences(completion->device, 1, &buffer->m_Fence, VK_TRUE, UINT64_MAX);
            buffer->Complete(); // gives back the reference commit took
        }
    }

    CommandQueue* DeviceVk::newCommandQueue()
    {
        CommandQueueVk* queue = new CommandQueueVk(this);
        if (queue->m_Pool == VK_NULL_HANDLE)
        {
            queue->release();
            return nullptr;
        }
        return queue;
    }

    // ---- resources

    Resource::Resource(Device* device) : m_Device(device) { m_Device->retain(); }
    Resource::~Resource() { m_Device->release(); }

    BufferVk::BufferVk(DeviceVk* device, size_t length) : Buffer(device, length)
    {
        VkBufferCreateInfo info = VkInit<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
        info.size = std::max<size_t>(length, 4);
        info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT |
                     VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        VkDevice vk = device->m_Device;
        if (vkCreateBuffer(vk, &info, nullptr, &m_Buffer) != VK_SUCCESS)
        {
            m_Buffer = VK_NULL_HANDLE;
            return;
        }
        VkMemoryRequirements req;
        vkGetBufferMemoryRequirements(vk, m_Buffer, &req);
        VkMemoryAllocateInfo alloc = VkInit<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
        alloc.allocationSize = req.size;
        if (!device->FindMemory(req.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, alloc.memoryTypeIndex) ||
            vkAllocateMemory(vk, &alloc, nullptr, &m_Memory) != VK_SUCCESS ||
            vkBindBufferMemory(vk, m_Buffer, m_Memory, 0) != VK_SUCCESS ||
            vkMapMemory(vk, m_Memory, 0, VK_WHOLE_SIZE, 0, &m_Contents) != VK_SUCCESS)
        {
            vkDestroyBuffer(vk, m_Buffer, nullptr);
            m_Buffer = VK_NULL_HANDLE;
            m_Contents = nullptr;
        }
    }

    BufferVk::~BufferVk()
    {
        VkDevice vk = static_cast<DeviceVk*>(m_Device)->m_Device;
        if (m_Buffer != VK_NULL_HANDLE)
            vkDestroyBuffer(vk, m_Buffer, nullptr);
        if (m_Memory != VK_NULL_HANDLE)
            vkFreeMemory(vk, m_Memory, nullptr);
    }

    Buffer* DeviceVk::newBufferWithLength(size_t length, uint32_t)
    {
        BufferVk* buffer = new BufferVk(this, length);
        if (!buffer->ok())
        {
            buffer->release();
            return nullptr;
        }
        std::memset(buffer->contents(), 0, length);
        return buffer;
    }

    Buffer* DeviceVk::newBufferWithBytes(const void* bytes, size_t length, uint32_t options)
    {
        Buffer* buffer = newBufferWithLength(length, options);
        if (buffer != nullptr && length > 0)
            std::memcpy(buffer->contents(), bytes, length);
        return buffer;
    }

    void Texture::CopyDesc(const TextureDescriptor& desc)
    {
        m_Desc = Desc{ desc.textureType, desc.pixelFormat, desc.width, desc.height, desc.depth, desc.mipmapLevelCount, desc.sampleCount, desc.arrayLength, desc.usage };
    }

    TextureVk::TextureVk(DeviceVk* device, const TextureDescriptor& desc, uint32_t samples)
        : Texture(device, desc), m_Vk(device), m_Format(FindFormat(desc.pixelFormat))
    {
        m_Desc.sampleCount = samples;
    }

    TextureVk::~TextureVk()
    {
        VkDevice vk = m_Vk->m_Device;
        for (const View& view : m_Views)
            vkDestroyImageView(vk, view.view, nullptr);
        if (m_SampledView != VK_NULL_HANDLE)
            vkDestroyImageView(vk, m_SampledView, nullptr);
        if (m_Image != VK_NULL_HANDLE)
            vkDestroyImage(vk, m_Image, nullptr);
        if (m_Memory != VK_NULL_HANDLE)
            vkFreeMemory(vk, m_Memory, nullptr);
        if (m_PairedDepth != nullptr)
        {
            m_PairedDepth->m_PairedStencil = nullptr;
            m_PairedDepth->release();
        }
    }

    VkImageAspectFlags TextureVk::Aspect() const
    {
        switch (m_Desc.pixelFormat)
        {
            case PixelFormatDepth32Float: return VK_IMAGE_ASPECT_DEPTH_BIT;
            case PixelFormatStencil8: return VK_IMAGE_ASPECT_STENCIL_BIT;
            case PixelFormatDepth32Float_Stencil8: return VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT;
            default: return VK_IMAGE_ASPECT_COLOR_BIT;
        }
    }

    bool TextureVk::MakeImage()
    {
        if (m_Image != VK_NULL_HANDLE)
            return true;
        const bool depthStencil = m_Format->aspects != VK_IMAGE_ASPECT_COLOR_BIT;
        VkImageCreateInfo info = VkInit<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
        info.imageType = m_Desc.textureType == TextureType3D ? VK_IMAGE_TYPE_3D : VK_IMAGE_TYPE_2D;
        if (m_Desc.textureType == TextureTypeCube)
            info.flags = VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
        info.format = m_Format->format;
        info.extent = { m_Desc.width, m_Desc.height, m_Desc.textureType == TextureType3D ? m_Desc.depth : 1 };
        info.mipLevels = m_Desc.mipmapLevelCount;
        info.arrayLayers = LayerCount();
        info.samples = (VkSampleCountFlagBits)m_Desc.sampleCount;
        info.tiling = VK_IMAGE_TILING_OPTIMAL;
        info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                     (depthStencil ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        VkDevice vk = m_Vk->m_Device;
        if (vkCreateImage(vk, &info, nullptr, &m_Image) != VK_SUCCESS)
        {
            m_Image = VK_NULL_HANDLE;
            return false;
        }
        VkMemoryRequirements req;
        vkGetImageMemoryRequirements(vk, m_Image, &req);
        VkMemoryAllocateInfo alloc = VkInit<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
        alloc.allocationSize = req.size;
        if (!m_Vk->FindMemory(req.memoryTypeBits, 0, alloc.memoryTypeIndex) || vkAllocateMemory(vk, &alloc, nullptr, &m_Memory) != VK_SUCCESS ||
            vkBindImageMemory(vk, m_Image, m_Memory, 0) != VK_SUCCESS)
            return false;
        // Every image lives in the general layout; its first contents are zero.
        VkImage image = m_Image;
        const VkImageAspectFlags aspects = m_Format->aspects;
        const uint32_t levels = info.mipLevels, layers = info.arrayLayers;
        return m_Vk->RunNow([&](VkCommandBuffer cmd) {
            VkImageMemoryBarrier barrier = VkInit<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
            barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
            barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
            barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
            barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            barrier.image = image;
            barrier.subresourceRange = { aspects, 0, levels, 0, layers };
            vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
            VkImageSubresourceRange range = { aspects, 0, levels, 0, layers };
            if (aspects == VK_IMAGE_ASPECT_COLOR_BIT)
            {
                VkClearColorValue zero{};
                vkCmdClearColorImage(cmd, image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &range);
            }
            else
            {
                VkClearDepthStencilValue zero{};
                vkCmdClearDepthStencilImage(cmd, image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &range);
            }
        });
    }

    VkImageView TextureVk::AttachmentView(uint32_t level, uint32_t slice, VkImageAspectFlags aspect)
    {
        for (const View& view : m_Views)
            if (view.level == level && view.slice == slice && view.aspect == aspect)
                return view.view;
        VkImageViewCreateInfo info = VkInit<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
        info.image = m_Image;
        info.viewType = VK_IMAGE_VIEW_TYPE_2D;
        info.format = m_Format->format;
        info.subresourceRange = { aspect, level, 1, slice, 1 };
        VkImageView view;
        if (vkCreateImageView(m_Vk->m_Device, &info, nullptr, &view) != VK_SUCCESS)
            return VK_NULL_HANDLE;
        m_Views.push_back(View{ level, slice, aspect, view });
        return view;
    }

    VkImageView TextureVk::SampledView()
    {
        TextureVk* owner = Owner();
        if (!owner->MakeImage())
            return VK_NULL_HANDLE;
        if (m_SampledView != VK_NULL_HANDLE)
            return m_SampledView;
        VkImageViewCreateInfo info = VkInit<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
        info.image = owner->m_Image;
        info.viewType = m_Desc.textureType == TextureTypeCube ? VK_IMAGE_VIEW_TYPE_CUBE : m_Desc.textureType == TextureType3D ? VK_IMAGE_VIEW_TYPE_3D : VK_IMAGE_VIEW_TYPE_2D;
        info.format = m_Format->format;
        info.components = m_Format->swizzle;
        info.subresourceRange = { CopyAspect(), 0, m_Desc.mipmapLevelCount, 0, m_Desc.textureType == TextureTypeCube ? 6u : 1u };
        if (vkCreateImageView(m_Vk->m_Device, &info, nullptr, &m_SampledView) != VK_SUCCESS)
            m_SampledView = VK_NULL_HANDLE;
        return m_SampledView;
    }

    namespace
    {
        uint32_t LevelSize(uint32_t size, uint32_t level) { return std::max(1u, size >> level); }

        // Whether a region of a level and slice lies inside the texture.
        bool RegionInside(const Texture& t, const Region& r, uint32_t level, uint32_t slice)
        {
            if (level >= t.mipmapLevelCount())
                return false;
            const uint32_t w = LevelSize(t.width(), level), h = LevelSize(t.height(), level);
            const uint32_t d = t.textureType() == TextureType3D ? LevelSize(t.depth(), level) : 1;
            const uint32_t layers = t.textureType() == TextureTypeCube ? 6 * t.arrayLength() : t.arrayLength();
            return slice < layers && r.origin.x <= w && r.size.width <= w - r.origin.x && r.origin.y <= h && r.size.height <= h - r.origin.y &&
                   r.origin.z <= d && r.size.depth <= d - r.origin.z;
        }
    }

    void Texture::replaceRegion(const Region& region, uint32_t level, uint32_t slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage)
    {
        TextureVk& self = static_cast<TextureVk&>(*this);
        TextureVk& owner = *self.Owner();
        if (sampleCount() > 1 || !RegionInside(*this, region, level, slice) || !owner.MakeImage())
        {
            ErrorString("mtl: replaceRegion outside the texture, or of a multisample texture: ignored");
            return;
        }
        const size_t row = (size_t)region.size.width * self.m_Format->bytesPerPixel;
        const size_t rows = (size_t)region.size.height, planes = region.size.depth;
        if (row == 0 || rows == 0 || planes == 0 || bytesPerRow < row)
            return;
        if (bytesPerImage == 0)
            bytesPerImage = bytesPerRow * rows;
        BufferVk* staging = new BufferVk(self.m_Vk, row * rows * planes);
        if (staging->ok())
        {
            uint8_t* to = (uint8_t*)staging->contents();
            for (size_t z = 0; z < planes; ++z)
                for (size_t y = 0; y < rows; ++y)
                    std::memcpy(to + (z * rows + y) * row, (const uint8_t*)bytes + z * bytesPerImage + y * bytesPerRow, row);
            VkBufferImageCopy copy{};
            copy.imageSubresource = { self.CopyAspect(), level, slice, 1 };
            copy.imageOffset = { (int32_t)region.origin.x, (int32_t)region.origin.y, (int32_t)region.origin.z };
            copy.imageExtent = { region.size.width, region.size.height, region.size.depth };
            self.m_Vk->RunNow([&](VkCommandBuffer cmd) { vkCmdCopyBufferToImage(cmd, staging->m_Buffer, owner.m_Image, VK_IMAGE_LAYOUT_GENERAL, 1, &copy); });
        }
        staging->release();
    }

    void Texture::getBytes(void* bytes, size_t bytesPerRow, const Region& region, uint32_t level, uint32_t slice) const
    {
        TextureVk& self = const_cast<TextureVk&>(static_cast<const TextureVk&>(*this));
        TextureVk& owner = *self.Owner();
        if (sampleCount() > 1 || region.size.depth != 1 || !RegionInside(*this, region, level, slice) || !owner.MakeImage())
        {
            ErrorString("mtl: getBytes outside the texture, or of a multisample texture: nothing read");
            return;
        }
        const size_t row = (size_t)region.size.width * self.m_Format->bytesPerPixel, rows = region.size.height;
        if (row == 0 || rows == 0 || bytesPerRow < row)
            return;
        BufferVk* staging = new BufferVk(self.m_Vk, row * rows);
        if (staging->ok())
        {
            VkBufferImageCopy copy{};
            copy.imageSubresource = { self.CopyAspect(), level, slice, 1 };
            copy.imageOffset = { (int32_t)region.origin.x, (int32_t)region.origin.y, (int32_t)region.origin.z };
            copy.imageExtent = { region.size.width, region.size.height, 1 };
            if (self.m_Vk->RunNow([&](VkCommandBuffer cmd) { vkCmdCopyImageToBuffer(cmd, owner.m_Image, VK_IMAGE_LAYOUT_GENERAL, staging->m_Buffer, 1, &copy); }))
                for (size_t y = 0; y < rows; ++y)
                    std::memcpy((uint8_t*)bytes + y * bytesPerRow, (const uint8_t*)staging->contents() + y * row, row);
        }
        staging->release();
    }

    Texture* DeviceVk::newTextureWithDescriptor(const TextureDescriptor& desc)
    {
        const FormatInfo* format = FindFormat(desc.pixelFormat);
        const bool is3D = desc.textureType == TextureType3D;
        const bool known = desc.textureType == TextureType2D || desc.textureType == TextureType2DMultisample || desc.textureType == TextureTypeCube || is3D;
        const uint32_t largest = std::max({ desc.width, desc.height, is3D ? desc.depth : 1u });
        uint32_t levels = 1;
        while ((largest >> levels) != 0)
            ++levels;
        if (format == nullptr || !known || desc.width == 0 || desc.height == 0 || desc.depth == 0 || desc.arrayLength == 0 || largest > m_MaxTextureSize ||
            desc.mipmapLevelCount == 0 || desc.mipmapLevelCount > levels || (desc.textureType == TextureTypeCube && desc.width != desc.height))
        {
            printf_console("mtl: cannot make a texture of format %u, type %u, %ux%ux%u\n", (unsigned)desc.pixelFormat, (unsigned)desc.textureType, desc.width, desc.height, desc.depth);
            return nullptr;
        }
        const uint32_t samples = desc.textureType == TextureType2DMultisample ? roundSampleCount(desc.sampleCount) : 1;
        TextureVk* texture = new TextureVk(this, desc, samples);
        // A stencil texture gets its image when it is first used: paired
        // with a depth texture of the same pass, or alone.
        if (desc.pixelFormat != PixelFormatStencil8 && !texture->MakeImage())
        {
            texture->release();
            return nullptr;
        }
        return texture;
    }

    // ---- samplers

    SamplerVk::SamplerVk(DeviceVk* device, const SamplerDescriptor& desc) : m_Vk(device)
    {
        m_Vk->retain();
        auto address = [](SamplerAddressMode mode) {
            return mode == SamplerAddressModeRepeat ? VK_SAMPLER_ADDRESS_MODE_REPEAT : mode == SamplerAddressModeMirrorRepeat ? VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT : VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        };
        VkSamplerCreateInfo info = VkInit<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
        info.magFilter = desc.magFilter == SamplerMinMagFilterLinear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        info.minFilter = desc.minFilter == SamplerMinMagFilterLinear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        info.mipmapMode = desc.mipFilter == SamplerMipFilterLinear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
        info.addressModeU = address(desc.sAddressMode);
        info.addressModeV = address(desc.tAddressMode);
        info.addressModeW = address(desc.rAddressMode);
        info.maxLod = desc.mipFilter == SamplerMipFilterNotMipmapped ? 0.0f : VK_LOD_CLAMP_NONE;
        VkPhysicalDeviceFeatures features;
        vkGetPhysicalDeviceFeatures(m_Vk->m_Physical, &features);
        info.anisotropyEnable = desc.maxAnisotropy > 1 && features.samplerAnisotropy;
        info.maxAnisotropy = (float)std::max(1u, desc.maxAnisotropy);
        if (vkCreateSampler(m_Vk->m_Device, &info, nullptr, &m_Sampler) != VK_SUCCESS)
            m_Sampler = VK_NULL_HANDLE;
    }

    SamplerVk::~SamplerVk()
    {
        if (m_Sampler != VK_NULL_HANDLE)
            vkDestroySampler(m_Vk->m_Device, m_Sampler, nullptr);
        m_Vk->release();
    }

    SamplerState* DeviceVk::newSamplerStateWithDescriptor(const SamplerDescriptor& desc)
    {
        SamplerVk* sampler = new SamplerVk(this, desc);
        if (sampler->m_Sampler == VK_NULL_HANDLE)
        {
            sampler->release();
            return nullptr;
        }
        return sampler;
    }

    // ---- libraries

    namespace
    {
        class LibraryVk : public Library
        {
        public:
            LibraryVk(DeviceVk* device, VkShaderModule module, std::vector<std::pair<std::string, uint32_t>> entries)
                : m_Vk(device), m_Module(module), m_Entries(std::move(entries)) { m_Vk->retain(); }
            ~LibraryVk() override
            {
                vkDestroyShaderModule(m_Vk->m_Device, m_Module, nullptr);
                m_Vk->release();
            }
            Function* newFunctionWithName(const std::string& name) override
            {
                for (const auto& entry : m_Entries)
                    if (entry.first == name)
                        return new FunctionVk(this, m_Module, name, entry.second);
                return nullptr;
            }
            std::vector<std::string> functionNames() const override
            {
                std::vector<std::string> names;
                for (const auto& entry : m_Entries)
                    names.push_back(entry.first);
                return names;
            }
        private:
            DeviceVk* m_Vk;
            VkShaderModule m_Module;
            std::vector<std::pair<std::string, uint32_t>> m_Entries; // name, function type
        };

        // The module's vertex and fragment entry points (the module is valid).
        std::vector<std::pair<std::string, uint32_t>> EntryPoints(const std::vector<uint32_t>& words)
        {
            std::vector<std::pair<std::string, uint32_t>> entries;
            size_t at = 5;
            while (at < words.size())
            {
                const uint32_t count = words[at] >> 16, opcode = words[at] & 0xFFFF;
                if (count == 0 || count > words.size() - at)
                    break;
                if (opcode == 15 /* OpEntryPoint */ && count >= 4)
                {
                    const uint32_t model = words[at + 1];
                    const char* name = (const char*)&words[at + 3];
                    const size_t room = (count - 3) * 4;
                    const std::string text(name, strnlen(name, room));
                    if (model == 0 /* Vertex */ || model == 4 /* Fragment */)
                        entries.emplace_back(text, model == 0 ? 1u : 2u);
                }
                at += count;
            }
            return entries;
        }
    }

    Library* DeviceVk::newLibraryWithSource(const void* source, size_t length, const void*, Error** error)
    {
        if (error != nullptr)
            *error = nullptr;
        auto fail = [&](const std::string& reason) -> Library* {
            if (error != nullptr)
                *error = MakeError("Compilation failed", reason);
            return nullptr;
        };
        if (source == nullptr || length == 0 || length % 4 != 0)
            return fail("the module is not a whole number of 32-bit words");
        std::vector<uint32_t> words(length / 4);
        std::memcpy(words.data(), source, length);
        spv_context context = spvContextCreate(SPV_ENV_VULKAN_1_3);
        spv_const_binary_t binary{ words.data(), words.size() };
        spv_diagnostic diagnostic = nullptr;
        const spv_result_t result = spvValidate(context, &binary, &diagnostic);
        std::string reason;
        if (result != SPV_SUCCESS)
            reason = diagnostic != nullptr && diagnostic->error != nullptr ? diagnostic->error : "the module is not valid SPIR-V";
        spvDiagnosticDestroy(diagnostic);
        spvContextDestroy(context);
        if (result != SPV_SUCCESS)
            return fail(reason);
        VkShaderModuleCreateInfo info = VkInit<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
        info.codeSize = length;
        info.pCode = words.data();
        VkShaderModule module;
        if (vkCreateShaderModule(m_Device, &info, nullptr, &module) != VK_SUCCESS)
            return fail("the driver refused the module");
        return new LibraryVk(this, module, EntryPoints(words));
    }

    DepthStencilStateVk::DepthStencilStateVk(const DepthStencilDescriptor& desc)
        : m_DepthCompare(desc.depthCompareFunction), m_DepthWrite(desc.depthWriteEnabled),
          m_StencilEnabled(desc.frontFaceStencil != nullptr || desc.backFaceStencil != nullptr)
    {
        if (desc.frontFaceStencil != nullptr)
            m_Front = *desc.frontFaceStencil;
        if (desc.backFaceStencil != nullptr)
            m_Back = *desc.backFaceStencil;
    }

    DepthStencilState* DeviceVk::newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& desc)
    {
        return new DepthStencilStateVk(desc);
    }
}
