// The light pass of the light pre-pass loop: one light into the light
// buffer from the depth and the world normals of the base pass. Pass 0 keeps
// the buffer as exp2(-light), multiplied in (the buffer starts white); pass 1
// adds plain light for high dynamic range (the buffer starts black). The
// loop sets the stencil, culling and depth states and draws the light's
// volume or its screen rectangle. A shadowed directional light
// ("SHADOWS_SCREEN") is attenuated by the screen-space shadow mask
// ("_ShadowMapTexture") the collect pass made.
Shader "Hidden/Internal-PrePassLighting" {
    SubShader {
        Pass {
            ZWrite Off
            Blend DstColor Zero
            Program "vp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec3 lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    float atten = 1.0;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // The screen-space shadow mask the collect pass made.
    float atten = texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // The screen-space shadow mask the collect pass made.
    float atten = texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec4 lightCoord = _LightMatrix0 * vec4(world, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec3 lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // Times the screen-space shadow mask the collect pass made.
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a * texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // Times the screen-space shadow mask the collect pass made.
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a * texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    // The buffer holds exp2(-light): lights multiply into it (Blend DstColor Zero).
    gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
            }
        }
        Pass {
            ZWrite Off
            Blend One One
            Program "vp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec3 lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    float atten = 1.0;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // The screen-space shadow mask the collect pass made.
    float atten = texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // The screen-space shadow mask the collect pass made.
    float atten = texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec4 lightCoord = _LightMatrix0 * vec4(world, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec3 lightCoord = (_LightMatrix0 * vec4(world, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_LightPos.xyz - world);
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // Times the screen-space shadow mask the collect pass made.
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a * texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
// The scene point under the pixel: the depth texture's depth taken back
// through the camera's projection, then into the world.
vec3 WorldPosition(vec2 uv) {
    float depth = texture2D(_CameraDepthTexture, uv).r;
    vec4 view = zuvev_CameraInvProjection * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    return (_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
}
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    vec3 world = WorldPosition(uv);
    vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    // Times the screen-space shadow mask the collect pass made.
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).a * texture2D(_ShadowMapTexture, uv).r;
    vec3 toLight = -_LightDir.xyz;
    vec3 light = _LightColor.rgb * (max(0.0, dot(normal, toLight)) * atten);
    gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
            }
        }
    }
    Fallback Off
}
