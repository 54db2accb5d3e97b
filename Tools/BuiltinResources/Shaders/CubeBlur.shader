// Blurs one mip level of a cubemap into the face quad's target: a Gaussian of
// 7 x 7 taps across the face around each direction, the taps "_Texel" (one
// texel of the target) x "_Scale" apart, sigma "_Radius" / 2 taps.
Shader "Hidden/CubeBlur" {
    Properties {
        _MainTex ("Cubemap", Cube) = "grey" {}
        _Texel ("Texel size", Float) = 1
        _Level ("Mip level", Float) = 0
        _Scale ("Scale", Float) = 1
        _Radius ("Radius", Float) = 3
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
uniform float _Texel;
uniform float _Level;
uniform float _Scale;
uniform float _Radius;
varying highp vec3 xlv_TEXCOORD0;
void main() {
    highp vec3 direction = normalize(xlv_TEXCOORD0);
    highp vec3 up = abs(direction.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    highp vec3 tangent = normalize(cross(up, direction));
    highp vec3 bitangent = cross(direction, tangent);
    // A face spans 2 units of direction: one texel of the target is 2 x _Texel.
    highp float stepSize = 2.0 * _Texel * _Scale;
    float sigma = max(_Radius * 0.5, 0.5);
    float falloff = -0.5 / (sigma * sigma);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            float fx = float(x);
            float fy = float(y);
            float weight = exp((fx * fx + fy * fy) * falloff);
            highp vec3 tap = direction + (tangent * fx + bitangent * fy) * stepSize;
            sum += SAMPLE_CUBE_LOD(_MainTex, tap, _Level) * weight;
            weights += weight;
        }
    }
    gl_FragData[0] = sum / weights;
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
