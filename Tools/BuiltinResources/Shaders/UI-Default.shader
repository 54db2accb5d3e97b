// The canvas's default: texture plus _TextureSampleAdd (alpha-only textures
// read as white of their alpha) times the vertex colour, cut to _ClipRect on
// canvas-space positions while _UseClipRect is set, with the stencil and
// colour mask of the UI's mask variants and their alpha clip. Blended, no
// depth write, no culling; the depth test is the canvas manager's
// zuvev_GUIZTestMode (always for overlays, less-equal in front of cameras).
Shader "UI/Default" {
    Properties {
        _MainTex ("Sprite Texture", 2D) = "white" {}
        _StencilTest ("Stencil Comparison", Float) = 8
        _StencilRef ("Stencil ID", Float) = 0
        _StencilPass ("Stencil Operation", Float) = 0
        _StencilWriteBits ("Stencil Write Mask", Float) = 255
        _StencilReadBits ("Stencil Read Mask", Float) = 255
        _ColourWriteMask ("Color Mask", Float) = 15
        _AlphaClipOn ("Use Alpha Clip", Float) = 0
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" "PreviewType" = "Plane" "CanUseSpriteAtlas" = "True" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            ZTest [zuvev_GUIZTestMode]
            Blend SrcAlpha OneMinusSrcAlpha
            ColorMask [_ColourWriteMask]
            Stencil { Ref [_StencilRef] Comp [_StencilTest] Pass [_StencilPass] ReadMask [_StencilReadBits] WriteMask [_StencilWriteBits] }
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_POSITION;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_POSITION = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _TextureSampleAdd;
uniform float _UseClipRect;
uniform highp vec4 _ClipRect;
uniform float _AlphaClipOn;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_POSITION;
void main() {
    lowp vec4 color = (texture2D(_MainTex, xlv_TEXCOORD0) + _TextureSampleAdd) * xlv_COLOR;
    if (_UseClipRect != 0.0) {
        highp vec2 inside = step(_ClipRect.xy, xlv_POSITION) * step(xlv_POSITION, _ClipRect.zw);
        color.a *= inside.x * inside.y;
    }
    if (_AlphaClipOn != 0.0 && color.a < 0.001)
        discard;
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
