// Members of ApiGLES that wrap GL objects (buffers, shaders, programs,
// textures, samplers, framebuffers, renderbuffers), declared inside the class
// by ApiGLES.h. No include guard on purpose: included once, there.
