// Blends two cubemaps, mip by mip: each face quad carries the cube direction
// of its corners; "_value" 0 gives _TexA, 1 gives _TexB.
Shader "Hidden/CubeBlend" {
    Properties {
        _TexA ("Cubemap A", Cube) = "grey" {}
        _TexB ("Cubemap B", Cube) = "grey" {}
        _value ("Value", Range(0, 1)) = 0.5
        _Level ("Mip level", Float) = 0
    }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec3 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
#ifdef GL_EXT_shader_texture_lod
#extension GL_EXT_shader_texture_lod : enable
#define SAMPLE_CUBE_LOD(s, d, l) textureCubeLodEXT(s, d, l)
#else
#define SAMPLE_CUBE_LOD(s, d, l) textureCube(s, d)
#endif
precision mediump float;
uniform samplerCube _TexA;
uniform samplerCube _TexB;
uniform float _value;
uniform float _Level;
varying highp vec3 xlv_TEXCOORD0;
void main() {
    vec4 a = SAMPLE_CUBE_LOD(_TexA, xlv_TEXCOORD0, _Level);
    vec4 b = SAMPLE_CUBE_LOD(_TexB, xlv_TEXCOORD0, _Level);
    gl_FragData[0] = mix(a, b, _value);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
    }
    Fallback Off
}
