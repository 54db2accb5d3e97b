// The scenery's sky: _BottomColor at v = 0 blending into _TopColor at v = 1.
Shader "Game/Gradient" {
    Properties {
        _TopColor ("Top", Color) = (1, 1, 1, 1)
        _BottomColor ("Bottom", Color) = (0, 0, 0, 1)
    }
    SubShader {
        Tags { "Queue" = "Background" "RenderType" = "Opaque" }
        Pass {
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp float xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.y;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _TopColor;
uniform lowp vec4 _BottomColor;
varying highp float xlv_TEXCOORD0;
void main() {
    gl_FragData[0] = mix(_BottomColor, _TopColor, xlv_TEXCOORD0);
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
}
