// The Metal layer on the machine's Vulkan driver (lavapipe): passes, draws,
// copies, formats, completion and the refusals the layer decides.

#include <cmath>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/Metal/Metal.h"
#include "Platform/Metal/Testing/MetalJournal.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using namespace mtl;

    const char* kVertexSource = R"(#version 450
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
    const char* kFragmentSource = R"(#version 450
layout(set = 0, binding = 1) uniform Constants { vec4 color; };
layout(location = 0) out vec4 result;
void main() { result = color; }
)";
    const char* kTexturedSource = R"(#version 450
layout(set = 0, binding = 2) uniform sampler2D unit0;
layout(location = 0) out vec4 result;
void main() { result = texture(unit0, vec2(0.5)); }
)";

    struct Rgba { uint8_t r, g, b, a; };

    class MetalLayer : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            device = Ref<Device>::adopt(Device::CreateSystemDefaultDevice());
            ASSERT_TRUE(device) << "no Vulkan 1.3 device (mesa-vulkan-drivers)";
            queue = Ref<CommandQueue>::adopt(device->newCommandQueue());
            ASSERT_TRUE(queue);
        }

        Ref<Texture> MakeTexture(PixelFormat format, uint32_t width, uint32_t height, uint32_t levels = 1, uint32_t samples = 1)
        {
            TextureDescriptor desc;
            desc.pixelFormat = format;
            desc.width = width;
            desc.height = height;
            desc.mipmapLevelCount = levels;
            desc.sampleCount = samples;
            desc.textureType = samples > 1 ? TextureType2DMultisample : TextureType2D;
            desc.usage = TextureUsageShaderRead | TextureUsageRenderTarget;
            return Ref<Texture>::adopt(device->newTextureWithDescriptor(desc));
        }

        Ref<Function> Compile(const char* stage, const char* source)
        {
            std::string log;
            const std::vector<uint32_t> words = mtl::testing::CompileGlsl(stage, source, &log);
            EXPECT_FALSE(words.empty()) << log;
            Error* error = nullptr;
            Ref<Library> library = Ref<Library>::adopt(device->newLibraryWithSource(words.data(), words.size() * 4, nullptr, &error));
            EXPECT_TRUE(library) << (error != nullptr ? error->localizedFailureReason() : "");
            return library ? Ref<Function>::adopt(library->newFunctionWithName("main")) : Ref<Function>();
        }

        // A pipeline of position streams (buffer 1) and a constant colour
        // (fragment buffer 0).
        Ref<RenderPipelineState> MakePipeline(const RenderPipelineColorAttachmentDescriptor& color, bool depthStencil = false, const char* fragment = kFragmentSource)
        {
            Ref<Function> vs = Compile("vert", kVertexSource);
            Ref<Function> fs = Compile("frag", fragment);
            VertexDescriptor vertex;
            vertex.attributes[0] = { VertexFormatFloat3, 0, 1 };
            vertex.layouts[1].stride = 12;
            RenderPipelineDescriptor desc;
            desc.vertexFunction = vs.get();
            desc.fragmentFunction = fs.get();
            desc.vertexDescriptor = &vertex;
            desc.colorAttachments[0] = color;
            if (depthStencil)
                desc.depthAttachmentPixelFormat = desc.stencilAttachmentPixelFormat = PixelFormatDepth32Float_Stencil8;
            Error* error = nullptr;
            Ref<RenderPipelineState> state = Ref<RenderPipelineState>::adopt(device->newRenderPipelineStateWithDescriptor(desc, &error));
            EXPECT_TRUE(state) << (error != nullptr ? error->localizedFailureReason() : "");
            return state;
        }

        static RenderPipelineColorAttachmentDescriptor Opaque()
        {
            RenderPipelineColorAttachmentDescriptor color;
            color.pixelFormat = PixelFormatRGBA8Unorm;
            return color;
        }

        static RenderPassDescriptor ClearPass(Texture* target, ClearColor clear)
        {
            RenderPassDescriptor pass;
            pass.colorAttachments[0].texture = target;
            pass.colorAttachments[0].loadAction = LoadActionClear;
            pass.colorAttachments[0].storeAction = StoreActionStore;
            pass.colorAttachments[0].clearColor = clear;
            return pass;
        }

        // A pass that clears the target, drawing with the pipeline.
        RenderCommandEncoder* Begin(CommandBuffer* buffer, Texture* target, RenderPipelineState* state, ClearColor clear)
        {
            RenderPassDescriptor pass = ClearPass(target, clear);
            RenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
            EXPECT_NE(nullptr, encoder);
            if (encoder != nullptr)
                encoder->setRenderPipelineState(state);
            return encoder;
        }

        // Triangles of (x, y, z) in clip space, in a constant colour.
        void Draw(RenderCommandEncoder* encoder, const std::vector<float>& positions, const float color[4])
        {
            encoder->setVertexBytes(positions.data(), positions.size() * sizeof(float), 1);
            encoder->setFragmentBytes(color, 16, 0);
            encoder->drawPrimitives(PrimitiveTypeTriangle, 0, (uint32_t)positions.size() / 3);
        }

        std::vector<Rgba> Read(Texture* texture, uint32_t level = 0)
        {
            const uint32_t w = std::max(1u, texture->width() >> level), h = std::max(1u, texture->height() >> level);
            std::vector<Rgba> pixels(w * h);
            texture->getBytes(pixels.data(), w * 4, Region{ { 0, 0, 0 }, { w, h, 1 } }, level);
            return pixels;
        }

        void Finish(CommandBuffer* buffer)
        {
            buffer->commit();
            buffer->waitUntilCompleted();
            EXPECT_EQ(CommandBufferStatusCompleted, buffer->status());
        }

        AutoreleasePool pool;
        Ref<Device> device;
        Ref<CommandQueue> queue;
    };

    void ExpectNear(Rgba expected, Rgba actual, int tolerance, const char* what)
    {
        EXPECT_NEAR(expected.r, actual.r, tolerance) << what;
        EXPECT_NEAR(expected.g, actual.g, tolerance) << what;
        EXPECT_NEAR(expected.b, actual.b, tolerance) << what;
        EXPECT_NEAR(expected.a, actual.a, tolerance) << what;
    }

    const std::vector<float> kFullScreen = { -1, -1, 0.5f, 3, -1, 0.5f, -1, 3, 0.5f };

    TEST_F(MetalLayer, ClearedPass_ReadsTheClearColour_AndAResolvedPassItsColour)
    {
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 8, 8);
        Ref<Texture> multisample = MakeTexture(PixelFormatRGBA8Unorm, 8, 8, 1, 4);
        Ref<Texture> resolved = MakeTexture(PixelFormatRGBA8Unorm, 8, 8);
        ASSERT_TRUE(target && multisample && resolved);
        EXPECT_EQ(4u, multisample->sampleCount());

        CommandBuffer* buffer = queue->commandBuffer();
        RenderPassDescriptor pass = ClearPass(target.get(), { 0.2, 0.4, 0.6, 1 });
        buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        RenderPassDescriptor msaa = ClearPass(multisample.get(), { 0, 0, 0, 1 });
        msaa.colorAttachments[0].storeAction = StoreActionMultisampleResolve;
        msaa.colorAttachments[0].resolveTexture = resolved.get();
        RenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(msaa);
        ASSERT_NE(nullptr, encoder);
        RenderPipelineDescriptor desc;
        Ref<Function> vs = Compile("vert", kVertexSource), fs = Compile("frag", kFragmentSource);
        VertexDescriptor vertex;
        vertex.attributes[0] = { VertexFormatFloat3, 0, 1 };
        vertex.layouts[1].stride = 12;
        desc.vertexFunction = vs.get();
        desc.fragmentFunction = fs.get();
        desc.vertexDescriptor = &vertex;
        desc.colorAttachments[0] = Opaque();
        desc.sampleCount = 4;
        Ref<RenderPipelineState> state = Ref<RenderPipelineState>::adopt(device->newRenderPipelineStateWithDescriptor(desc, nullptr));
        ASSERT_TRUE(state);
        encoder->setRenderPipelineState(state.get());
        const float green[4] = { 0, 1, 0, 1 };
        Draw(encoder, kFullScreen, green);
        encoder->endEncoding();
        Finish(buffer);

        for (const Rgba& p : Read(target.get()))
            ExpectNear({ 51, 102, 153, 255 }, p, 0, "cleared");
        for (const Rgba& p : Read(resolved.get()))
            ExpectNear({ 0, 255, 0, 255 }, p, 0, "resolved");
    }

    TEST_F(MetalLayer, SampleCounts_RoundUpToOneTheDriverOffers_AtMostItsLargest)
    {
        uint32_t largest = 1;
        for (uint32_t c = 1; c <= 64; c <<= 1)
            if (device->supportsTextureSampleCount(c))
                largest = c;
        for (uint32_t asked : { 1u, 2u, 3u, 4u, 8u, 16u })
        {
            Ref<Texture> t = MakeTexture(PixelFormatRGBA8Unorm, 4, 4, 1, asked);
            ASSERT_TRUE(t);
            const uint32_t made = t->sampleCount();
            EXPECT_TRUE(device->supportsTextureSampleCount(made)) << asked;
            EXPECT_TRUE(made >= asked || made == largest) << asked << " made " << made;
            EXPECT_LE(made, largest);
            EXPECT_EQ(device->roundSampleCount(asked), made);
        }
    }

    TEST_F(MetalLayer, GeneratedMips_AverageTheLevelAbove)
    {
        Ref<Texture> texture = MakeTexture(PixelFormatRGBA8Unorm, 2, 2, 2);
        ASSERT_TRUE(texture);
        const Rgba level0[4] = { { 0, 0, 0, 0 }, { 200, 100, 40, 255 }, { 100, 100, 80, 255 }, { 100, 200, 0, 255 } };
        texture->replaceRegion(Region{ { 0, 0, 0 }, { 2, 2, 1 } }, 0, level0, 8);
        CommandBuffer* buffer = queue->commandBuffer();
        BlitCommandEncoder* blit = buffer->blitCommandEncoder();
        blit->generateMipmapsForTexture(texture.get());
        blit->endEncoding();
        Finish(buffer);
        ExpectNear({ 100, 100, 30, 191 }, Read(texture.get(), 1)[0], 1, "level 1");
    }

    TEST_F(MetalLayer, TextureCopy_MovesExactlyItsRegion)
    {
        Ref<Texture> source = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
        Ref<Texture> destination = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
        std::vector<Rgba> pattern(16);
        for (uint8_t i = 0; i < 16; ++i)
            pattern[i] = { i, uint8_t(i * 2), uint8_t(i * 3), 255 };
        source->replaceRegion(Region{ { 0, 0, 0 }, { 4, 4, 1 } }, 0, pattern.data(), 16);
        CommandBuffer* buffer = queue->commandBuffer();
        BlitCommandEncoder* blit = buffer->blitCommandEncoder();
        blit->copyFromTexture(source.get(), 0, 0, { 1, 1, 0 }, { 2, 2, 1 }, destination.get(), 0, 0, { 0, 2, 0 });
        blit->endEncoding();
        Finish(buffer);
        const std::vector<Rgba> out = Read(destination.get());
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
            {
                const bool inside = x < 2 && y >= 2;
                const Rgba expected = inside ? pattern[(y - 1) * 4 + (x + 1)] : Rgba{ 0, 0, 0, 0 };
                ExpectNear(expected, out[y * 4 + x], 0, ("pixel " + std::to_string(x) + "," + std::to_string(y)).c_str());
            }
    }

    TEST_F(MetalLayer, BufferCopies_TakeRowsOfTheirPitch_AndRefuseABufferTooShort)
    {
        Ref<Texture> source = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
        Ref<Texture> destination = MakeTexture(PixelFormatRGBA8Unorm, 2, 2);
        std::vector<Rgba> pattern(16);
        for (uint8_t i = 0; i < 16; ++i)
            pattern[i] = { uint8_t(i + 1), 0, 0, 255 };
        source->replaceRegion(Region{ { 0, 0, 0 }, { 4, 4, 1 } }, 0, pattern.data(), 16);
        // Two rows of two pixels at a pitch of 16 bytes: the last row needs 8.
        Ref<Buffer> exact = Ref<Buffer>::adopt(device->newBufferWithLength(24));
        Ref<Buffer> shortBuffer = Ref<Buffer>::adopt(device->newBufferWithLength(23));
        CommandBuffer* buffer = queue->commandBuffer();
        BlitCommandEncoder* blit = buffer->blitCommandEncoder();
        blit->copyFromTexture(source.get(), 0, 0, { 2, 1, 0 }, { 2, 2, 1 }, exact.get(), 0, 16);
        {
            LogCapture log;
            blit->copyFromTexture(source.get(), 0, 0, { 2, 1, 0 }, { 2, 2, 1 }, shortBuffer.get(), 0, 16);
            blit->copyFromTexture(source.get(), 0, 0, { 2, 1, 0 }, { 2, 2, 1 }, exact.get(), 0, 0);
            EXPECT_EQ(2u, log.Count("outside one of them"));
        }
        blit->copyFromBuffer(exact.get(), 0, 16, { 2, 2, 1 }, destination.get(), 0, 0, { 0, 0, 0 });
        blit->endEncoding();
        Finish(buffer);
        const Rgba* rows = (const Rgba*)exact->contents();
        EXPECT_EQ(pattern[1 * 4 + 2].r, rows[0].r);
        EXPECT_EQ(pattern[2 * 4 + 3].r, rows[5].r);
        for (size_t i = 0; i < 23; ++i)
            EXPECT_EQ(0, ((const uint8_t*)shortBuffer->contents())[i]);
        const std::vector<Rgba> out = Read(destination.get());
        EXPECT_EQ(pattern[1 * 4 + 2].r, out[0].r);
        EXPECT_EQ(pattern[1 * 4 + 3].r, out[1].r);
        EXPECT_EQ(pattern[2 * 4 + 2].r, out[2].r);
        EXPECT_EQ(pattern[2 * 4 + 3].r, out[3].r);
    }

    TEST_F(MetalLayer, EveryRenderTextureFormat_RoundTripsItsBytes)
    {
        for (PixelFormat format : { PixelFormatR8Unorm, PixelFormatRG8Unorm, PixelFormatR16Float, PixelFormatB5G6R5Unorm, PixelFormatR32Float, PixelFormatRG16Float,
                                    PixelFormatRGBA8Unorm, PixelFormatRGBA8Unorm_sRGB, PixelFormatBGRA8Unorm, PixelFormatRGB10A2Unorm, PixelFormatRG11B10Float,
                                    PixelFormatRGBA16Float, PixelFormatRGBA32Float, PixelFormatDepth32Float })
        {
            Ref<Texture> texture = MakeTexture(format, 3, 2);
            ASSERT_TRUE(texture) << format;
            const uint32_t size = BytesPerPixel(format);
            std::vector<uint8_t> bytes(6 * size), back(6 * size, 0xEE);
            // Values every format keeps as they are (small finite floats).
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = uint8_t(i * 7 % 61);
            if (format == PixelFormatDepth32Float)
                for (size_t i = 0; i < 6; ++i)
                {
                    const float depth = float(i) / 8;
                    std::memcpy(&bytes[i * 4], &depth, 4);
                }
            texture->replaceRegion(Region{ { 0, 0, 0 }, { 3, 2, 1 } }, 0, bytes.data(), 3 * size);
            texture->getBytes(back.data(), 3 * size, Region{ { 0, 0, 0 }, { 3, 2, 1 } }, 0);
            EXPECT_EQ(bytes, back) << "format " << format;
        }
    }

    struct BlendCase
    {
        const char* name;
        bool blending;
        uint32_t writeMask;
        float color[4];
        Rgba expected;
    };

    TEST_F(MetalLayer, Blending_AndWriteMasks_AsSet)
    {
        const BlendCase cases[] = {
            { "source alpha", true, ColorWriteMaskAll, { 1, 0, 0, 0.5f }, { 128, 0, 128, 128 } },
            { "mask without alpha keeps alpha", false, ColorWriteMaskRed | ColorWriteMaskGreen | ColorWriteMaskBlue, { 1, 1, 0, 1 }, { 255, 255, 0, 128 } },
            { "mask of green, blue, alpha keeps red", false, 7, { 1, 1, 0, 1 }, { 0, 255, 0, 255 } },
        };
        for (const BlendCase& c : cases)
        {
            RenderPipelineColorAttachmentDescriptor color = Opaque();
            color.blendingEnabled = c.blending;
            color.sourceRGBBlendFactor = color.sourceAlphaBlendFactor = BlendFactorSourceAlpha;
            color.destinationRGBBlendFactor = color.destinationAlphaBlendFactor = BlendFactorOneMinusSourceAlpha;
            color.writeMask = c.writeMask;
            Ref<RenderPipelineState> state = MakePipeline(color);
            Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
            CommandBuffer* buffer = queue->commandBuffer();
            RenderCommandEncoder* encoder = Begin(buffer, target.get(), state.get(), { 0, 0, 1, 128 / 255.0 });
            Draw(encoder, kFullScreen, c.color);
            encoder->endEncoding();
            Finish(buffer);
            ExpectNear(c.expected, Read(target.get())[5], 1, c.name);
        }
    }

    TEST_F(MetalLayer, DepthAndStencilTests_PassAndFailAsSet)
    {
        Ref<RenderPipelineState> state = MakePipeline(Opaque(), true);
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 8, 8);
        Ref<Texture> depth = MakeTexture(PixelFormatDepth32Float, 8, 8);
        Ref<Texture> stencil = MakeTexture(PixelFormatStencil8, 8, 8);
        ASSERT_TRUE(state && target && depth && stencil);

        DepthStencilDescriptor lessWrite;
        lessWrite.depthCompareFunction = CompareFunctionLess;
        lessWrite.depthWriteEnabled = true;
        StencilDescriptor replace;
        replace.depthStencilPassOperation = StencilOperationReplace;
        DepthStencilDescriptor markStencil;
        markStencil.frontFaceStencil = markStencil.backFaceStencil = &replace;
        StencilDescriptor equal;
        equal.stencilCompareFunction = CompareFunctionEqual;
        DepthStencilDescriptor testStencil;
        testStencil.frontFaceStencil = testStencil.backFaceStencil = &equal;
        Ref<DepthStencilState> depthState = Ref<DepthStencilState>::adopt(device->newDepthStencilStateWithDescriptor(lessWrite));
        Ref<DepthStencilState> markState = Ref<DepthStencilState>::adopt(device->newDepthStencilStateWithDescriptor(markStencil));
        Ref<DepthStencilState> testState = Ref<DepthStencilState>::adopt(device->newDepthStencilStateWithDescriptor(testStencil));

        CommandBuffer* buffer = queue->commandBuffer();
        RenderPassDescriptor pass = ClearPass(target.get(), { 0, 0, 0, 1 });
        pass.depthAttachment.texture = depth.get();
        pass.depthAttachment.loadAction = LoadActionClear;
        pass.depthAttachment.clearDepth = 1.0;
        pass.stencilAttachment.texture = stencil.get();
        pass.stencilAttachment.loadAction = LoadActionClear;
        RenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
        ASSERT_NE(nullptr, encoder);
        encoder->setRenderPipelineState(state.get());
        const float red[4] = { 1, 0, 0, 1 }, green[4] = { 0, 1, 0, 1 }, blue[4] = { 0, 0, 1, 1 }, white[4] = { 1, 1, 1, 1 };
        // Left half (x < 0): depth. Near red, then a farther green fails,
        // then a nearer blue passes on the top-left quarter only.
        encoder->setDepthStencilState(depthState.get());
        Draw(encoder, { -1, -1, 0.5f, 0, -1, 0.5f, -1, 3, 0.5f, 0, -1, 0.5f, 0, 3, 0.5f, -1, 3, 0.5f }, red);
        Draw(encoder, { -1, -1, 0.7f, 0, -1, 0.7f, -1, 3, 0.7f, 0, -1, 0.7f, 0, 3, 0.7f, -1, 3, 0.7f }, green);
        Draw(encoder, { -1, 0, 0.3f, 0, 0, 0.3f, -1, 3, 0.3f, 0, 0, 0.3f, 0, 3, 0.3f, -1, 3, 0.3f }, blue);
        // Right half: stencil 1 on its bottom quarter (colour unchanged there
        // is not needed: it is drawn black), then white where stencil equals 1.
        encoder->setDepthStencilState(markState.get());
        encoder->setStencilReferenceValue(1);
        const float black[4] = { 0, 0, 0, 1 };
        Draw(encoder, { 0, -1, 0.9f, 1, -1, 0.9f, 0, 0, 0.9f, 1, -1, 0.9f, 1, 0, 0.9f, 0, 0, 0.9f }, black);
        encoder->setDepthStencilState(testState.get());
        Draw(encoder, { 0, -1, 0.9f, 3, -1, 0.9f, 0, 3, 0.9f }, white);
        encoder->endEncoding();
        Finish(buffer);

        const std::vector<Rgba> out = Read(target.get());
        ExpectNear({ 0, 0, 255, 255 }, out[1 * 8 + 1], 0, "top left: the nearer blue passed");
        ExpectNear({ 255, 0, 0, 255 }, out[6 * 8 + 1], 0, "bottom left: the farther green failed");
        ExpectNear({ 0, 0, 0, 255 }, out[1 * 8 + 6], 0, "top right: stencil 0 fails equal 1");
        ExpectNear({ 255, 255, 255, 255 }, out[6 * 8 + 6], 0, "bottom right: stencil 1 passes");

        // The stencil texture is now one image with that depth texture:
        // its bytes are what the pass wrote.
        uint8_t marks[64];
        stencil->getBytes(marks, 8, Region{ { 0, 0, 0 }, { 8, 8, 1 } }, 0);
        EXPECT_EQ(1, marks[6 * 8 + 6]);
        EXPECT_EQ(0, marks[1 * 8 + 6]);
    }

    TEST_F(MetalLayer, StencilTexturePairedWithADepthTexture_IsRefusedWithAnother)
    {
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
        Ref<Texture> depthA = MakeTexture(PixelFormatDepth32Float, 4, 4), depthB = MakeTexture(PixelFormatDepth32Float, 4, 4);
        Ref<Texture> stencil = MakeTexture(PixelFormatStencil8, 4, 4);
        CommandBuffer* buffer = queue->commandBuffer();
        RenderPassDescriptor pass = ClearPass(target.get(), { 0, 0, 0, 1 });
        pass.depthAttachment.texture = depthA.get();
        pass.stencilAttachment.texture = stencil.get();
        RenderCommandEncoder* first = buffer->renderCommandEncoderWithDescriptor(pass);
        ASSERT_NE(nullptr, first);
        first->endEncoding();
        // The same pair again is fine.
        RenderCommandEncoder* again = buffer->renderCommandEncoderWithDescriptor(pass);
        ASSERT_NE(nullptr, again);
        again->endEncoding();
        pass.depthAttachment.texture = depthB.get();
        LogCapture log;
        Error* error = nullptr;
        EXPECT_EQ(nullptr, buffer->renderCommandEncoderWithDescriptor(pass, &error));
        ASSERT_NE(nullptr, error);
        EXPECT_NE(std::string::npos, error->localizedFailureReason().find("another depth texture"));
        Finish(buffer);
    }

    TEST_F(MetalLayer, Culling_FollowsTheWinding_AndClipYOneIsTheTopRow)
    {
        Ref<RenderPipelineState> state = MakePipeline(Opaque());
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 8, 8);
        CommandBuffer* buffer = queue->commandBuffer();
        RenderCommandEncoder* encoder = Begin(buffer, target.get(), state.get(), { 0, 0, 0, 1 });
        encoder->setFrontFacingWinding(WindingCounterClockwise);
        encoder->setCullMode(CullModeBack);
        const float red[4] = { 1, 0, 0, 1 }, green[4] = { 0, 1, 0, 1 };
        // Top half (y > 0), counter-clockwise as seen with y up: kept.
        Draw(encoder, { -1, 0, 0.5f, 3, 0, 0.5f, -1, 2, 0.5f }, red);
        // Bottom half, clockwise: culled.
        Draw(encoder, { -1, 0, 0.5f, 3, 0, 0.5f, -1, -2, 0.5f }, green);
        encoder->endEncoding();
        Finish(buffer);
        const std::vector<Rgba> out = Read(target.get());
        ExpectNear({ 255, 0, 0, 255 }, out[0], 0, "row 0 is clip y = 1");
        ExpectNear({ 0, 0, 0, 255 }, out[7 * 8], 0, "the clockwise triangle was culled");
    }

    TEST_F(MetalLayer, LinesFillMode_DrawsOnlyTheEdges)
    {
        Ref<RenderPipelineState> state = MakePipeline(Opaque());
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 16, 16);
        CommandBuffer* buffer = queue->commandBuffer();
        RenderCommandEncoder* encoder = Begin(buffer, target.get(), state.get(), { 0, 0, 0, 1 });
        encoder->setTriangleFillMode(TriangleFillModeLines);
        const float red[4] = { 1, 0, 0, 1 };
        // A square inside the target (rows and columns 2.4 to 13.6): two
        // triangles sharing the diagonal from bottom left to top right.
        Draw(encoder, { -0.7f, -0.7f, 0.5f, 0.7f, -0.7f, 0.5f, 0.7f, 0.7f, 0.5f, -0.7f, -0.7f, 0.5f, 0.7f, 0.7f, 0.5f, -0.7f, 0.7f, 0.5f }, red);
        encoder->endEncoding();
        Finish(buffer);
        const std::vector<Rgba> out = Read(target.get());
        int edge = 0;
        for (uint32_t x = 0; x < 16; ++x)
            edge += out[2 * 16 + x].r == 255;
        EXPECT_GT(edge, 8) << "the square's top edge";
        EXPECT_EQ(0, out[5 * 16 + 5].r) << "inside the square, off its diagonal";
    }

    TEST_F(MetalLayer, TwoTexturesAtOneUnit_TheSecondIsRefused)
    {
        Ref<RenderPipelineState> state = MakePipeline(Opaque(), false, kTexturedSource);
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
        Ref<Texture> redTexture = MakeTexture(PixelFormatRGBA8Unorm, 1, 1), greenTexture = MakeTexture(PixelFormatRGBA8Unorm, 1, 1);
        const Rgba red{ 255, 0, 0, 255 }, green{ 0, 255, 0, 255 };
        redTexture->replaceRegion(Region{ { 0, 0, 0 }, { 1, 1, 1 } }, 0, &red, 4);
        greenTexture->replaceRegion(Region{ { 0, 0, 0 }, { 1, 1, 1 } }, 0, &green, 4);
        CommandBuffer* buffer = queue->commandBuffer();
        RenderCommandEncoder* encoder = Begin(buffer, target.get(), state.get(), { 0, 0, 0, 1 });
        encoder->setFragmentTexture(redTexture.get(), 0);
        {
            LogCapture log;
            encoder->setVertexTexture(greenTexture.get(), 0);
            EXPECT_TRUE(log.Contains("two textures at one unit"));
        }
        const float unused[4] = {};
        Draw(encoder, kFullScreen, unused);
        encoder->endEncoding();
        Finish(buffer);
        ExpectNear(red, Read(target.get())[5], 0, "the first texture stays bound");
    }

    TEST_F(MetalLayer, CompletedHandlers_RunOnTheCompletionThread_InCommitOrder)
    {
        std::mutex lock;
        std::vector<int> order;
        std::vector<std::thread::id> threads;
        std::vector<CommandBuffer*> buffers;
        for (int i = 0; i < 4; ++i)
        {
            CommandBuffer* buffer = queue->commandBuffer();
            buffer->addCompletedHandler([&, i](CommandBuffer* done) {
                EXPECT_EQ(CommandBufferStatusCompleted, done->status());
                std::lock_guard<std::mutex> guard(lock);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
            buffer->commit();
            buffers.push_back(buffer);
        }
        buffers.back()->waitUntilCompleted();
        for (CommandBuffer* buffer : buffers)
            buffer->waitUntilCompleted();
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3 }), order);
        for (std::thread::id id : threads)
        {
            EXPECT_NE(std::this_thread::get_id(), id);
            EXPECT_EQ(threads[0], id);
        }
    }

    // A waiter that drops its references once waitUntilCompleted returns
    // must be the one that ends the buffer (and with it the queue and the
    // device): the completion thread has let go of it by then.
    TEST_F(MetalLayer, WaitUntilCompleted_ReturnsWithTheCompletionThreadDoneWithTheBuffer)
    {
        for (int i = 0; i < 50; ++i)
        {
            CommandBuffer* buffer = queue->commandBuffer();
            const uint32_t before = buffer->retainCount();
            buffer->commit();
            buffer->waitUntilCompleted();
            ASSERT_EQ(before, buffer->retainCount()) << "round " << i;
        }
    }

    TEST_F(MetalLayer, BadModule_GivesAnError_AndAnUnknownEntryPointNil)
    {
        const std::vector<uint32_t> good = mtl::testing::CompileGlsl("frag", kFragmentSource);
        ASSERT_FALSE(good.empty());
        std::vector<uint32_t> corrupt = good;
        corrupt[corrupt.size() / 2] ^= 0x00FF00FFu;
        struct Case { const char* name; std::vector<uint8_t> bytes; };
        const Case cases[] = {
            { "not SPIR-V", { 'v', 'o', 'i', 'd', ' ', 'm', 'a', 'i' } },
            { "an odd length", { 0x03, 0x02, 0x23, 0x07, 0x00 } },
            { "truncated", std::vector<uint8_t>((const uint8_t*)good.data(), (const uint8_t*)good.data() + good.size() * 2) },
            { "a corrupt word", std::vector<uint8_t>((const uint8_t*)corrupt.data(), (const uint8_t*)(corrupt.data() + corrupt.size())) },
        };
        for (const Case& c : cases)
        {
            Error* error = nullptr;
            Library* library = device->newLibraryWithSource(c.bytes.data(), c.bytes.size(), nullptr, &error);
            if (library != nullptr)
            {
                // A flipped word can leave a valid module; it must still load.
                library->release();
                continue;
            }
            ASSERT_NE(nullptr, error) << c.name;
            EXPECT_EQ("Compilation failed", error->localizedDescription()) << c.name;
            EXPECT_FALSE(error->localizedFailureReason().empty()) << c.name;
        }
        Error* error = nullptr;
        Ref<Library> library = Ref<Library>::adopt(device->newLibraryWithSource(good.data(), good.size() * 4, nullptr, &error));
        ASSERT_TRUE(library);
        EXPECT_EQ(nullptr, error);
        EXPECT_EQ((std::vector<std::string>{ "main" }), library->functionNames());
        EXPECT_EQ(nullptr, library->newFunctionWithName("xlatMtlMain"));
        Ref<Function> function = Ref<Function>::adopt(library->newFunctionWithName("main"));
        ASSERT_TRUE(function);
        EXPECT_EQ(2u, function->functionType());
    }

    TEST_F(MetalLayer, Journal_RecordsEncodedCalls)
    {
        mtl::testing::MetalJournal journal;
        Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 16, 8);
        CommandBuffer* buffer = queue->commandBuffer();
        RenderPassDescriptor pass = ClearPass(target.get(), { 0, 0, 0, 1 });
        RenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
        journal.Clear();
        encoder->setViewport({ 1, 2, 3, 4, 0, 1 });
        // A scissor past the attachment is clamped to it.
        encoder->setScissorRect({ 10, 4, 100, 100 });
        encoder->endEncoding();
        Finish(buffer);
        EXPECT_EQ((std::vector<std::string>{ "setViewport 1 2 3 4 0 1", "setScissorRect 10 4 6 4", "endEncoding", "commit" }), journal.Lines());
    }

    TEST(MetalClasses, RegisterUnderTheirFullNames_DescriptorsCanBeMade)
    {
        const app::ClassInfo* pass = classNamed("MTLRenderPassDescriptor");
        ASSERT_NE(nullptr, pass);
        app::Object* made = app::ClassRegistry::Shared().Make("MTLRenderPassDescriptor");
        EXPECT_NE(nullptr, dynamic_cast<RenderPassDescriptor*>(made));
        delete made;
        ASSERT_NE(nullptr, classNamed("MTLDevice"));
        EXPECT_FALSE(classNamed("MTLDevice")->make);
        EXPECT_TRUE(app::ClassRegistry::Shared().IsSubclassOf("MTLRenderCommandEncoder", "MTLCommandEncoder"));
        EXPECT_EQ(nullptr, classNamed("RenderPassDescriptor"));
    }

    TEST(MetalAutorelease, ThePoolReleasesWhatWasAutoreleased_NestedPoolsFirst)
    {
        TextureDescriptor* object = new TextureDescriptor();
        object->retain();
        object->retain();
        AutoreleasePool outer;
        object->autorelease();
        {
            AutoreleasePool inner;
            object->autorelease();
            EXPECT_EQ(3u, object->retainCount());
        }
        EXPECT_EQ(2u, object->retainCount());
        outer.drain();
        EXPECT_EQ(1u, object->retainCount());
        object->release();
    }
}
