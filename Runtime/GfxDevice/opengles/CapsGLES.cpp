#include "Runtime/GfxDevice/opengles/CapsGLES.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/Word.h"

GraphicsCapsGLES* g_GraphicsCapsGLES = nullptr;

namespace
{
    // Extension tests: `Ext` gives false when the record is clamped to its
    // level, `Any` asks even then.
    class Extensions
    {
    public:
        Extensions(const ApiGLES& api, bool clamped) : m_Api(api), m_Clamped(clamped) {}
        bool Any(std::initializer_list<const char*> names) const
        {
            for (const char* name : names)
                if (m_Api.QueryExtension(name))
                    return true;
            return false;
        }
        bool Ext(std::initializer_list<const char*> names) const { return !m_Clamped && Any(names); }

    private:
        const ApiGLES& m_Api;
        bool m_Clamped;
    };

    int CoreLevelForVersion(int major, int minor)
    {
        if (major == 4)
            return kGfxLevelCore40 + minor;
        if (major == 3)
            return minor > 2 ? kGfxLevelCore33 : kGfxLevelCore32;
        return kGfxLevelCore45;
    }

    int ShaderLevel(int level)
    {
        if ((level >= kGfxLevelCore43 && level <= kGfxLevelCore45) || level == kGfxLevelES31 || level == kGfxLevelES31AEP)
            return 50;
        if (level == kGfxLevelCore41 || level == kGfxLevelCore42)
            return 41;
        if ((level >= kGfxLevelCore32 && level <= kGfxLevelCore40) || level == kGfxLevelES3)
            return 40;
        return 30;
    }

    const char* Text(const char* text) { return text != nullptr ? text : ""; }

    // Clears capabilities whose entry points the loader did not find, so no
    // caller reaches a null slot behind a set capability.
    void DropCapsWithoutEntryPoints(const ApiGLES& api, GraphicsCaps& caps)
    {
        GraphicsCapsGLES& gles = caps.gles;
        auto need = [](bool& flag, std::initializer_list<const void*> slots) {
            for (const void* slot : slots)
                if (slot == nullptr)
                    flag = false;
        };
        need(caps.hasInstancing, { (const void*)api.glDrawArraysInstanced, (const void*)api.glDrawElementsInstanced });
        need(gles.hasDrawBaseVertex, { (const void*)api.glDrawElementsBaseVertex });
        need(gles.hasMapBufferRange, { (const void*)api.glMapBufferRange, (const void*)api.glUnmapBuffer, (const void*)api.glFlushMappedBufferRange });
        need(gles.dynamicVBOUsesMapBufferRange, { (const void*)api.glMapBufferRange, (const void*)api.glUnmapBuffer, (const void*)api.glFlushMappedBufferRange });
        need(gles.hasDrawBuffers, { (const void*)api.glDrawBuffers });
        need(gles.hasBlitFramebuffer, { (const void*)api.glBlitFramebuffer });
        need(gles.hasInvalidateFramebuffer, { (const void*)api.glInvalidateFramebuffer });
        need(gles.hasTextureStorage, { (const void*)api.glTexStorage2D });
        need(caps.has3DTextures, { (const void*)api.glTexImage3D, (const void*)api.glTexSubImage3D });
        need(gles.hasSamplerObjects, { (const void*)api.glGenSamplers, (const void*)api.glBindSampler, (const void*)api.glDeleteSamplers });
        need(caps.hasComputeShaders, { (const void*)api.glDispatchCompute, (const void*)api.glMemoryBarrier });
        need(caps.hasTimerQuery, { (const void*)api.glGenQueries, (const void*)api.glQueryCounter });
        need(gles.hasPolygonMode, { (const void*)api.glPolygonMode });
        need(gles.hasClearDepthf, { (const void*)api.glClearDepthf });
        need(gles.hasCopyBuffer, { (const void*)api.glCopyBufferSubData });
        need(gles.hasClearBufferObject, { (const void*)api.glClearBufferData, (const void*)api.glClearBufferSubData });
        need(gles.hasUniformBuffer, { (const void*)api.glBindBufferBase, (const void*)api.glUniformBlockBinding });
        need(gles.hasTessellationShader, { (const void*)api.glPatchParameteri });
        need(gles.useDefaultVertexArray, { (const void*)api.glGenVertexArrays, (const void*)api.glBindVertexArray });
        need(gles.hasDrawIndirect, { (const void*)api.glDrawArraysIndirect });
        need(caps.hasMultiSample, { (const void*)api.glRenderbufferStorageMultisample });
        need(caps.hasMultiSampleAutoResolve, { (const void*)api.glFramebufferTexture2DMultisample });
        need(gles.hasTextureMultisample, { (const void*)api.glTexStorage2DMultisample });
        if (api.glObjectLabel == nullptr && api.glLabelObjectEXT == nullptr)
            gles.hasDebugLabel = false;
        if (api.glBeginTransformFeedback == nullptr || api.glEndTransformFeedback == nullptr || api.glBindBufferBase == nullptr)
            gles.maxTransformFeedbackBuffers = 0;
        if (api.glTexPageCommitment == nullptr)
            caps.hasSparseTextures = 0;
        if (!caps.hasBlendAdvancedCoherent && api.glBlendBarrier == nullptr)
            caps.hasBlendAdvanced = false;
        if (caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
            return;
        gles.maxSamples = 1;
    }
}

namespace gles
{
    void InitCaps(ApiGLES* api, GraphicsCaps* capsPointer, GfxDeviceLevelGL& levelInOut)
    {
        GraphicsCaps& caps = *capsPointer;
        GraphicsCapsGLES& gles = caps.gles;
        g_GraphicsCapsGLES = &gles;

        // 1. Level and version.
        int level = levelInOut;
        gles.majorVersion = gles.minorVersion = 0;
        if (IsGfxLevelES2(level))
        {
            gles.majorVersion = 2;
            gles.minorVersion = 0;
        }
        else
        {
            gles.majorVersion = api->QueryCap(GL_MAJOR_VERSION);
            gles.minorVersion = api->QueryCap(GL_MINOR_VERSION);
            if (IsGfxLevelCore(level))
                level = std::min(level, CoreLevelForVersion(gles.majorVersion, gles.minorVersion));
        }
        levelInOut = (GfxDeviceLevelGL)level;
        gles.featureLevel = level;

        const bool es2 = IsGfxLevelES2(level);
        const bool es3 = IsGfxLevelES3(level);
        const bool es31 = level == kGfxLevelES31 || level == kGfxLevelES31AEP;
        const bool aep = level == kGfxLevelES31AEP;
        const bool core = IsGfxLevelCore(level);
        const bool es = IsGfxLevelES(level);
        auto coreFrom = [&](int from) { return core && level >= from; };

        // 2. Identity.
        caps.shaderLevel = ShaderLevel(level);
        caps.defaultStreamChannelMask = 134;
        caps.vendorID = caps.deviceID = 0;
        caps.vendorName = Text(api->GetDriverString(gl::kDriverQueryVendor));
        caps.deviceName = Text(api->GetDriverString(gl::kDriverQueryRenderer));
        caps.apiVersionString = Text(api->GetDriverString(gl::kDriverQueryVersion));
        gles.clampedToFeatureLevel = HasARGV("force-clamped");
        caps.driverName = "n/a";
        gles.reportedESVersion = 0;
        std::vector<std::string> parts;
        Split(caps.apiVersionString, ' ', parts, 4);
        if (parts.size() >= 3 && parts[0] == "OpenGL" && parts[1] == "ES")
        {
            gles.reportedESVersion = std::atoi(parts[2].c_str());
            if (parts.size() >= 4)
                caps.driverName = parts[3];
        }
        caps.versionString = !parts.empty() && parts[0] == "OpenGL" ? caps.apiVersionString : "OpenGL " + caps.apiVersionString;
        caps.usesBottomUpTexCoords = true;
        gles.defaultRenderTextureFormat = !core && api->QueryCap(GL_RED_BITS) == 5 && api->QueryCap(GL_GREEN_BITS) == 6 && api->QueryCap(GL_BLUE_BITS) == 5 ? 4 : 0;

        // 3. GPU family; this platform's GPUs are tile-based with hidden-surface removal.
        const std::string& name = caps.deviceName;
        gles.isPowerVR = name.find("PowerVR") != std::string::npos;
        gles.isMali = name.find("Mali") != std::string::npos;
        gles.isAdreno = name.find("Adreno") != std::string::npos;
        gles.isTegra = name.find("Tegra") != std::string::npos;
        gles.isIntel = name.find("Intel") != std::string::npos;
        gles.isAMD = name.find("AMD") != std::string::npos || name.find("ATI") != std::string::npos;
        gles.isPowerVR = true;
        caps.hasNonFullscreenClear = false;
        caps.usesTiledGPU = true;
        caps.hasHiddenSurfaceRemoval = true;
        gles.discardBeforeClear = gles.isAdreno;
        gles.clearLoadActionsOnPrepare = gles.isPowerVR || gles.isMali;
        gles.hasMipLevelRendering = true;
        caps.videoMemoryMB = EstimateVideoMemoryMB(GetGraphicsCapsPhysicalMemoryMB());

        // 4. Console report.
        printf_console("Renderer: %s\n", caps.deviceName.c_str());
        printf_console("Vendor:   %s\n", caps.vendorName.c_str());
        printf_console("Version:  %s\n", caps.apiVersionString.c_str());
        printf_console("GLES:     %d\n", gles.reportedESVersion);
        const std::string extensions = api->GetExtensionString();
        if (extensions.empty())
            printf_console("glGetString(GL_EXTENSIONS) - failure\n");
        else
            DebugTextLineByLine(extensions.c_str());

        const Extensions x(*api, gles.clampedToFeatureLevel);
        auto ext = [&](std::initializer_list<const char*> names) { return x.Ext(names); };
        auto any = [&](std::initializer_list<const char*> names) { return x.Any(names); };

        // Sub-record facts the general fields need first.
        gles.hasPackedDepthStencil = es3 || core || (es2 && any({ "GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil" }));
        gles.bgraTextureMode = (es3 || coreFrom(kGfxLevelCore33)) ? 2
                               : level == kGfxLevelCore32                                         ? 1
                               : ext({ "GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle" })      ? 2
                               : ext({ "GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888", "GL_IMG_texture_format_BGRA8888" }) ? 1
                                                                                                   : 0;
        // 9. Draw buffers.
        gles.hasDrawBuffers = (level >= kGfxLevelES3 && level <= kGfxLevelCore45 && level != 5)
                              || (es2 && (any({ "WEBGL_draw_buffers" }) || (any({ "GL_NV_draw_buffers" }) && any({ "GL_NV_fbo_color_attachments" }))));

        // 5. General fields.
        caps.hasComputeShaders = coreFrom(kGfxLevelCore43) || es31
                                 || (ext({ "GL_ARB_compute_shader" }) && ext({ "GL_ARB_shader_image_load_store" }) && ext({ "GL_ARB_shader_storage_buffer_object" }));
        caps.hasInstancing = core || es3 || ext({ "GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced" });
        caps.hasMultiSampleAutoResolve = ext({ "GL_EXT_multisampled_render_to_texture", "GL_IMG_multisampled_render_to_texture" });
        if (es3 || core)
            caps.hasMultiSample = true;
        else if (gles.clampedToFeatureLevel || caps.hasMultiSampleAutoResolve)
            caps.hasMultiSample = caps.hasMultiSampleAutoResolve;
        else
            caps.hasMultiSample = ext({ "GL_ARB_framebuffer_object", "GL_APPLE_framebuffer_multisample" })
                                  || (ext({ "GL_NV_framebuffer_multisample" }) && ext({ "GL_NV_framebuffer_blit" }));
        caps.hasMipLevelBias = core;
        caps.hasMipMaxLevel = es2 ? any({ "GL_APPLE_texture_max_level" }) : true;
        caps.npotTextures = (core || es3 || ext({ "GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two" })) ? kNPOTFull : kNPOTRestricted;
        caps.npotRenderTextures = caps.npotTextures;
        caps.hasSparseTextures = ext({ "GL_ARB_sparse_texture", "GL_EXT_sparse_texture" }) ? 1 : 0;
        caps.has3DTextures = es2 ? any({ "GL_OES_texture_3D" }) : true;
        caps.maxTexUnits = std::min(api->QueryCap(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), (int)gl::kMaxTextureUnits);
        caps.maxTexImageUnits = caps.maxTexUnits;
        caps.maxTextureSize = api->QueryCap(GL_MAX_TEXTURE_SIZE);
        caps.maxCubeMapSize = api->QueryCap(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
        caps.maxAnisoLevel = ext({ "GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic" }) ? api->QueryCap(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
        caps.hasAnisoFilter = caps.maxAnisoLevel > 1;
        caps.hasRenderToTexture = caps.hasMipmappedRenderTextures = caps.hasRenderToCubemap = caps.hasStencil = caps.hasRenderTargetStencil = true;
        caps.hasRenderTo3D = caps.has3DTextures && caps.hasComputeShaders;
        if (es3 || core)
            caps.canAttachDepthTextureAsStencil = true;
        else if (es2)
            caps.canAttachDepthTextureAsStencil = gles.isAdreno ? any({ "GL_OES_depth_texture_cube_map" }) : true;
        else
            caps.canAttachDepthTextureAsStencil = false;
        caps.hasNativeDepthTexture = es2 ? any({ "GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture", "GL_WEBGL_depth_texture", "GL_ARB_depth_texture" }) : true;
        caps.hasReadableDepthStencil = caps.hasNativeDepthTexture && caps.canAttachDepthTextureAsStencil && gles.hasPackedDepthStencil;
        caps.hasHDRDeferredShading = !es2;
        caps.maxRenderTargets = gles.hasDrawBuffers ? std::clamp(api->QueryCap(GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
        caps.maxRenderTextureSize = api->QueryCap(GL_MAX_RENDERBUFFER_SIZE);
        caps.disableSoftShadows = es2;
        caps.usesRGBMLightmaps = core;
        caps.hasSRGBReadWrite = false;
        caps.hasShadows = caps.hasNativeShadowMap = es2 ? any({ "GL_EXT_shadow_samplers" }) : true;
        caps.hasHalfFloatVertexFormat = core || es3 || ext({ "GL_OES_vertex_half_float" });
        caps.usesRGBA8PointShadowMaps = es;
        caps.hasSameSideColorBlendFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
        caps.hasBlendMinMax = es2 ? any({ "GL_EXT_blend_minmax" }) : true;
        caps.hasBlendAdvanced = gles.clampedToFeatureLevel && !aep ? false : any({ "GL_KHR_blend_equation_advanced", "GL_NV_blend_equation_advanced" });
        caps.hasBlendAdvancedCoherent = ext({ "GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent" });
        caps.hasTimerQuery = coreFrom(kGfxLevelCore33) || ext({ "GL_ARB_timer_query", "GL_NV_timer_query", "GL_EXT_disjoint_timer_query", "GL_INTEL_timer_query" });
        caps.hasS3TCCompression = ext({ "GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc", "WEBKIT_WEBGL_compressed_texture_s3tc" });
        for (bool& format : caps.supportsRandomWriteFormat)
            format = false;
        if (caps.hasComputeShaders)
        {
            for (int format : { 0, 2, 11, 14, 17, 19 })
                caps.supportsRandomWriteFormat[format] = true;
            if (core)
                for (int format : { 8, 12, 13, 15, 16, 18 })
                    caps.supportsRandomWriteFormat[format] = true;
        }

        // 6. Texture formats.
        const bool rg = core || es3 || ext({ "GL_EXT_texture_rg", "GL_ARB_texture_rg" });
        const bool halfFloat = core || es3 || ext({ "GL_OES_texture_half_float", "GL_ARB_texture_float" });
        const bool fullFloat = core || es3 || ext({ "GL_OES_texture_float", "GL_ARB_texture_float" });
        const bool es3Compressed = gles.isAMD ? false : (coreFrom(kGfxLevelCore43) || es3 || ext({ "GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3" }));
        bool* tf = caps.supportsTextureFormat;
        tf[2] = tf[5] = tf[6] = false;
        tf[7] = true;
        tf[8] = core;
        tf[9] = gles.bgraTextureMode == 2 && (es ? any({ "GL_EXT_texture_norm16" }) : true);
        tf[14] = gles.bgraTextureMode != 0;
        tf[10] = ext({ "GL_EXT_texture_compression_dxt1", "GL_ANGLE_texture_compression_dxt1" });
        tf[11] = ext({ "GL_CHROMIUM_texture_compression_dxt3", "GL_ANGLE_texture_compression_dxt3" });
        tf[12] = ext({ "GL_CHROMIUM_texture_compression_dxt5", "GL_ANGLE_texture_compression_dxt5" });
        tf[15] = tf[16] = rg && halfFloat;
        tf[17] = halfFloat;
        tf[18] = tf[19] = rg && fullFloat;
        tf[20] = fullFloat;
        const bool pvrtc = ext({ "GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc" });
        for (int i = 30; i <= 33; ++i)
            tf[i] = pvrtc;
        tf[34] = ext({ "GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1" }) || es3Compressed;
        tf[35] = tf[36] = ext({ "GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc", "WEBGL_compressed_texture_atc" });
        for (int i = 41; i <= 47; ++i)
            tf[i] = es3Compressed;
        const bool astc = (!gles.clampedToFeatureLevel || aep) && any({ "GL_KHR_texture_compression_astc_ldr", "WEBGL_compressed_texture_astc_ldr" });
        for (int i = 48; i <= 59; ++i)
            tf[i] = astc;

        // 8. Sub-record.
        gles.hasDebugLabel = any({ "GL_EXT_debug_label" });
        gles.hasNVDepthNonlinear = ext({ "GL_NV_depth_nonlinear" });
        gles.hasNVCoverageSample = ext({ "GL_NV_coverage_sample" });
        gles.maxShaderStorageBufferBindings = gles.maxAtomicCounterBufferBindings = gles.maxShaderStorageBlockSize = 0;
        if (caps.hasComputeShaders)
        {
            gles.maxShaderStorageBufferBindings = std::min(api->QueryCap(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), (int)gl::kMaxShaderStorageBufferBindings);
            // Queried as an int: a larger limit reads as the largest int, which
            // is also the most a buffer of the device holds.
            gles.maxShaderStorageBlockSize = api->QueryCap(GL_MAX_SHADER_STORAGE_BLOCK_SIZE);
            gles.maxAtomicCounterBufferBindings = std::min(api->QueryCap(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), (int)gl::kMaxAtomicCounterBufferBindings);
        }
        gles.hasDrawIndirect = coreFrom(kGfxLevelCore40) || es31 || ext({ "GL_ARB_draw_indirect" });
        gles.hasDrawBaseVertex = core || ext({ "GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex", "GL_ARB_draw_elements_base_vertex" });
        gles.hasDirectStateAccess = level == kGfxLevelCore45 || ext({ "GL_ARB_direct_state_access" });
        gles.bindFramebuffersBeforeBlit = gles.isAMD && gles.majorVersion * 10 + gles.minorVersion >= 45;
        gles.memoryBufferTarget = (core || es3 || ext({ "GL_ARB_copy_buffer" })) ? gl::kCopyWriteBuffer : gl::kArrayBuffer;
        if (caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
            gles.maxSamples = any({ "GL_IMG_multisampled_render_to_texture" }) ? api->QueryCap(GL_MAX_SAMPLES_IMG) : api->QueryCap(GL_MAX_SAMPLES);
        else
            gles.maxSamples = 1;
        gles.hasSRGBTextures = core || es3 || ext({ "GL_EXT_sRGB", "GL_EXT_texture_sRGB" });
        gles.hasSRGBDecode = ext({ "GL_EXT_texture_sRGB_decode" });
        gles.hasSRGBDXTFormats = (core && caps.hasS3TCCompression) || any({ "GL_NV_sRGB_formats" });
        gles.hasSRGBPVRTC = es ? any({ "GL_EXT_pvrtc_sRGB" }) : false;
        gles.hasTextureBaseLevel = !es2;
        if (coreFrom(kGfxLevelCore42) || es3)
            gles.hasTextureStorage = true;
        else if (gles.clampedToFeatureLevel)
            gles.hasTextureStorage = false;
        else if (x.Any({ "GL_ARB_texture_storage" }))
            gles.hasTextureStorage = true;
        else if (!x.Any({ "GL_EXT_texture_storage" }))
            gles.hasTextureStorage = false;
        else if (es2 && !x.Any({ "GL_APPLE_texture_max_level" }))
            gles.hasTextureStorage = gles.reportedESVersion > 2;
        else
            gles.hasTextureStorage = true;
        gles.hasTextureMultisample = core || es31 || ext({ "GL_ARB_texture_multisample" });
        gles.isESContext = !core;
        gles.hasHalfFloatLinearFilter = es2 ? any({ "GL_OES_texture_half_float_linear", "GL_ARB_texture_float" }) : true;
        gles.hasFloatLinearFilter = core || any({ "GL_OES_texture_float_linear", "GL_ARB_texture_float" });
        gles.hasSeamlessCubemap = core || HasARGV("force-desktop-glcontext");
        gles.hasSamplerObjects = coreFrom(kGfxLevelCore33) || es3 || ext({ "GL_ARB_sampler_objects" });
        gles.hasInvalidateFramebuffer = coreFrom(kGfxLevelCore43) || es3 || ext({ "GL_ARB_invalidate_subdata", "GL_EXT_discard_framebuffer" });
        gles.hasBlitFramebuffer = core || es3 || (ext({ "GL_NV_framebuffer_blit" }) && ext({ "GL_NV_read_buffer" })) || ext({ "GL_ARB_framebuffer_blit" });
        gles.hasReadDrawFramebuffers = gles.hasBlitFramebuffer || any({ "GL_APPLE_framebuffer_multisample" });
        gles.hasBlitScaledResolve = ext({ "GL_EXT_framebuffer_multisample_blit_scaled" });
        gles.needsDrawBufferNoneWithoutColor = core && (!x.Any({ "GL_ARB_ES2_compatibility" }) || gles.isIntel || gles.isAMD);
        gles.hasDepth24 = es2 ? any({ "GL_OES_depth24" }) : true;
        if (es)
            gles.hasImplementationColorReadFormat = true;
        else if (coreFrom(kGfxLevelCore41))
            gles.hasImplementationColorReadFormat = !gles.isIntel;
        else
            gles.hasImplementationColorReadFormat = ext({ "GL_ARB_ES2_compatibility" }) && !gles.isIntel;
        gles.hasSRGBWriteControl = core || ext({ "GL_EXT_sRGB_write_control", "GL_ARB_framebuffer_sRGB" });
        gles.hasClearDepthf = coreFrom(kGfxLevelCore41) || es || ext({ "GL_ARB_ES2_compatibility" });
        if (core || es3)
            gles.hasMapBufferRange = true;
        else if (gles.clampedToFeatureLevel)
            gles.hasMapBufferRange = false;
        else
            gles.hasMapBufferRange = x.Any({ "GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range" });
        gles.dynamicVBOUsesMapBufferRange = gles.hasMapBufferRange;
        gles.hasCopyBuffer = core || es3 || ext({ "GL_ARB_copy_buffer" });
        gles.useDefaultVertexArray = core || es31;
        gles.hasIndirectParameters = ext({ "GL_ARB_indirect_parameters" });
        gles.hasQueryBufferObject = coreFrom(kGfxLevelCore44) || ext({ "GL_ARB_query_buffer_object", "GL_AMD_query_buffer_object" });
        gles.hasClearBufferObject = coreFrom(kGfxLevelCore44) || ext({ "GL_ARB_clear_buffer_object" });
        gles.hasES2Compatibility = false;
        gles.hasES3Compatibility = core && any({ "GL_ARB_ES3_compatibility" });
        gles.hasES31Compatibility = core && any({ "GL_ARB_ES3_1_compatibility" });
        gles.hasHighpFloatInFragment = es2 ? (gles.isTegra || gles.isAdreno) : true;
        gles.hasShaderTextureLod = es2 ? any({ "GL_EXT_shader_texture_lod" }) : true;
        gles.useUnsynchronizedBufferMapping = core || es3;
        gles.shaderPlatformNames[0] = core ? "glcore " : es2 ? "gles " : "gles3 ";
        gles.shaderPlatformNameCount = 1;
        if (core)
            gles.hasGeometryShader = true;
        else if (gles.clampedToFeatureLevel && !aep)
            gles.hasGeometryShader = false;
        else
            gles.hasGeometryShader = any({ "GL_ARB_geometry_shader4", "GL_OES_geometry_shader", "GL_EXT_geometry_shader" });
        if (coreFrom(kGfxLevelCore40))
            gles.hasTessellationShader = true;
        else if (gles.clampedToFeatureLevel && !aep)
            gles.hasTessellationShader = false;
        else
            gles.hasTessellationShader = any({ "GL_ARB_tessellation_shader", "GL_OES_tessellation_shader", "GL_EXT_tessellation_shader" });
        if (es2)
            gles.maxTransformFeedbackBuffers = 0;
        else if (coreFrom(kGfxLevelCore40) || ((level == kGfxLevelCore32 || level == kGfxLevelCore33) && ext({ "GL_ARB_transform_feedback3" })))
            gles.maxTransformFeedbackBuffers = std::min(api->QueryCap(kGL_MAX_TRANSFORM_FEEDBACK_BUFFERS), (int)gl::kMaxTransformFeedbackBufferBindings);
        else if (core || es3)
            gles.maxTransformFeedbackBuffers = 1;
        else
            gles.maxTransformFeedbackBuffers = 0;
        gles.maxVertexUniformComponents = es2 ? 4 * api->QueryCap(GL_MAX_VERTEX_UNIFORM_VECTORS) : api->QueryCap(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
        gles.hasUniformBuffer = core || es3 || ext({ "GL_ARB_uniform_buffer_object" });
        gles.maxUniformBlockSize = gles.maxUniformBufferBindings = 0;
        if (gles.hasUniformBuffer)
        {
            gles.maxUniformBlockSize = api->QueryCap(GL_MAX_UNIFORM_BLOCK_SIZE);
            gles.maxUniformBufferBindings = std::min(api->QueryCap(GL_MAX_UNIFORM_BUFFER_BINDINGS), (int)gl::kMaxUniformBufferBindings);
        }
        gles.useUniformBuffersForSkinning = gles.hasUniformBuffer && !gles.isAdreno;
        gles.maxVertexAttributes = std::min(api->QueryCap(GL_MAX_VERTEX_ATTRIBS), (int)gl::kMaxVertexAttributes);
        gles.bindBuffersToOwnTarget = gles.isMali;
        gles.hasPolygonMode = core;
        gles.hasVertexTextures = api->QueryCap(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;

        DropCapsWithoutEntryPoints(*api, caps);
        caps.hasGPUSkinning = gles.maxTransformFeedbackBuffers > 0;
    }

    void InitRenderTextureFormatSupport(ApiGLES* api, GraphicsCaps* capsPointer)
    {
        GraphicsCaps& caps = *capsPointer;
        const GraphicsCapsGLES& gles = caps.gles;
        const int level = gles.featureLevel;
        const bool es2 = IsGfxLevelES2(level);
        const bool es3 = IsGfxLevelES3(level);
        const bool core = IsGfxLevelCore(level);
        const Extensions x(*api, gles.clampedToFeatureLevel);
        const bool clamped = gles.clampedToFeatureLevel;
        const bool rg = core || es3 || x.Ext({ "GL_EXT_texture_rg", "GL_ARB_texture_rg" });
        const bool floatBuffers = core || es3 || (!clamped && x.Any({ "GL_EXT_color_buffer_float", "GL_ARB_texture_float", "WEBGL_color_buffer_float" }));
        const bool halfBuffers = core || es3 || (!clamped && x.Any({ "GL_EXT_color_buffer_half_float", "GL_ARB_texture_float" }));
        const bool rgb10a2 = es2 ? x.Any({ "GL_EXT_texture_type_2_10_10_10_REV" }) : true;

        // A trial: a 16x16 single-level texture of the format as colour 0 of
        // a new framebuffer; complete or not. Framebuffer 0 and texture 0 end bound.
        auto trial = [&](int format) {
            const gl::FormatDesc& desc = api->translate.GetFormatDesc((RenderTextureFormat)format, kTexColorSpaceLinear);
            if (desc.internalFormat == 0 || api->glGenTextures == nullptr || api->glGenFramebuffers == nullptr)
                return false;
            GLuint texture = 0, framebuffer = 0;
            api->glGenTextures(1, &texture);
            api->BindTexture(texture, kTexDim2D);
            if ((desc.flags & gl::kTexFormatFlagStorage) != 0 && api->glTexStorage2D != nullptr)
                api->glTexStorage2D(GL_TEXTURE_2D, 1, desc.internalFormat, 16, 16);
            else
                api->glTexImage2D(GL_TEXTURE_2D, 0, (GLint)desc.internalFormat, 16, 16, 0, desc.externalFormat, desc.type, nullptr);
            api->glGenFramebuffers(1, &framebuffer);
            api->BindFramebuffer(gl::kDrawFramebuffer, framebuffer);
            api->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            const bool complete = api->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            api->BindFramebuffer(gl::kDrawFramebuffer, 0);
            api->BindTexture(0, kTexDim2D);
            api->glDeleteFramebuffers(1, &framebuffer);
            api->glDeleteTextures(1, &texture);
            return complete;
        };

        bool* rt = caps.supportsRenderTextureFormat;
        rt[0] = true;
        rt[1] = caps.hasNativeDepthTexture;
        rt[3] = caps.hasNativeShadowMap;
        rt[4] = trial(4);
        rt[5] = trial(5);
        rt[6] = trial(6);
        rt[14] = rg && floatBuffers && trial(14);
        rt[12] = rg && floatBuffers && trial(12);
        rt[11] = floatBuffers && trial(11);
        rt[15] = rg && halfBuffers && trial(15);
        rt[13] = rg && halfBuffers && trial(13);
        rt[2] = halfBuffers && trial(2);
        rt[8] = rgb10a2 && trial(8);
        for (int format : { 17, 18, 19 })
            rt[format] = !es2 && trial(format);
        rt[16] = rg;
        rt[10] = false;
    }
}
