#pragma once
// Where the shader build and the layer put a program's resources: one
// push-descriptor set (set 0) per draw. The driver holds at most 32
// descriptors in a push set, so textures are combined image-samplers at
// their unit, shared by both stages, as in GLSL.

namespace mtl
{
    enum
    {
        kArgumentSet = 0,
        // Buffer index 0 of each stage (its constant buffer) is a uniform block.
        kVertexConstantsBinding = 0,
        kFragmentConstantsBinding = 1,
        // Texture and sampler unit u of either stage.
        kFirstTextureBinding = 2,
        kTextureUnitCount = 16,
        kArgumentBindingCount = kFirstTextureBinding + kTextureUnitCount,
        // Buffer indices 1 to 5 of the vertex stage are vertex streams
        // (Vulkan vertex bindings of the same number).
        kFirstStreamBufferIndex = 1,
        kMaxBufferIndex = 5,
        kMaxPushDescriptors = 32,
    };
    static_assert(kArgumentBindingCount <= kMaxPushDescriptors, "the push set holds at most 32 descriptors");
}
