// Copies one (possibly fractional) mip level of a cubemap into the face quad's
// target, sampling along the cube direction of each corner.
Shader "Hidden/CubeCopy" {
    Properties {
        _MainTex ("Cubemap", Cube) = "grey" {}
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
uniform samplerCube _MainTex;
uniform float _Level;
varying highp vec3 xlv_TEXCOORD0;
void main() {
    gl_FragData[0] = SAMPLE_CUBE_LOD(_MainTex, xlv_TEXCOORD0, _Level);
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
