// Clears the screen by drawing: pass i writes the vertex colour when bit 0
// of i is set, the depth when bit 1 is, stencil 0 when bit 2 is.
Shader "Hidden/InternalClear" {
    SubShader {
        Pass {
            ZTest Always Cull Off
            ColorMask 0
            ZWrite Off
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask RGBA
            ZWrite Off
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask 0
            ZWrite On
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask RGBA
            ZWrite On
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask 0
            ZWrite Off
            Stencil { Ref 0 Comp Always Pass Replace }
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask RGBA
            ZWrite Off
            Stencil { Ref 0 Comp Always Pass Replace }
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask 0
            ZWrite On
            Stencil { Ref 0 Comp Always Pass Replace }
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
            }
        }
        Pass {
            ZTest Always Cull Off
            ColorMask RGBA
            ZWrite On
            Stencil { Ref 0 Comp Always Pass Replace }
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragData[0] = xlv_COLOR;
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
