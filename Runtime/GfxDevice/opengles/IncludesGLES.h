#pragma once
// The GL types and enums of the OpenGL ES layer: the system's ES 3.2 and
// extension declarations without function prototypes (every call goes
// through ApiGLES's slots), plus the few desktop-core entry-point types and
// enums that the same code uses on desktop levels.

#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// Desktop-core entry points (and the variants with their own slot).
typedef void (GL_APIENTRYP PFNGLDRAWBUFFERPROC)(GLenum buf);
typedef void (GL_APIENTRYP PFNGLCLEARDEPTHPROC)(double depth);
typedef void (GL_APIENTRYP PFNGLPOLYGONMODEPROC)(GLenum face, GLenum mode);
typedef void (GL_APIENTRYP PFNGLCLEARBUFFERDATAPROC)(GLenum target, GLenum internalformat, GLenum format, GLenum type, const void* data);
typedef void (GL_APIENTRYP PFNGLCLEARBUFFERSUBDATAPROC)(GLenum target, GLenum internalformat, GLintptr offset, GLsizeiptr size, GLenum format, GLenum type, const void* data);
typedef void (GL_APIENTRYP PFNGLPATCHPARAMETERFVPROC)(GLenum pname, const GLfloat* values);
typedef void (GL_APIENTRYP PFNGLGETQUERYOBJECTUI64VPROC)(GLuint id, GLenum pname, GLuint64* params);
typedef void (GL_APIENTRYP PFNGLQUERYCOUNTERPROC)(GLuint id, GLenum target);
typedef void (GL_APIENTRYP PFNGLBUFFERSTORAGEPROC)(GLenum target, GLsizeiptr size, const void* data, GLbitfield flags);
typedef void (GL_APIENTRYP PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEPROC)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples);
typedef void* (GL_APIENTRYP PFNGLMAPBUFFERPROC)(GLenum target, GLenum access);
typedef void (GL_APIENTRYP PFNGLTEXPAGECOMMITMENTPROC)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLboolean commit);
typedef void (GL_APIENTRYP PFNGLVERTEXATTRIBLPOINTERPROC)(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer);

// Desktop-core enums the layer names.
enum : GLenum
{
    kGL_LINE = 0x1B01,
    kGL_FILL = 0x1B02,
    kGL_COLOR_LOGIC_OP = 0x0BF2,
    kGL_LINE_SMOOTH = 0x0B20,
    kGL_POLYGON_SMOOTH = 0x0B41,
    kGL_POLYGON_OFFSET_LINE = 0x2A02,
    kGL_POLYGON_OFFSET_POINT = 0x2A01,
    kGL_MULTISAMPLE = 0x809D,
    kGL_SAMPLE_ALPHA_TO_ONE = 0x809F,
    kGL_DEPTH_CLAMP = 0x864F,
    kGL_FRAMEBUFFER_SRGB = 0x8DB9,
    kGL_PRIMITIVE_RESTART = 0x8F9D,
    kGL_TEXTURE_CUBE_MAP_SEAMLESS = 0x884F,
    kGL_PROGRAM_POINT_SIZE = 0x8642,
    kGL_PARAMETER_BUFFER = 0x80EE,
    kGL_QUERY_BUFFER = 0x9192,
    kGL_R16 = 0x822A,
    kGL_ALPHA8 = 0x803C,
    kGL_ALPHA16 = 0x803E,
    kGL_MAX_TRANSFORM_FEEDBACK_BUFFERS = 0x8E70,
};
