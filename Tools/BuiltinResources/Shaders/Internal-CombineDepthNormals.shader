// Combines the deferred loops' depth and world-space normals into the camera's
// depth-normals texture: the view-space normal in stereographic projection in
// xy, the linear 0-1 depth in two 8-bit halves in zw. Background pixels (depth
// 1) keep the cleared (0.5, 0.5, 1, 1). The two textures are the loops' global
// ones: the shader declares no properties that would hide them.
Shader "Hidden/Internal-CombineDepthNormals" {
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform vec4 _ZBufferParams;
uniform mat4 _WorldToCamera;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    float raw = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).x;
    if (raw >= 1.0) {
        gl_FragData[0] = vec4(0.5, 0.5, 1.0, 1.0);
        return;
    }
    float depth = 1.0 / (_ZBufferParams.x * raw + _ZBufferParams.y);
    vec3 world = texture2D(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0;
    vec3 n = normalize(mat3(_WorldToCamera) * world);
    n.z = -n.z;
    vec2 enc = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    vec2 d = vec2(1.0, 255.0) * depth;
    d = fract(d);
    d.x -= d.y / 255.0;
    gl_FragData[0] = vec4(enc, d);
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
