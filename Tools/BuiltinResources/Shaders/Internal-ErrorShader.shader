// The error shader: anything drawn with a shader that cannot be used is
// opaque magenta.
Shader "Hidden/InternalErrorShader" {
    SubShader {
        Pass {
            Program "vp" {
                SubProgram "gles gles3 " {
"#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision mediump float;
void main() {
    gl_FragData[0] = vec4(1.0, 0.0, 1.0, 1.0);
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
