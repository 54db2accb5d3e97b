// The collect pass of screen-space shadows: a directional light's shadow map
// looked up at the scene point under each pixel (from "_CameraDepthTexture"
// through the camera's inverse projection), written as the light's
// attenuation (1 lit, "_LightShadowData".x in full shadow) into the
// screen-space shadow texture. The cascade is picked by the split spheres
// ("SHADOWS_SPLIT_SPHERES") or by the split distances; "SHADOWS_NATIVE"
// compares in the sampler. The second sub-shader filters 5 x 5 texels, for
// soft shadows.
Shader "Hidden/Internal-PrePassCollectShadows" {
    Properties {
        _ShadowMapTexture ("", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles3 " { "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SPLIT_SPHERES
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SPLIT_SPHERES
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SPLIT_SPHERES
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SPLIT_SPHERES
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    float shadow = ShadowSample(coord);
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles3 " { "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "" }
            }
        }
    }
    SubShader {
        Tags { "ShadowmapFilter" = "PCF_5x5" }
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles3 " { "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SPLIT_SPHERES
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SPLIT_SPHERES
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_SPLIT_SPHERES
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
#define SHADOWS_NATIVE
#define SHADOWS_SPLIT_SPHERES
#define SHADOWS_SINGLE_CASCADE
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 zuvev_CameraInvProjection;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
uniform vec4 _ShadowOffsets0;
#if defined(SHADOWS_NATIVE)
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#if !defined(SHADOWS_SINGLE_CASCADE)
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
#if defined(SHADOWS_SPLIT_SPHERES)
uniform vec4 zuvev_ShadowSplitSpheres0;
uniform vec4 zuvev_ShadowSplitSpheres1;
uniform vec4 zuvev_ShadowSplitSpheres2;
uniform vec4 zuvev_ShadowSplitSpheres3;
uniform vec4 zuvev_ShadowSplitSqRadii;
#else
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
#endif
#endif
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 color;
// 1 where the shadow map's depth is not nearer the light than the point.
float ShadowSample(vec3 coord) {
#if defined(SHADOWS_NATIVE)
    return texture(_ShadowMapTexture, coord);
#else
    return coord.z <= texture(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main() {
    float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    vec4 view = zuvev_CameraInvProjection * vec4(xlv_TEXCOORD0 * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec4 world = _CameraToWorld * vec4(view.xy, -view.z, 1.0);
#if defined(SHADOWS_SINGLE_CASCADE)
    vec3 coord = (_World2Shadow * world).xyz;
#else
#if defined(SHADOWS_SPLIT_SPHERES)
    // The first cascade whose sphere holds the point.
    vec3 d0 = world.xyz - zuvev_ShadowSplitSpheres0.xyz;
    vec3 d1 = world.xyz - zuvev_ShadowSplitSpheres1.xyz;
    vec3 d2 = world.xyz - zuvev_ShadowSplitSpheres2.xyz;
    vec3 d3 = world.xyz - zuvev_ShadowSplitSpheres3.xyz;
    vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), zuvev_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    // The cascade whose split distances hold the view depth.
    vec4 z = vec4(-view.z);
    vec4 weights = vec4(greaterThanEqual(z, _LightSplitsNear)) * vec4(lessThan(z, _LightSplitsFar));
#endif
    // Past the last cascade every weight is 0: the point is lit.
    vec3 coord = (_World2Shadow * world).xyz * weights.x + (_World2Shadow1 * world).xyz * weights.y +
                 (_World2Shadow2 * world).xyz * weights.z + (_World2Shadow3 * world).xyz * weights.w;
#endif
    // 5 x 5 taps a texel apart (_ShadowOffsets0 holds half a texel).
    vec2 texel = abs(_ShadowOffsets0.xy) * 2.0;
    float shadow = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            shadow += ShadowSample(coord + vec3(vec2(float(x), float(y)) * texel, 0.0));
    shadow *= 1.0 / 25.0;
    color = vec4(mix(_LightShadowData.x, 1.0, shadow));
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles3 " { "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_NATIVE" "SHADOWS_SPLIT_SPHERES" "SHADOWS_SINGLE_CASCADE" } "" }
            }
        }
    }
    Fallback Off
}
