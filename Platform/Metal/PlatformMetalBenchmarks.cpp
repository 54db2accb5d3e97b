// 1,000 draws of a 24-vertex mesh, each with its world matrix, committed and
// waited, through the layer; the baseline records the same draws straight on
// Vulkan (the same pipeline and buffers, one descriptor push per draw).

#include <cstring>

#include <benchmark/benchmark.h>

#include "Platform/Metal/MetalVulkan.h"
#include "Platform/Metal/Testing/MetalJournal.h"

namespace
{
    using namespace mtl;

    const int kDraws = 1000;
    const int kVertices = 24;
    const uint32_t kSize = 64;

    const char* kVertexSource = R"(#version 450
layout(location = 0) in vec3 position;
layout(set = 0, binding = 0) uniform PerDraw { mat4 world; };
void main() { gl_Position = world * vec4(position, 1.0); }
)";
    const char* kFragmentSource = R"(#version 450
layout(location = 0) out vec4 result;
void main() { result = vec4(1.0, 0.5, 0.25, 1.0); }
)";

    struct Scene
    {
        Scene()
        {
            device = Ref<Device>::adopt(Device::CreateSystemDefaultDevice());
            if (!device)
                return;
            queue = Ref<CommandQueue>::adopt(device->newCommandQueue());
            TextureDescriptor desc;
            desc.width = desc.height = kSize;
            desc.usage = TextureUsageRenderTarget;
            target = Ref<Texture>::adopt(device->newTextureWithDescriptor(desc));
            std::vector<float> positions;
            for (int i = 0; i < kVertices / 3; ++i)
            {
                const float x = -1.0f + 0.25f * (float)i;
                for (float v : { x, -0.5f, 0.5f, x + 0.2f, -0.5f, 0.5f, x, 0.5f, 0.5f })
                    positions.push_back(v);
            }
            mesh = Ref<Buffer>::adopt(device->newBufferWithBytes(positions.data(), positions.size() * sizeof(float)));
            for (int i = 0; i < kDraws; ++i)
            {
                float world[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
                world[12] = 0.001f * (float)i;
                for (int k = 0; k < 16; ++k)
                    matrices.push_back(world[k]);
            }
            VertexDescriptor vertex;
            vertex.attributes[0] = { VertexFormatFloat3, 0, 1 };
            vertex.layouts[1].stride = 12;
            RenderPipelineDescriptor pipe;
            Ref<Function> vs = Compile("vert", kVertexSource), fs = Compile("frag", kFragmentSource);
            pipe.vertexFunction = vs.get();
            pipe.fragmentFunction = fs.get();
            pipe.vertexDescriptor = &vertex;
            pipe.colorAttachments[0].pixelFormat = PixelFormatRGBA8Unorm;
            pipeline = Ref<RenderPipelineState>::adopt(device->newRenderPipelineStateWithDescriptor(pipe, nullptr));
            // The baseline's world matrices, one 256-byte slot each.
            constants = Ref<Buffer>::adopt(device->newBufferWithLength(256 * kDraws));
        }

        Ref<Function> Compile(const char* stage, const char* source)
        {
            const std::vector<uint32_t> words = mtl::testing::CompileGlsl(stage, source);
            Ref<Library> library = Ref<Library>::adopt(device->newLibraryWithSource(words.data(), words.size() * 4, nullptr, nullptr));
            return library ? Ref<Function>::adopt(library->newFunctionWithName("main")) : Ref<Function>();
        }

        bool ok() const { return device && queue && target && mesh && pipeline && constants; }

        AutoreleasePool pool;
        Ref<Device> device;
        Ref<CommandQueue> queue;
        Ref<Texture> target;
        Ref<Buffer> mesh, constants;
        Ref<RenderPipelineState> pipeline;
        std::vector<float> matrices;
    };

    void BM_MetalDrawCalls(benchmark::State& state)
    {
        Scene scene;
        if (!scene.ok())
        {
            state.SkipWithError("no Metal device");
            return;
        }
        for (auto _ : state)
        {
            AutoreleasePool pool;
            CommandBuffer* buffer = scene.queue->commandBuffer();
            RenderPassDescriptor pass;
            pass.colorAttachments[0].texture = scene.target.get();
            pass.colorAttachments[0].loadAction = LoadActionClear;
            RenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
            encoder->setRenderPipelineState(scene.pipeline.get());
            encoder->setVertexBuffer(scene.mesh.get(), 0, 1);
            for (int i = 0; i < kDraws; ++i)
            {
                encoder->setVertexBytes(&scene.matrices[i * 16], 64, 0);
                encoder->drawPrimitives(PrimitiveTypeTriangle, 0, kVertices);
            }
            encoder->endEncoding();
            buffer->commit();
            buffer->waitUntilCompleted();
        }
        state.SetItemsProcessed(state.iterations() * kDraws);
    }

    void BM_MetalDrawCalls_Baseline(benchmark::State& state)
    {
        Scene scene;
        if (!scene.ok())
        {
            state.SkipWithError("no Metal device");
            return;
        }
        DeviceVk* vk = static_cast<DeviceVk*>(scene.device.get());
        VkDevice device = vk->m_Device;
        TextureVk* target = static_cast<TextureVk*>(scene.target.get());
        const VkImageView view = target->AttachmentView(0, 0, VK_IMAGE_ASPECT_COLOR_BIT);
        const VkPipeline pipeline = static_cast<RenderPipelineStateVk*>(scene.pipeline.get())->Get(2);
        const VkBuffer mesh = static_cast<BufferVk*>(scene.mesh.get())->m_Buffer;
        const VkBuffer constants = static_cast<BufferVk*>(scene.constants.get())->m_Buffer;
        VkCommandPoolCreateInfo poolInfo = VkInit<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
        poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        poolInfo.queueFamilyIndex = vk->m_QueueFamily;
        VkCommandPool commandPool;
        vkCreateCommandPool(device, &poolInfo, nullptr, &commandPool);
        VkCommandBufferAllocateInfo alloc = VkInit<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
        alloc.commandPool = commandPool;
        alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        alloc.commandBufferCount = 1;
        VkCommandBuffer cmd;
        vkAllocateCommandBuffers(device, &alloc, &cmd);
        VkFenceCreateInfo fenceInfo = VkInit<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
        VkFence fence;
        vkCreateFence(device, &fenceInfo, nullptr, &fence);

        for (auto _ : state)
        {
            for (int i = 0; i < kDraws; ++i)
                std::memcpy((uint8_t*)scene.constants->contents() + 256 * i, &scene.matrices[i * 16], 64);
            vkResetCommandBuffer(cmd, 0);
            VkCommandBufferBeginInfo begin = VkInit<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
            begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
            vkBeginCommandBuffer(cmd, &begin);
            VkRenderingAttachmentInfo color = VkInit<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
            color.imageView = view;
            color.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
            color.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
            color.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
            VkRenderingInfo info = VkInit<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
            info.renderArea = { { 0, 0 }, { kSize, kSize } };
            info.layerCount = 1;
            info.colorAttachmentCount = 1;
            info.pColorAttachments = &color;
            vkCmdBeginRendering(cmd, &info);
            VkViewport viewport{ 0, (float)kSize, (float)kSize, -(float)kSize, 0, 1 };
            VkRect2D scissor{ { 0, 0 }, { kSize, kSize } };
            vkCmdSetViewport(cmd, 0, 1, &viewport);
            vkCmdSetScissor(cmd, 0, 1, &scissor);
            vkCmdSetCullMode(cmd, VK_CULL_MODE_NONE);
            vkCmdSetFrontFace(cmd, VK_FRONT_FACE_CLOCKWISE);
            vkCmdSetDepthBias(cmd, 0, 0, 0);
            vkCmdSetStencilReference(cmd, VK_STENCIL_FACE_FRONT_AND_BACK, 0);
            vkCmdSetStencilCompareMask(cmd, VK_STENCIL_FACE_FRONT_AND_BACK, 0xFF);
            vkCmdSetStencilWriteMask(cmd, VK_STENCIL_FACE_FRONT_AND_BACK, 0xFF);
            vkCmdSetDepthTestEnable(cmd, VK_FALSE);
            vkCmdSetDepthWriteEnable(cmd, VK_FALSE);
            vkCmdSetDepthCompareOp(cmd, VK_COMPARE_OP_ALWAYS);
            vkCmdSetStencilTestEnable(cmd, VK_FALSE);
            vkCmdSetStencilOp(cmd, VK_STENCIL_FACE_FRONT_AND_BACK, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_COMPARE_OP_ALWAYS);
            vkCmdSetPrimitiveTopology(cmd, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
            vkCmdSetPrimitiveRestartEnable(cmd, VK_FALSE);
            if (vk->m_DynamicPolygonMode)
                vk->m_SetPolygonMode(cmd, VK_POLYGON_MODE_FILL);
            vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
            const VkDeviceSize zero = 0;
            vkCmdBindVertexBuffers(cmd, 1, 1, &mesh, &zero);
            for (int i = 0; i < kDraws; ++i)
            {
                VkDescriptorBufferInfo buffer{ constants, VkDeviceSize(256 * i), 64 };
                VkWriteDescriptorSet write = VkInit<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
                write.dstBinding = kVertexConstantsBinding;
                write.descriptorCount = 1;
                write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
                write.pBufferInfo = &buffer;
                vk->m_PushDescriptorSet(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, vk->m_PipelineLayout, kArgumentSet, 1, &write);
                vkCmdDraw(cmd, kVertices, 1, 0, 0);
            }
            vkCmdEndRendering(cmd);
            vkEndCommandBuffer(cmd);
            vk->Submit(cmd, fence);
            vkWaitForFences(device, 1, &fence, VK_TRUE, UINT64_MAX);
            vkResetFences(device, 1, &fence);
        }
        state.SetItemsProcessed(state.iterations() * kDraws);
        vkDestroyFence(device, fence, nullptr);
        vkDestroyCommandPool(device, commandPool, nullptr);
    }

    BENCHMARK(BM_MetalDrawCalls)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_MetalDrawCalls_Baseline)->Unit(benchmark::kMillisecond);
}
