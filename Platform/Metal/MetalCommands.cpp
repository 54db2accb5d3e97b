// Command queues, command buffers and their encoders, and pipeline states
// over Vulkan: dynamic rendering, dynamic state and one push-descriptor set.

#include <algorithm>
#include <cstring>

#include "Platform/Metal/MetalVulkan.h"
#include "Runtime/Logging/LogAssert.h"

namespace mtl
{
    // ---- drawables

    Drawable::Drawable(Texture* texture, std::function<void(Drawable*)> onPresent) : m_Texture(texture), m_OnPresent(std::move(onPresent))
    {
        if (m_Texture != nullptr)
            m_Texture->retain();
    }

    Drawable::~Drawable()
    {
        if (m_Texture != nullptr)
            m_Texture->release();
    }

    void Drawable::present()
    {
        if (m_OnPresent)
            m_OnPresent(this);
    }

    // ---- queues

    CommandQueueVk::CommandQueueVk(DeviceVk* device) : m_Vk(device)
    {
        m_Vk->retain();
        VkCommandPoolCreateInfo info = VkInit<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
        info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        info.queueFamilyIndex = device->m_QueueFamily;
        if (vkCreateCommandPool(device->m_Device, &info, nullptr, &m_Pool) != VK_SUCCESS)
            m_Pool = VK_NULL_HANDLE;
    }

    CommandQueueVk::~CommandQueueVk()
    {
        // Every buffer holds its queue, so none is in flight now.
        for (const auto& free : m_Free)
            vkDestroyFence(m_Vk->m_Device, free.second, nullptr);
        if (m_Pool != VK_NULL_HANDLE)
            vkDestroyCommandPool(m_Vk->m_Device, m_Pool, nullptr);
        m_Vk->release();
    }

    Device* CommandQueueVk::device() const { return m_Vk; }

    void CommandQueueVk::Recycle(VkCommandBuffer buffer, VkFence fence)
    {
        std::lock_guard<std::mutex> lock(m_FreeLock);
        m_Free.emplace_back(buffer, fence);
    }

    CommandBuffer* CommandQueueVk::commandBuffer()
    {
        VkCommandBuffer cmd = VK_NULL_HANDLE;
        VkFence fence = VK_NULL_HANDLE;
        {
            std::lock_guard<std::mutex> lock(m_FreeLock);
            if (!m_Free.empty())
            {
                cmd = m_Free.back().first;
                fence = m_Free.back().second;
                m_Free.pop_back();
            }
        }
        VkDevice vk = m_Vk->m_Device;
        if (cmd != VK_NULL_HANDLE)
        {
            vkResetCommandBuffer(cmd, 0);
            vkResetFences(vk, 1, &fence);
        }
        else
        {
            VkCommandBufferAllocateInfo alloc = VkInit<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
            alloc.commandPool = m_Pool;
            alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
            alloc.commandBufferCount = 1;
            VkFenceCreateInfo fenceInfo = VkInit<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
            if (vkAllocateCommandBuffers(vk, &alloc, &cmd) != VK_SUCCESS)
                return nullptr;
            if (vkCreateFence(vk, &fenceInfo, nullptr, &fence) != VK_SUCCESS)
            {
                vkFreeCommandBuffers(vk, m_Pool, 1, &cmd);
                return nullptr;
            }
        }
        VkCommandBufferBeginInfo begin = VkInit<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(cmd, &begin);
        return static_cast<CommandBuffer*>((new CommandBufferVk(this, cmd, fence))->autorelease());
    }

    // ---- command buffers

    CommandBufferVk::CommandBufferVk(CommandQueueVk* queue, VkCommandBuffer buffer, VkFence fence) : m_Queue(queue), m_Cmd(buffer), m_Fence(fence)
    {
        m_Queue->retain();
    }

    CommandBufferVk::~CommandBufferVk()
    {
        if (m_Status == CommandBufferStatusNotEnqueued)
        {
            // Never committed: its commands are dropped.
            if (m_OpenEncoder != nullptr)
                m_OpenEncoder->endEncoding();
            vkEndCommandBuffer(m_Cmd);
        }
        for (Object* object : m_Kept)
            object->release();
        for (BufferVk* upload : m_Uploads)
            upload->release();
        for (Drawable* drawable : m_Drawables)
            drawable->release();
        m_Queue->Recycle(m_Cmd, m_Fence);
        m_Queue->release();
    }

    Device* CommandBufferVk::device() const { return m_Queue->m_Vk; }

    void CommandBufferVk::Keep(Object* object)
    {
        if (object == nullptr)
            return;
        object->retain();
        m_Kept.push_back(object);
    }

    bool CommandBufferVk::Upload(const void* bytes, size_t length, VkBuffer& buffer, size_t& offset)
    {
        const size_t kChunk = 64 * 1024;
        const size_t aligned = (m_UploadUsed + 255) & ~size_t(255);
        if (m_Uploads.empty() || aligned + length > m_Uploads.back()->length())
        {
            BufferVk* chunk = new BufferVk(m_Queue->m_Vk, std::max(kChunk, length));
            if (!chunk->ok())
            {
                chunk->release();
                return false;
            }
            m_Uploads.push_back(chunk);
            m_UploadUsed = 0;
        }
        else
            m_UploadUsed = aligned;
        std::memcpy((uint8_t*)m_Uploads.back()->contents() + m_UploadUsed, bytes, length);
        buffer = m_Uploads.back()->m_Buffer;
        offset = m_UploadUsed;
        m_UploadUsed += length;
        return true;
    }

    void CommandBufferVk::EndOpenEncoder()
    {
        if (m_OpenEncoder != nullptr)
        {
            ErrorString("mtl: a new encoder or commit while an encoder is open: the open one ends");
            m_OpenEncoder->endEncoding();
        }
    }

    void CommandBufferVk::addCompletedHandler(Handler handler)
    {
        if (m_Status != CommandBufferStatusNotEnqueued)
        {
            ErrorString("mtl: addCompletedHandler after commit: ignored");
            return;
        }
        m_Handlers.push_back(std::move(handler));
    }

    void CommandBufferVk::presentDrawable(Drawable* drawable)
    {
        if (drawable == nullptr || m_Status != CommandBufferStatusNotEnqueued)
            return;
        drawable->retain();
        m_Drawables.push_back(drawable);
    }

    void CommandBufferVk::commit()
    {
        if (m_Status != CommandBufferStatusNotEnqueued)
        {
            ErrorString("mtl: a command buffer committed twice");
            return;
        }
        EndOpenEncoder();
        JournalRecord("commit");
        vkEndCommandBuffer(m_Cmd);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Status = CommandBufferStatusCommitted;
        }
        DeviceVk* vk = m_Queue->m_Vk;
        retain(); // until the completion thread is done with it
        if (!vk->Submit(m_Cmd, m_Fence))
        {
            ErrorString("mtl: the driver refused a command buffer");
            // Nothing will signal the fence: complete it here, in error.
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Status = CommandBufferStatusError;
            }
            VkSubmitInfo empty = VkInit<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
            std::lock_guard<std::mutex> lock(vk->m_QueueLock);
            vkQueueSubmit(vk->m_Queue, 1, &empty, m_Fence);
        }
        vk->Enqueue(this);
    }

    void CommandBufferVk::Complete()
    {
        for (Drawable* drawable : m_Drawables)
            drawable->present();
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Status != CommandBufferStatusError)
                m_Status = CommandBufferStatusCompleted;
        }
        for (Handler& handler : m_Handlers)
            handler(this);
        m_Handlers.clear();
        // The reference commit took goes before any waiter wakes: a waiter
        // may then drop the last other one (and with it the queue and the
        // device) on its own thread, with this thread done with the buffer.
        // Whoever drops the last reference deletes it; the waiters are woken
        // under the lock, so none can delete it before this thread lets go.
        bool last;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Status = m_Status == CommandBufferStatusError ? CommandBufferStatusError : CommandBufferStatusCompleted;
            m_HandlersRan = true;
            last = DropReference();
            m_Done.notify_all();
        }
        if (last)
            delete this;
    }

    void CommandBufferVk::waitUntilCompleted()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (m_Status == CommandBufferStatusNotEnqueued)
        {
            ErrorString("mtl: waitUntilCompleted before commit would never end: not waiting");
            return;
        }
        m_Done.wait(lock, [this] { return m_HandlersRan; });
    }

    CommandBufferStatus CommandBufferVk::status() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Status;
    }

    // ---- pipelines

    namespace
    {
        VkFormat VertexFormatOf(VertexFormat format)
        {
            switch (format)
            {
                case VertexFormatUChar2: return VK_FORMAT_R8G8_UINT;
                case VertexFormatUChar3: return VK_FORMAT_R8G8B8_UINT;
                case VertexFormatUChar4: return VK_FORMAT_R8G8B8A8_UINT;
                case VertexFormatUChar4Normalized: return VK_FORMAT_R8G8B8A8_UNORM;
                case VertexFormatHalf2: return VK_FORMAT_R16G16_SFLOAT;
                case VertexFormatHalf3: return VK_FORMAT_R16G16B16_SFLOAT;
                case VertexFormatHalf4: return VK_FORMAT_R16G16B16A16_SFLOAT;
                case VertexFormatFloat: return VK_FORMAT_R32_SFLOAT;
                case VertexFormatFloat2: return VK_FORMAT_R32G32_SFLOAT;
                case VertexFormatFloat3: return VK_FORMAT_R32G32B32_SFLOAT;
                case VertexFormatFloat4: return VK_FORMAT_R32G32B32A32_SFLOAT;
                case VertexFormatShort2Normalized: return VK_FORMAT_R16G16_SNORM;
                case VertexFormatShort4Normalized: return VK_FORMAT_R16G16B16A16_SNORM;
                default: return VK_FORMAT_UNDEFINED;
            }
        }

        const VkBlendFactor kBlendFactors[] = { VK_BLEND_FACTOR_ZERO, VK_BLEND_FACTOR_ONE, VK_BLEND_FACTOR_SRC_COLOR, VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR,
                                                VK_BLEND_FACTOR_SRC_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, VK_BLEND_FACTOR_DST_COLOR, VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR,
                                                VK_BLEND_FACTOR_DST_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA, VK_BLEND_FACTOR_SRC_ALPHA_SATURATE };
        const VkBlendOp kBlendOps[] = { VK_BLEND_OP_ADD, VK_BLEND_OP_SUBTRACT, VK_BLEND_OP_REVERSE_SUBTRACT, VK_BLEND_OP_MIN, VK_BLEND_OP_MAX };
        const VkPrimitiveTopology kClassTopology[] = { VK_PRIMITIVE_TOPOLOGY_POINT_LIST, VK_PRIMITIVE_TOPOLOGY_LINE_LIST, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST };
    }

    struct RenderPipelineStateVk::Storage
    {
        VkPipelineShaderStageCreateInfo stages[2];
        std::string names[2];
        Function* functions[2] = {};
        VkVertexInputBindingDescription bindings[kMaxVertexBuffers];
        VkVertexInputAttributeDescription attributes[kMaxVertexAttributes];
        VkPipelineVertexInputStateCreateInfo vertexInput = VkInit<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
        VkPipelineInputAssemblyStateCreateInfo inputAssembly = VkInit<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
        VkPipelineViewportStateCreateInfo viewport = VkInit<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
        VkPipelineRasterizationStateCreateInfo raster = VkInit<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
        VkPipelineMultisampleStateCreateInfo multisample = VkInit<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
        VkPipelineDepthStencilStateCreateInfo depthStencil = VkInit<VkPipelineDepthStencilStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
        VkPipelineColorBlendAttachmentState blends[kMaxColorAttachments];
        VkPipelineColorBlendStateCreateInfo blend = VkInit<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
        VkDynamicState dynamics[20];
        VkPipelineDynamicStateCreateInfo dynamic = VkInit<VkPipelineDynamicStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
        VkFormat colorFormats[kMaxColorAttachments];
        VkPipelineRenderingCreateInfo rendering = VkInit<VkPipelineRenderingCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO);
    };

    RenderPipelineStateVk::~RenderPipelineStateVk()
    {
        for (VkPipeline pipeline : m_Pipelines)
            if (pipeline != VK_NULL_HANDLE)
                vkDestroyPipeline(m_Vk->m_Device, pipeline, nullptr);
        if (m_Storage != nullptr)
        {
            for (Function* function : m_Storage->functions)
                if (function != nullptr)
                    function->release();
            delete m_Storage;
        }
        if (m_Vk != nullptr)
            m_Vk->release();
    }

    VkPipeline RenderPipelineStateVk::Get(uint32_t topologyClass)
    {
        if (m_Pipelines[topologyClass] != VK_NULL_HANDLE || m_Failed[topologyClass])
            return m_Pipelines[topologyClass];
        m_Storage->inputAssembly.topology = kClassTopology[topologyClass];
        if (vkCreateGraphicsPipelines(m_Vk->m_Device, VK_NULL_HANDLE, 1, &m_Info, nullptr, &m_Pipelines[topologyClass]) != VK_SUCCESS)
        {
            m_Pipelines[topologyClass] = VK_NULL_HANDLE;
            m_Failed[topologyClass] = true;
            ErrorString("mtl: the driver could not make a pipeline");
        }
        return m_Pipelines[topologyClass];
    }

    RenderPipelineState* DeviceVk::newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& desc, Error** error)
    {
        if (error != nullptr)
            *error = nullptr;
        auto fail = [&](const std::string& reason) -> RenderPipelineState* {
            if (error != nullptr)
                *error = MakeError("Failed to create the render pipeline state", reason);
            return nullptr;
        };
        if (desc.vertexFunction == nullptr || desc.vertexFunction->functionType() != 1)
            return fail("no vertex function");
        if (desc.fragmentFunction != nullptr && desc.fragmentFunction->functionType() != 2)
            return fail("the fragment function is not a fragment entry point");

        RenderPipelineStateVk* state = new RenderPipelineStateVk();
        state->m_Vk = this;
        retain();
        RenderPipelineStateVk::Storage& s = *(state->m_Storage = new RenderPipelineStateVk::Storage());
        const Function* functions[2] = { desc.vertexFunction, desc.fragmentFunction };
        uint32_t stageCount = 0;
        for (int i = 0; i < 2; ++i)
        {
            if (functions[i] == nullptr)
                continue;
            s.functions[stageCount] = const_cast<Function*>(functions[i]);
            s.functions[stageCount]->retain();
            s.names[stageCount] = functions[i]->name();
            VkPipelineShaderStageCreateInfo& stage = s.stages[stageCount];
            stage = VkInit<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
            stage.stage = i == 0 ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
            stage.module = static_cast<const FunctionVk*>(functions[i])->m_Module;
            stage.pName = s.names[stageCount].c_str();
            ++stageCount;
        }

        uint32_t attributeCount = 0, bindingCount = 0;
        if (desc.vertexDescriptor != nullptr)
        {
            for (uint32_t i = 0; i < kMaxVertexAttributes; ++i)
            {
                const VertexAttributeDescriptor& a = desc.vertexDescriptor->attributes[i];
                if (a.format == VertexFormatInvalid)
                    continue;
                const VkFormat format = VertexFormatOf(a.format);
                if (format == VK_FORMAT_UNDEFINED || a.bufferIndex < kFirstStreamBufferIndex || a.bufferIndex > kMaxBufferIndex)
                {
                    state->release();
                    return fail("a vertex attribute of an unknown format or at a buffer index that is not a stream (1 to 5)");
                }
                s.attributes[attributeCount++] = { i, a.bufferIndex, format, a.offset };
                state->m_Streams |= 1u << a.bufferIndex;
            }
            for (uint32_t b = kFirstStreamBufferIndex; b <= kMaxBufferIndex; ++b)
            {
                if (!(state->m_Streams & (1u << b)))
                    continue;
                const VertexBufferLayoutDescriptor& layout = desc.vertexDescriptor->layouts[b];
                // A constant stream: every vertex reads the first element (stride 0).
                const bool constant = layout.stepFunction == VertexStepFunctionConstant;
                if (!constant && layout.stepRate != 1)
                {
                    state->release();
                    return fail("step rates other than 1 are not offered");
                }
                s.bindings[bindingCount++] = { b, constant ? 0u : layout.stride,
                                               layout.stepFunction == VertexStepFunctionPerInstance ? VK_VERTEX_INPUT_RATE_INSTANCE : VK_VERTEX_INPUT_RATE_VERTEX };
            }
        }
        s.vertexInput.vertexBindingDescriptionCount = bindingCount;
        s.vertexInput.pVertexBindingDescriptions = s.bindings;
        s.vertexInput.vertexAttributeDescriptionCount = attributeCount;
        s.vertexInput.pVertexAttributeDescriptions = s.attributes;
        s.inputAssembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
        s.viewport.viewportCount = 1;
        s.viewport.scissorCount = 1;
        s.raster.polygonMode = VK_POLYGON_MODE_FILL;
        s.raster.lineWidth = 1.0f;
        s.raster.depthBiasEnable = VK_TRUE;
        s.multisample.rasterizationSamples = (VkSampleCountFlagBits)roundSampleCount(desc.sampleCount);
        s.depthStencil.depthBoundsTestEnable = VK_FALSE;
        s.depthStencil.maxDepthBounds = 1.0f;

        uint32_t colorCount = 0;
        for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
        {
            const RenderPipelineColorAttachmentDescriptor& c = desc.colorAttachments[i];
            if (c.pixelFormat != PixelFormatInvalid)
            {
                const FormatInfo* format = FindFormat(c.pixelFormat);
                if (format == nullptr || format->aspects != VK_IMAGE_ASPECT_COLOR_BIT)
                {
                    state->release();
                    return fail("a colour attachment of a format that is not a colour format");
                }
                colorCount = i + 1;
                s.colorFormats[i] = format->format;
            }
            else
                s.colorFormats[i] = VK_FORMAT_UNDEFINED;
            VkPipelineColorBlendAttachmentState& b = s.blends[i];
            b = {};
            b.blendEnable = c.blendingEnabled;
            b.srcColorBlendFactor = kBlendFactors[std::min<uint32_t>(c.sourceRGBBlendFactor, 10)];
            b.dstColorBlendFactor = kBlendFactors[std::min<uint32_t>(c.destinationRGBBlendFactor, 10)];
            b.colorBlendOp = kBlendOps[std::min<uint32_t>(c.rgbBlendOperation, 4)];
            b.srcAlphaBlendFactor = kBlendFactors[std::min<uint32_t>(c.sourceAlphaBlendFactor, 10)];
            b.dstAlphaBlendFactor = kBlendFactors[std::min<uint32_t>(c.destinationAlphaBlendFactor, 10)];
            b.alphaBlendOp = kBlendOps[std::min<uint32_t>(c.alphaBlendOperation, 4)];
            // Metal's mask: red 8, green 4, blue 2, alpha 1.
            b.colorWriteMask = ((c.writeMask & ColorWriteMaskRed) ? VK_COLOR_COMPONENT_R_BIT : 0) | ((c.writeMask & ColorWriteMaskGreen) ? VK_COLOR_COMPONENT_G_BIT : 0) |
                               ((c.writeMask & ColorWriteMaskBlue) ? VK_COLOR_COMPONENT_B_BIT : 0) | ((c.writeMask & ColorWriteMaskAlpha) ? VK_COLOR_COMPONENT_A_BIT : 0);
        }
        s.blend.attachmentCount = colorCount;
        s.blend.pAttachments = s.blends;

        uint32_t dynamicCount = 0;
        for (VkDynamicState d : { VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR, VK_DYNAMIC_STATE_CULL_MODE, VK_DYNAMIC_STATE_FRONT_FACE, VK_DYNAMIC_STATE_DEPTH_BIAS,
                                  VK_DYNAMIC_STATE_STENCIL_REFERENCE, VK_DYNAMIC_STATE_STENCIL_COMPARE_MASK, VK_DYNAMIC_STATE_STENCIL_WRITE_MASK, VK_DYNAMIC_STATE_DEPTH_TEST_ENABLE,
                                  VK_DYNAMIC_STATE_DEPTH_WRITE_ENABLE, VK_DYNAMIC_STATE_DEPTH_COMPARE_OP, VK_DYNAMIC_STATE_STENCIL_TEST_ENABLE, VK_DYNAMIC_STATE_STENCIL_OP,
                                  VK_DYNAMIC_STATE_PRIMITIVE_TOPOLOGY, VK_DYNAMIC_STATE_PRIMITIVE_RESTART_ENABLE })
            s.dynamics[dynamicCount++] = d;
        if (m_DynamicPolygonMode)
            s.dynamics[dynamicCount++] = VK_DYNAMIC_STATE_POLYGON_MODE_EXT;
        s.dynamic.dynamicStateCount = dynamicCount;
        s.dynamic.pDynamicStates = s.dynamics;

        const bool depthStencil = desc.depthAttachmentPixelFormat != PixelFormatInvalid || desc.stencilAttachmentPixelFormat != PixelFormatInvalid;
        s.rendering.colorAttachmentCount = colorCount;
        s.rendering.pColorAttachmentFormats = s.colorFormats;
        s.rendering.depthAttachmentFormat = depthStencil ? VK_FORMAT_D32_SFLOAT_S8_UINT : VK_FORMAT_UNDEFINED;
        s.rendering.stencilAttachmentFormat = depthStencil ? VK_FORMAT_D32_SFLOAT_S8_UINT : VK_FORMAT_UNDEFINED;

        VkGraphicsPipelineCreateInfo& info = state->m_Info;
        info = VkInit<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
        info.pNext = &s.rendering;
        info.stageCount = stageCount;
        info.pStages = s.stages;
        info.pVertexInputState = &s.vertexInput;
        info.pInputAssemblyState = &s.inputAssembly;
        info.pViewportState = &s.viewport;
        info.pRasterizationState = &s.raster;
        info.pMultisampleState = &s.multisample;
        info.pDepthStencilState = &s.depthStencil;
        info.pColorBlendState = &s.blend;
        info.pDynamicState = &s.dynamic;
        info.layout = m_PipelineLayout;
        // The triangle pipeline now, so that a failure shows here.
        if (state->Get(2) == VK_NULL_HANDLE)
        {
            state->release();
            return fail("the driver could not make the pipeline");
        }
        return state;
    }
}
