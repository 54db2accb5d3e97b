// Render and blit encoders: a pass is dynamic rendering over views of the
// attachments' level and slice; state is Vulkan dynamic state; resources
// are one push-descriptor set per draw (ArgumentTable.h).

#include <algorithm>
#include <cstring>

#include "Platform/Metal/MetalVulkan.h"
#include "Runtime/Logging/LogAssert.h"

namespace mtl
{
    namespace
    {
        const VkCompareOp kCompare[] = { VK_COMPARE_OP_NEVER, VK_COMPARE_OP_LESS, VK_COMPARE_OP_EQUAL, VK_COMPARE_OP_LESS_OR_EQUAL,
                                         VK_COMPARE_OP_GREATER, VK_COMPARE_OP_NOT_EQUAL, VK_COMPARE_OP_GREATER_OR_EQUAL, VK_COMPARE_OP_ALWAYS };
        const VkStencilOp kStencilOps[] = { VK_STENCIL_OP_KEEP, VK_STENCIL_OP_ZERO, VK_STENCIL_OP_REPLACE, VK_STENCIL_OP_INCREMENT_AND_CLAMP,
                                            VK_STENCIL_OP_DECREMENT_AND_CLAMP, VK_STENCIL_OP_INVERT, VK_STENCIL_OP_INCREMENT_AND_WRAP, VK_STENCIL_OP_DECREMENT_AND_WRAP };

        VkAttachmentLoadOp LoadOp(LoadAction action)
        {
            return action == LoadActionLoad ? VK_ATTACHMENT_LOAD_OP_LOAD : action == LoadActionClear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        }
        VkAttachmentStoreOp StoreOp(StoreAction action)
        {
            return action == StoreActionStore || action == StoreActionStoreAndMultisampleResolve ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
        }
        bool Resolves(const RenderPassAttachmentDescriptor& a)
        {
            return a.resolveTexture != nullptr && (a.storeAction == StoreActionMultisampleResolve || a.storeAction == StoreActionStoreAndMultisampleResolve);
        }

        class RenderEncoderVk : public RenderCommandEncoder
        {
        public:
            RenderEncoderVk(CommandBufferVk* buffer, uint32_t width, uint32_t height, bool depthStencil)
                : m_Buffer(buffer), m_Vk(buffer->m_Queue->m_Vk), m_Cmd(buffer->m_Cmd), m_Width(width), m_Height(height), m_DepthStencil(depthStencil) {}

            void Begin(const VkRenderingInfo& info)
            {
                FullBarrier(m_Cmd);
                vkCmdBeginRendering(m_Cmd, &info);
                setViewport(Viewport{ 0, 0, (double)m_Width, (double)m_Height, 0, 1 });
                setScissorRect(ScissorRect{ 0, 0, m_Width, m_Height });
                setCullMode(CullModeNone);
                setFrontFacingWinding(WindingClockwise);
                setDepthBias(0, 0, 0);
                if (m_Vk->m_DynamicPolygonMode)
                    m_Vk->m_SetPolygonMode(m_Cmd, VK_POLYGON_MODE_FILL);
                setStencilReferenceValue(0);
                ApplyDepthStencil(nullptr);
                vkCmdSetPrimitiveRestartEnable(m_Cmd, VK_FALSE);
            }

            void endEncoding() override
            {
                if (m_Ended)
                    return;
                m_Ended = true;
                vkCmdEndRendering(m_Cmd);
                FullBarrier(m_Cmd);
                JournalRecord("endEncoding");
                if (m_Buffer->m_OpenEncoder == this)
                {
                    m_Buffer->m_OpenEncoder = nullptr;
                    release(); // the buffer's reference
                }
            }

            void setRenderPipelineState(RenderPipelineState* state) override
            {
                JournalRecord("setRenderPipelineState");
                m_Pipeline = static_cast<RenderPipelineStateVk*>(state);
                m_Buffer->Keep(state);
                m_BoundPipeline = VK_NULL_HANDLE;
            }

            void setDepthStencilState(DepthStencilState* state) override
            {
                JournalRecord("setDepthStencilState");
                m_Buffer->Keep(state);
                ApplyDepthStencil(static_cast<DepthStencilStateVk*>(state));
            }

            void ApplyDepthStencil(const DepthStencilStateVk* s)
            {
                const DepthStencilStateVk defaults{ DepthStencilDescriptor() };
                if (s == nullptr)
                    s = &defaults;
                vkCmdSetDepthTestEnable(m_Cmd, m_DepthStencil);
                vkCmdSetDepthWriteEnable(m_Cmd, s->m_DepthWrite);
                vkCmdSetDepthCompareOp(m_Cmd, kCompare[std::min<uint32_t>(s->m_DepthCompare, 7)]);
                vkCmdSetStencilTestEnable(m_Cmd, m_DepthStencil && s->m_StencilEnabled);
                const StencilDescriptor* faces[2] = { &s->m_Front, &s->m_Back };
                for (int f = 0; f < 2; ++f)
                {
                    const VkStencilFaceFlags face = f == 0 ? VK_STENCIL_FACE_FRONT_BIT : VK_STENCIL_FACE_BACK_BIT;
                    const StencilDescriptor& d = *faces[f];
                    vkCmdSetStencilOp(m_Cmd, face, kStencilOps[std::min<uint32_t>(d.stencilFailureOperation, 7)], kStencilOps[std::min<uint32_t>(d.depthStencilPassOperation, 7)],
                                      kStencilOps[std::min<uint32_t>(d.depthFailureOperation, 7)], kCompare[std::min<uint32_t>(d.stencilCompareFunction, 7)]);
                    vkCmdSetStencilCompareMask(m_Cmd, face, d.readMask);
                    vkCmdSetStencilWriteMask(m_Cmd, face, d.writeMask);
                }
            }

            void setViewport(const Viewport& v) override
            {
                JournalRecord("setViewport %g %g %g %g %g %g", v.originX, v.originY, v.width, v.height, v.znear, v.zfar);
                // Metal's clip space has y up: a viewport of negative height.
                VkViewport viewport{ (float)v.originX, (float)(v.originY + v.height), (float)v.width, (float)-v.height, (float)v.znear, (float)v.zfar };
                vkCmdSetViewport(m_Cmd, 0, 1, &viewport);
            }

            void setScissorRect(const ScissorRect& r) override
            {
                const uint32_t x = std::min(r.x, m_Width), y = std::min(r.y, m_Height);
                VkRect2D rect{ { (int32_t)x, (int32_t)y }, { std::min(r.width, m_Width - x), std::min(r.height, m_Height - y) } };
                JournalRecord("setScissorRect %u %u %u %u", rect.offset.x, rect.offset.y, rect.extent.width, rect.extent.height);
                vkCmdSetScissor(m_Cmd, 0, 1, &rect);
            }

            void setCullMode(CullMode mode) override
            {
                JournalRecord("setCullMode %u", (unsigned)mode);
                vkCmdSetCullMode(m_Cmd, mode == CullModeFront ? VK_CULL_MODE_FRONT_BIT : mode == CullModeBack ? VK_CULL_MODE_BACK_BIT : VK_CULL_MODE_NONE);
            }

            void setFrontFacingWinding(Winding winding) override
            {
                JournalRecord("setFrontFacingWinding %u", (unsigned)winding);
                // Vulkan judges the winding after the viewport, whose flip
                // makes it read as Metal's in clip space.
                vkCmdSetFrontFace(m_Cmd, winding == WindingClockwise ? VK_FRONT_FACE_CLOCKWISE : VK_FRONT_FACE_COUNTER_CLOCKWISE);
            }

            void setDepthBias(float bias, float slope, float clamp) override
            {
                JournalRecord("setDepthBias %g %g %g", bias, slope, clamp);
                vkCmdSetDepthBias(m_Cmd, bias, clamp, slope);
            }

            void setTriangleFillMode(TriangleFillMode mode) override
            {
                JournalRecord("setTriangleFillMode %u", (unsigned)mode);
                if (m_Vk->m_DynamicPolygonMode)
                    m_Vk->m_SetPolygonMode(m_Cmd, mode == TriangleFillModeLines ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL);
            }

            void setStencilReferenceValue(uint32_t value) override { setStencilFrontReferenceValue(value, value); }
            void setStencilFrontReferenceValue(uint32_t front, uint32_t back) override
            {
                JournalRecord("setStencilReferenceValue %u %u", front, back);
                vkCmdSetStencilReference(m_Cmd, VK_STENCIL_FACE_FRONT_BIT, front);
                vkCmdSetStencilReference(m_Cmd, VK_STENCIL_FACE_BACK_BIT, back);
            }

            void SetBuffer(int stage, Buffer* buffer, size_t offset, uint32_t index)
            {
                JournalRecord("%s %u %zu", stage == 0 ? "setVertexBuffer" : "setFragmentBuffer", index, offset);
                if (index > kMaxBufferIndex || (stage == 1 && index != 0))
                {
                    ErrorString("mtl: a buffer at an index the argument table has no room for: ignored");
                    return;
                }
                m_Buffer->Keep(buffer);
                BufferVk* b = static_cast<BufferVk*>(buffer);
                if (index == 0)
                {
                    m_Constants[stage] = { b != nullptr ? b->m_Buffer : VK_NULL_HANDLE, offset, b != nullptr ? b->length() - std::min(offset, b->length()) : 0 };
                    m_ArgumentsDirty = true;
                }
                else
                {
                    m_Streams[index] = b != nullptr ? b->m_Buffer : VK_NULL_HANDLE;
                    m_StreamOffsets[index] = offset;
                    m_StreamsDirty |= 1u << index;
                }
            }
            void setVertexBuffer(Buffer* buffer, size_t offset, uint32_t index) override { SetBuffer(0, buffer, offset, index); }
            void setFragmentBuffer(Buffer* buffer, size_t offset, uint32_t index) override { SetBuffer(1, buffer, offset, index); }
            void SetOffset(int stage, size_t offset, uint32_t index)
            {
                if (index > kMaxBufferIndex || (stage == 1 && index != 0))
                    return;
                if (index == 0)
                {
                    const size_t end = m_Constants[stage].offset + m_Constants[stage].range;
                    m_Constants[stage].offset = std::min(offset, end);
                    m_Constants[stage].range = end - m_Constants[stage].offset;
                    m_ArgumentsDirty = true;
                }
                else
                {
                    m_StreamOffsets[index] = offset;
                    m_StreamsDirty |= 1u << index;
                }
            }
            void setVertexBufferOffset(size_t offset, uint32_t index) override { SetOffset(0, offset, index); }
            void setFragmentBufferOffset(size_t offset, uint32_t index) override { SetOffset(1, offset, index); }
            void SetBytes(int stage, const void* bytes, size_t length, uint32_t index)
            {
                if (index > kMaxBufferIndex || (stage == 1 && index != 0) || length == 0)
                    return;
                VkBuffer buffer;
                size_t offset;
                if (!m_Buffer->Upload(bytes, length, buffer, offset))
                    return;
                if (index == 0)
                {
                    m_Constants[stage] = { buffer, offset, length };
                    m_ArgumentsDirty = true;
                }
                else
                {
                    m_Streams[index] = buffer;
                    m_StreamOffsets[index] = offset;
                    m_StreamsDirty |= 1u << index;
                }
            }
            void setVertexBytes(const void* bytes, size_t length, uint32_t index) override { SetBytes(0, bytes, length, index); }
            void setFragmentBytes(const void* bytes, size_t length, uint32_t index) override { SetBytes(1, bytes, length, index); }

            void SetTexture(int stage, Texture* texture, uint32_t unit)
            {
                if (unit >= kTextureUnitCount)
                {
                    ErrorString("mtl: a texture unit past the argument table's 16: ignored");
                    return;
                }
                Unit& u = m_Units[unit];
                const uint32_t other = stage == 0 ? 2 : 1;
                if (texture != nullptr && u.texture != nullptr && u.texture != texture && (u.stages & other))
                {
                    ErrorString("mtl: two textures at one unit (the stages share units): the second is refused");
                    return;
                }
                m_Buffer->Keep(texture);
                u.stages = texture == u.texture ? (u.stages | (1u << stage)) : (1u << stage);
                u.texture = static_cast<TextureVk*>(texture);
                m_ArgumentsDirty = true;
            }
            void setVertexTexture(Texture* texture, uint32_t unit) override { SetTexture(0, texture, unit); }
            void setFragmentTexture(Texture* texture, uint32_t unit) override { SetTexture(1, texture, unit); }
            void SetSampler(SamplerState* sampler, uint32_t unit)
            {
                if (unit >= kTextureUnitCount)
                    return;
                m_Buffer->Keep(sampler);
                m_Units[unit].sampler = static_cast<SamplerVk*>(sampler);
                m_ArgumentsDirty = true;
            }
            void setVertexSamplerState(SamplerState* sampler, uint32_t unit) override { SetSampler(sampler, unit); }
            void setFragmentSamplerState(SamplerState* sampler, uint32_t unit) override { SetSampler(sampler, unit); }

            bool Prepare(PrimitiveType type)
            {
                if (m_Ended || m_Pipeline == nullptr)
                {
                    ErrorString("mtl: a draw with no pipeline state, or after endEncoding: skipped");
                    return false;
                }
                const uint32_t topologyClass = type == PrimitiveTypePoint ? 0 : type <= PrimitiveTypeLineStrip ? 1 : 2;
                VkPipeline pipeline = m_Pipeline->Get(topologyClass);
                if (pipeline == VK_NULL_HANDLE)
                    return false;
                if (pipeline != m_BoundPipeline)
                {
                    vkCmdBindPipeline(m_Cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
                    m_BoundPipeline = pipeline;
                    m_ArgumentsDirty = true;
                    m_StreamsDirty = ~0u;
                }
                const VkPrimitiveTopology topologies[] = { VK_PRIMITIVE_TOPOLOGY_POINT_LIST, VK_PRIMITIVE_TOPOLOGY_LINE_LIST, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP,
                                                           VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP };
                vkCmdSetPrimitiveTopology(m_Cmd, topologies[std::min<uint32_t>(type, 4)]);
                for (uint32_t b = kFirstStreamBufferIndex; b <= kMaxBufferIndex; ++b)
                {
                    if (!(m_Pipeline->m_Streams & (1u << b)) || !(m_StreamsDirty & (1u << b)))
                        continue;
                    if (m_Streams[b] == VK_NULL_HANDLE)
                    {
                        ErrorString("mtl: a draw without a buffer at a stream its pipeline reads: skipped");
                        return false;
                    }
                    const VkDeviceSize offset = m_StreamOffsets[b];
                    vkCmdBindVertexBuffers(m_Cmd, b, 1, &m_Streams[b], &offset);
                }
                m_StreamsDirty = 0;
                if (m_ArgumentsDirty)
                    PushArguments();
                return true;
            }

            void PushArguments()
            {
                VkDescriptorBufferInfo buffers[2];
                VkDescriptorImageInfo images[kTextureUnitCount];
                VkWriteDescriptorSet writes[kArgumentBindingCount];
                for (uint32_t i = 0; i < kArgumentBindingCount; ++i)
                {
                    VkWriteDescriptorSet& w = writes[i];
                    w = VkInit<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
                    w.dstBinding = i;
                    w.descriptorCount = 1;
                    if (i < kFirstTextureBinding)
                    {
                        const Constants& c = m_Constants[i];
                        buffers[i] = c.buffer != VK_NULL_HANDLE && c.range > 0 ? VkDescriptorBufferInfo{ c.buffer, c.offset, std::min<VkDeviceSize>(c.range, 65536) }
                                                                                 : VkDescriptorBufferInfo{ m_Vk->m_EmptyBuffer->m_Buffer, 0, VK_WHOLE_SIZE };
                        w.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
                        w.pBufferInfo = &buffers[i];
                    }
                    else
                    {
                        const Unit& u = m_Units[i - kFirstTextureBinding];
                        VkImageView view = u.texture != nullptr ? u.texture->SampledView() : VK_NULL_HANDLE;
                        if (view == VK_NULL_HANDLE)
                            view = m_Vk->m_EmptyTexture->SampledView();
                        images[i - kFirstTextureBinding] = { (u.sampler != nullptr ? u.sampler : m_Vk->m_EmptySampler)->m_Sampler, view, VK_IMAGE_LAYOUT_GENERAL };
                        w.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
                        w.pImageInfo = &images[i - kFirstTextureBinding];
                    }
                }
                m_Vk->m_PushDescriptorSet(m_Cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, m_Vk->m_PipelineLayout, kArgumentSet, kArgumentBindingCount, writes);
                m_ArgumentsDirty = false;
            }

            void drawPrimitives(PrimitiveType type, uint32_t start, uint32_t count, uint32_t instances) override
            {
                JournalRecord("drawPrimitives %u %u %u %u", (unsigned)type, start, count, instances);
                if (count == 0 || instances == 0 || !Prepare(type))
                    return;
                vkCmdDraw(m_Cmd, count, instances, start, 0);
            }

            void drawIndexedPrimitives(PrimitiveType type, uint32_t count, IndexType indexType, Buffer* indexBuffer, size_t offset, uint32_t instances) override
            {
                JournalRecord("drawIndexedPrimitives %u %u %u %zu %u", (unsigned)type, count, (unsigned)indexType, offset, instances);
                if (count == 0 || instances == 0 || indexBuffer == nullptr || !Prepare(type))
                    return;
                const size_t size = indexType == IndexTypeUInt32 ? 4 : 2;
                if (offset % size != 0 || offset > indexBuffer->length() || (indexBuffer->length() - offset) / size < count)
                {
                    ErrorString("mtl: indices past the end of their buffer: draw skipped");
                    return;
                }
                m_Buffer->Keep(indexBuffer);
                vkCmdSetPrimitiveRestartEnable(m_Cmd, type == PrimitiveTypeLineStrip || type == PrimitiveTypeTriangleStrip);
                vkCmdBindIndexBuffer(m_Cmd, static_cast<BufferVk*>(indexBuffer)->m_Buffer, offset, indexType == IndexTypeUInt32 ? VK_INDEX_TYPE_UINT32 : VK_INDEX_TYPE_UINT16);
                vkCmdDrawIndexed(m_Cmd, count, instances, 0, 0, 0);
                vkCmdSetPrimitiveRestartEnable(m_Cmd, VK_FALSE);
            }

        private:
            struct Constants { VkBuffer buffer = VK_NULL_HANDLE; size_t offset = 0, range = 0; };
            struct Unit { TextureVk* texture = nullptr; SamplerVk* sampler = nullptr; uint32_t stages = 0; };
            CommandBufferVk* m_Buffer;
            DeviceVk* m_Vk;
            VkCommandBuffer m_Cmd;
            uint32_t m_Width, m_Height;
            bool m_DepthStencil;
            bool m_Ended = false;
            RenderPipelineStateVk* m_Pipeline = nullptr;
            VkPipeline m_BoundPipeline = VK_NULL_HANDLE;
            Constants m_Constants[2];
            Unit m_Units[kTextureUnitCount];
            VkBuffer m_Streams[kMaxVertexBuffers] = {};
            size_t m_StreamOffsets[kMaxVertexBuffers] = {};
            uint32_t m_StreamsDirty = ~0u;
            bool m_ArgumentsDirty = true;
        };

        class BlitEncoderVk : public BlitCommandEncoder
        {
        public:
            explicit BlitEncoderVk(CommandBufferVk* buffer) : m_Buffer(buffer), m_Cmd(buffer->m_Cmd) { FullBarrier(m_Cmd); }

            void endEncoding() override
            {
                if (m_Ended)
                    return;
                m_Ended = true;
                FullBarrier(m_Cmd);
                JournalRecord("endEncoding");
                if (m_Buffer->m_OpenEncoder == this)
                {
                    m_Buffer->m_OpenEncoder = nullptr;
                    release();
                }
            }

            static bool Inside(Texture* t, uint32_t slice, uint32_t level, Origin o, Size s)
            {
                if (level >= t->mipmapLevelCount())
                    return false;
                const uint32_t w = std::max(1u, t->width() >> level), h = std::max(1u, t->height() >> level);
                const uint32_t d = t->textureType() == TextureType3D ? std::max(1u, t->depth() >> level) : 1;
                const uint32_t layers = t->textureType() == TextureTypeCube ? 6 * t->arrayLength() : t->arrayLength();
                return slice < layers && o.x <= w && s.width <= w - o.x && o.y <= h && s.height <= h - o.y && o.z <= d && s.depth <= d - o.z;
            }
            bool Usable(Texture* t)
            {
                if (m_Ended || t == nullptr)
                    return false;
                m_Buffer->Keep(t);
                return static_cast<TextureVk*>(t)->Owner()->MakeImage();
            }

            void copyFromTexture(Texture* source, uint32_t sourceSlice, uint32_t sourceLevel, Origin so, Size size, Texture* destination, uint32_t destinationSlice,
                                 uint32_t destinationLevel, Origin dso) override
            {
                JournalRecord("copyFromTexture %u %u %u %u", so.x, so.y, size.width, size.height);
                if (!Usable(source) || !Usable(destination) || !Inside(source, sourceSlice, sourceLevel, so, size) || !Inside(destination, destinationSlice, destinationLevel, dso, size) ||
                    source->pixelFormat() != destination->pixelFormat() || source->sampleCount() != destination->sampleCount())
                {
                    ErrorString("mtl: a texture copy outside its textures or between unlike ones: skipped");
                    return;
                }
                TextureVk* s = static_cast<TextureVk*>(source);
                TextureVk* d = static_cast<TextureVk*>(destination);
                VkImageCopy copy{};
                copy.srcSubresource = { s->CopyAspect(), sourceLevel, sourceSlice, 1 };
                copy.srcOffset = { (int32_t)so.x, (int32_t)so.y, (int32_t)so.z };
                copy.dstSubresource = { d->CopyAspect(), destinationLevel, destinationSlice, 1 };
                copy.dstOffset = { (int32_t)dso.x, (int32_t)dso.y, (int32_t)dso.z };
                copy.extent = { size.width, size.height, size.depth };
                vkCmdCopyImage(m_Cmd, s->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, d->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
                FullBarrier(m_Cmd);
            }

            void copyFromBuffer(Buffer* source, size_t offset, size_t bytesPerRow, Size size, Texture* destination, uint32_t slice, uint32_t level, Origin o) override
            {
                CopyBufferImage(source, offset, bytesPerRow, size, destination, slice, level, o, true);
            }

            void copyFromTexture(Texture* source, uint32_t slice, uint32_t level, Origin o, Size size, Buffer* destination, size_t offset, size_t bytesPerRow) override
            {
                CopyBufferImage(destination, offset, bytesPerRow, size, source, slice, level, o, false);
            }

            // Rows of `bytesPerRow` in the buffer; the last needs only its pixels.
            void CopyBufferImage(Buffer* buffer, size_t offset, size_t bytesPerRow, Size size, Texture* texture, uint32_t slice, uint32_t level, Origin o, bool toTexture)
            {
                TextureVk* t = static_cast<TextureVk*>(texture);
                const size_t pixel = t != nullptr ? t->m_Format->bytesPerPixel : 1;
                const size_t row = size.width * pixel;
                const bool fits = buffer != nullptr && bytesPerRow > 0 && bytesPerRow % pixel == 0 && bytesPerRow >= row && offset <= buffer->length() &&
                                  (size.height == 0 || (buffer->length() - offset >= row && (buffer->length() - offset - row) / bytesPerRow >= size.height - 1));
                if (!fits || !Usable(texture) || !Inside(texture, slice, level, o, size) || t->sampleCount() > 1 || size.depth != 1)
                {
                    ErrorString("mtl: a copy between a buffer and a texture outside one of them: skipped");
                    return;
                }
                m_Buffer->Keep(buffer);
                VkBufferImageCopy copy{};
                copy.bufferOffset = offset;
                copy.bufferRowLength = (uint32_t)(bytesPerRow / pixel);
                copy.imageSubresource = { t->CopyAspect(), level, slice, 1 };
                copy.imageOffset = { (int32_t)o.x, (int32_t)o.y, (int32_t)o.z };
                copy.imageExtent = { size.width, size.height, 1 };
                const VkBuffer vkBuffer = static_cast<BufferVk*>(buffer)->m_Buffer;
                if (toTexture)
                    vkCmdCopyBufferToImage(m_Cmd, vkBuffer, t->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
                else
                    vkCmdCopyImageToBuffer(m_Cmd, t->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, vkBuffer, 1, &copy);
                FullBarrier(m_Cmd);
            }

            void copyFromBuffer(Buffer* source, size_t sourceOffset, Buffer* destination, size_t destinationOffset, size_t size) override
            {
                if (m_Ended || source == nullptr || destination == nullptr || size == 0 || sourceOffset > source->length() || size > source->length() - sourceOffset ||
                    destinationOffset > destination->length() || size > destination->length() - destinationOffset)
                {
                    if (size != 0)
                        ErrorString("mtl: a buffer copy outside its buffers: skipped");
                    return;
                }
                m_Buffer->Keep(source);
                m_Buffer->Keep(destination);
                VkBufferCopy copy{ sourceOffset, destinationOffset, size };
                vkCmdCopyBuffer(m_Cmd, static_cast<BufferVk*>(source)->m_Buffer, static_cast<BufferVk*>(destination)->m_Buffer, 1, &copy);
                FullBarrier(m_Cmd);
            }

            void generateMipmapsForTexture(Texture* texture) override
            {
                JournalRecord("generateMipmapsForTexture");
                if (!Usable(texture) || texture->sampleCount() > 1)
                    return;
                TextureVk* t = static_cast<TextureVk*>(texture);
                const bool depth = t->m_Format->aspects != VK_IMAGE_ASPECT_COLOR_BIT;
                const uint32_t layers = t->LayerCount();
                for (uint32_t level = 1; level < t->mipmapLevelCount(); ++level)
                {
                    auto extent = [&](uint32_t l) {
                        return VkOffset3D{ (int32_t)std::max(1u, t->width() >> l), (int32_t)std::max(1u, t->height() >> l),
                                           t->textureType() == TextureType3D ? (int32_t)std::max(1u, t->depth() >> l) : 1 };
                    };
                    VkImageBlit blit{};
                    blit.srcSubresource = { t->CopyAspect(), level - 1, 0, layers };
                    blit.srcOffsets[1] = extent(level - 1);
                    blit.dstSubresource = { t->CopyAspect(), level, 0, layers };
                    blit.dstOffsets[1] = extent(level);
                    vkCmdBlitImage(m_Cmd, t->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, t->Owner()->m_Image, VK_IMAGE_LAYOUT_GENERAL, 1, &blit,
                                   depth ? VK_FILTER_NEAREST : VK_FILTER_LINEAR);
                    FullBarrier(m_Cmd);
                }
            }

        private:
            CommandBufferVk* m_Buffer;
            VkCommandBuffer m_Cmd;
            bool m_Ended = false;
        };
    }

    BlitCommandEncoder* CommandBufferVk::blitCommandEncoder()
    {
        if (m_Status != CommandBufferStatusNotEnqueued)
            return nullptr;
        EndOpenEncoder();
        BlitEncoderVk* encoder = new BlitEncoderVk(this);
        m_OpenEncoder = encoder;
        encoder->retain();
        return static_cast<BlitCommandEncoder*>(encoder->autorelease());
    }

    RenderCommandEncoder* CommandBufferVk::renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass, Error** error)
    {
        if (error != nullptr)
            *error = nullptr;
        auto refuse = [&](const std::string& reason) -> RenderCommandEncoder* {
            ErrorString(("mtl: render pass refused: " + reason).c_str());
            if (error != nullptr)
                *error = MakeError("The render pass was refused", reason);
            return nullptr;
        };
        if (m_Status != CommandBufferStatusNotEnqueued)
            return refuse("the command buffer was committed");
        EndOpenEncoder();

        // Depth and stencil textures of one pass share one image.
        TextureVk* depth = static_cast<TextureVk*>(pass.depthAttachment.texture);
        TextureVk* stencil = static_cast<TextureVk*>(pass.stencilAttachment.texture);
        if ((depth != nullptr && depth->m_Format->aspects == VK_IMAGE_ASPECT_COLOR_BIT) || (stencil != nullptr && stencil->m_Format->aspects == VK_IMAGE_ASPECT_COLOR_BIT))
            return refuse("a colour texture as a depth or stencil attachment");
        if (depth != nullptr && stencil != nullptr && depth != stencil)
        {
            if (stencil->pixelFormat() != PixelFormatStencil8 || depth->pixelFormat() != PixelFormatDepth32Float)
                return refuse("only a depth texture (252) and a stencil texture (253) pair");
            if (stencil->m_PairedDepth == nullptr && stencil->m_Image == VK_NULL_HANDLE && depth->m_PairedStencil == nullptr && depth->width() == stencil->width() &&
                depth->height() == stencil->height() && depth->sampleCount() == stencil->sampleCount())
            {
                stencil->m_PairedDepth = depth;
                depth->retain();
                depth->m_PairedStencil = stencil;
            }
            else if (stencil->m_PairedDepth != depth)
                return refuse("the stencil texture is paired with another depth texture, or cannot pair with this one");
        }
        if (stencil != nullptr && !stencil->Owner()->MakeImage())
            return refuse("no image for the stencil texture");
        TextureVk* depthImage = depth != nullptr ? depth : stencil != nullptr ? stencil->Owner() : nullptr;
        if (depth != nullptr && stencil != nullptr && depth->Owner() != stencil->Owner())
            return refuse("depth and stencil textures in different images");

        VkRenderingAttachmentInfo colors[kMaxColorAttachments];
        uint32_t colorCount = 0, width = 0, height = 0;
        auto sized = [&](Texture* t, uint32_t level) {
            const uint32_t w = std::max(1u, t->width() >> level), h = std::max(1u, t->height() >> level);
            if (width == 0 || w < width)
                width = w;
            if (height == 0 || h < height)
                height = h;
        };
        for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
        {
            const RenderPassColorAttachmentDescriptor& a = pass.colorAttachments[i];
            VkRenderingAttachmentInfo& c = colors[i];
            c = VkInit<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
            if (a.texture == nullptr)
                continue;
            TextureVk* t = static_cast<TextureVk*>(a.texture);
            if (t->m_Format->aspects != VK_IMAGE_ASPECT_COLOR_BIT || a.level >= t->mipmapLevelCount() || a.slice >= t->LayerCount())
                return refuse("a colour attachment that is not a colour texture, or past its levels or slices");
            colorCount = i + 1;
            sized(t, a.level);
            Keep(t);
            c.imageView = t->AttachmentView(a.level, a.slice, VK_IMAGE_ASPECT_COLOR_BIT);
            c.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
            c.loadOp = LoadOp(a.loadAction);
            c.storeOp = StoreOp(a.storeAction);
            c.clearValue.color = { { (float)a.clearColor.red, (float)a.clearColor.green, (float)a.clearColor.blue, (float)a.clearColor.alpha } };
            if (Resolves(a) && t->sampleCount() > 1)
            {
                TextureVk* r = static_cast<TextureVk*>(a.resolveTexture);
                if (r->sampleCount() != 1 || r->pixelFormat() != t->pixelFormat() || a.resolveLevel >= r->mipmapLevelCount() || a.resolveSlice >= r->LayerCount())
                    return refuse("a resolve texture that does not match its attachment");
                Keep(r);
                c.resolveMode = VK_RESOLVE_MODE_AVERAGE_BIT;
                c.resolveImageView = r->AttachmentView(a.resolveLevel, a.resolveSlice, VK_IMAGE_ASPECT_COLOR_BIT);
                c.resolveImageLayout = VK_IMAGE_LAYOUT_GENERAL;
            }
        }

        VkRenderingAttachmentInfo depthInfo = VkInit<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
        VkRenderingAttachmentInfo stencilInfo = VkInit<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
        if (depthImage != nullptr)
        {
            TextureVk* owner = depthImage->Owner();
            const RenderPassAttachmentDescriptor& levelFrom = depth != nullptr ? (const RenderPassAttachmentDescriptor&)pass.depthAttachment : pass.stencilAttachment;
            if (levelFrom.level >= owner->mipmapLevelCount() || levelFrom.slice >= owner->LayerCount())
                return refuse("a depth attachment past its levels or slices");
            sized(owner, levelFrom.level);
            Keep(owner);
            if (depth != nullptr)
                Keep(depth);
            if (stencil != nullptr)
                Keep(stencil);
            const VkImageView view = owner->AttachmentView(levelFrom.level, levelFrom.slice, VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT);
            // The aspect a pass names nothing for keeps what it held.
            depthInfo.imageView = stencilInfo.imageView = view;
            depthInfo.imageLayout = stencilInfo.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
            const bool ownDepth = depth != nullptr;
            depthInfo.loadOp = ownDepth ? LoadOp(pass.depthAttachment.loadAction) : VK_ATTACHMENT_LOAD_OP_LOAD;
            depthInfo.storeOp = ownDepth ? StoreOp(pass.depthAttachment.storeAction) : VK_ATTACHMENT_STORE_OP_STORE;
            depthInfo.clearValue.depthStencil.depth = (float)pass.depthAttachment.clearDepth;
            stencilInfo.loadOp = stencil != nullptr ? LoadOp(pass.stencilAttachment.loadAction) : VK_ATTACHMENT_LOAD_OP_LOAD;
            stencilInfo.storeOp = stencil != nullptr ? StoreOp(pass.stencilAttachment.storeAction) : VK_ATTACHMENT_STORE_OP_STORE;
            stencilInfo.clearValue.depthStencil.stencil = pass.stencilAttachment.clearStencil;
        }
        if (width == 0 || height == 0)
            return refuse("a pass with no attachment");

        VkRenderingInfo info = VkInit<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
        info.renderArea = { { 0, 0 }, { width, height } };
        info.layerCount = 1;
        info.colorAttachmentCount = colorCount;
        info.pColorAttachments = colors;
        info.pDepthAttachment = depthImage != nullptr ? &depthInfo : nullptr;
        info.pStencilAttachment = depthImage != nullptr ? &stencilInfo : nullptr;
        RenderEncoderVk* encoder = new RenderEncoderVk(this, width, height, depthImage != nullptr);
        JournalRecord("renderCommandEncoderWithDescriptor %u %u", width, height);
        if (JournalOn())
        {
            for (uint32_t i = 0; i < kMaxColorAttachments; ++i)
            {
                const RenderPassColorAttachmentDescriptor& a = pass.colorAttachments[i];
                if (a.texture != nullptr)
                    JournalRecord("colorAttachment %u load %u store %u level %u slice %u", i, (unsigned)a.loadAction, (unsigned)a.storeAction, a.level, a.slice);
            }
            if (depth != nullptr)
                JournalRecord("depthAttachment load %u store %u slice %u", (unsigned)pass.depthAttachment.loadAction,
                              (unsigned)pass.depthAttachment.storeAction, pass.depthAttachment.slice);
            if (stencil != nullptr)
                JournalRecord("stencilAttachment load %u store %u slice %u", (unsigned)pass.stencilAttachment.loadAction,
                              (unsigned)pass.stencilAttachment.storeAction, pass.stencilAttachment.slice);
        }
        m_OpenEncoder = encoder;
        encoder->retain();
        encoder->Begin(info);
        return static_cast<RenderCommandEncoder*>(encoder->autorelease());
    }
}
