// Sprites: texture x vertex colour x colour; with the alpha split the alpha
// comes from _AlphaTex. Transparent, blended, no depth write, no culling.
Shader "Sprites/Default" {
    Properties {
        _MainTex ("Sprite Texture", 2D) = "white" {}
        _Color ("Tint", Color) = (1, 1, 1, 1)
        _AlphaTex ("External Alpha", 2D) = "white" {}
        _AlphaSplitEnabled ("Alpha Split", Float) = 0
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" "PreviewType" = "Plane" "CanUseSpriteAtlas" = "True" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor * _Color;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _AlphaTex;
uniform float _AlphaSplitEnabled;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    lowp vec4 color = texture2D(_MainTex, xlv_TEXCOORD0);
    if (_AlphaSplitEnabled != 0.0)
        color.a = texture2D(_AlphaTex, xlv_TEXCOORD0).r;
    color = color * xlv_COLOR;
    color.rgb *= color.a;
    gl_FragData[0] = color;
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
