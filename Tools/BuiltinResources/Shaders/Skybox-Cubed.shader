// The cubemap sky: drawn once over the sky sphere, whose texture coordinate
// is the view direction, sampling "_Tex" along it. The sphere sits on the
// far plane, seen from inside: no depth writes, no culling.
Shader "Skybox/Cubemap" {
    Properties {
        _Tex ("Cubemap", Cube) = "grey" {}
    }
    SubShader {
        Tags { "Queue" = "Background" "RenderType" = "Background" }
        Pass {
            ZWrite Off Cull Off
            Lighting Off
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
precision mediump float;
uniform samplerCube _Tex;
varying highp vec3 xlv_TEXCOORD0;
void main() {
    gl_FragData[0] = textureCube(_Tex, xlv_TEXCOORD0);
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
