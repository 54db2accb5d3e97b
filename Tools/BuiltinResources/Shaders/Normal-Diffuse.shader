// Lambert lighting of the texture times the colour, for every render path:
// the forward base pass (the main directional light, four vertex lights and
// the spherical-harmonics probe), one additive pass per pixel light (point,
// spot, directional, with or without a cookie), both in the scene's fog and
// with the light's shadow (the collected screen-space texture or the map
// itself for "SHADOWS_SCREEN", "SHADOWS_DEPTH" and "SHADOWS_CUBE" maps,
// compared in the sampler for "SHADOWS_NATIVE"; a directional or point
// light's with or without its cookie; "SHADOWS_SOFT" averages four
// comparisons around the point wherever the map itself is read), the light pre-pass base
// (world normal) and final (the light buffer plus the probe) passes, and the
// deferred G-buffer pass (albedo, world normal, the ambient as emission), and
// the shadow caster pass (depth, or the distance from a point light over its
// range packed into the channels of an RGBA8 cube map).
Shader "Legacy Shaders/Diffuse" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        LOD 200
        Pass {
            Name "FORWARD"
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles gles3 " { "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = vec3(0.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
varying lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
out lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_4LightPosX0;
uniform vec4 zuvev_4LightPosY0;
uniform vec4 zuvev_4LightPosZ0;
uniform vec4 zuvev_4LightAtten0;
uniform vec4 zuvev_LightColor0;
uniform vec4 zuvev_LightColor1;
uniform vec4 zuvev_LightColor2;
uniform vec4 zuvev_LightColor3;
// Four point lights at a vertex: n.l x 1 / (1 + d^2 x 25 / range^2).
vec3 Shade4PointLights(vec3 p, vec3 n) {
    vec4 toX = zuvev_4LightPosX0 - p.x;
    vec4 toY = zuvev_4LightPosY0 - p.y;
    vec4 toZ = zuvev_4LightPosZ0 - p.z;
    vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    vec4 ndotl = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
    vec4 diffuse = ndotl / (1.0 + lengthSq * zuvev_4LightAtten0);
    return zuvev_LightColor0.rgb * diffuse.x + zuvev_LightColor1.rgb * diffuse.y + zuvev_LightColor2.rgb * diffuse.z + zuvev_LightColor3.rgb * diffuse.w;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
    xlv_VERTEXLIGHT = Shade4PointLights(xlv_POSITION, normalize(xlv_NORMAL));
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
in lowp vec3 xlv_VERTEXLIGHT;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 light = _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * ShadowAttenuation()) + ShadeSH9(n) + xlv_VERTEXLIGHT;
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * light, zuvev_FogColor.rgb), albedo.a);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "VERTEXLIGHT_ON" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
            }
        }
        Pass {
            Name "FORWARD_DELTA"
            Tags { "LightMode" = "ForwardAdd" }
            ZWrite Off
            Blend One One
            Program "vp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_DEPTH
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_DEPTH
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four comparisons half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    vec4 nearest = vec4(texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets0.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets1.xy).r,
                        texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets2.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets3.xy).r);
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(p.z), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_DEPTH
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_DEPTH
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four comparisons half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    vec4 nearest = vec4(texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets0.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets1.xy).r,
                        texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets2.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets3.xy).r);
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(p.z), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_LINEAR
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_DEPTH
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_DEPTH
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four comparisons half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    vec4 nearest = vec4(texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets0.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets1.xy).r,
                        texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets2.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets3.xy).r);
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(p.z), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_EXP
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float nearest = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    return length(fromLight) * _LightPositionRange.w <= nearest ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" "SHADOWS_CUBE" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_CUBE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
// The cube holds the nearest caster's distance over the light's range,
// packed into its RGBA8 channels.
// Soft: four comparisons in directions a small angle around the point's
// (the corners of a tetrahedron), averaged.
float ShadowAttenuation() {
    vec3 fromLight = xlv_POSITION - _LightPositionRange.xyz;
    float distance = length(fromLight);
    float s = distance * 0.0078125;
    const vec4 unpack = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    vec4 nearest = vec4(dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, s, s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, -s, s)), unpack),
                        dot(textureCube(_ShadowMapTexture, fromLight + vec3(-s, s, -s)), unpack), dot(textureCube(_ShadowMapTexture, fromLight + vec3(s, -s, -s)), unpack));
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(distance * _LightPositionRange.w), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lightCoord = (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xyz;
    float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord, lightCoord))).a * textureCube(_LightTexture0, lightCoord).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREENPOS = gl_Position;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SCREEN
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREENPOS;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
// The collected screen-space shadow: the light's attenuation at the pixel.
float ShadowAttenuation() {
    return texture2D(_ShadowMapTexture, xlv_SCREENPOS.xy / xlv_SCREENPOS.w * 0.5 + 0.5).r;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = 1.0;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_SCREEN
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(xlv_POSITION, 1.0)).xy).a;
    vec3 toLight = _WorldSpaceLightPos0.xyz;
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_DEPTH
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    return p.z <= texture2D(_ShadowMapTexture, p.xy).r ? 1.0 : _LightShadowData.x;
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
varying highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
#define SHADOWS_DEPTH
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
varying highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The shadow map's depth against the point's: 1 lit, _LightShadowData.x shadowed.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four comparisons half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    vec4 nearest = vec4(texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets0.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets1.xy).r,
                        texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets2.xy).r, texture2D(_ShadowMapTexture, p.xy + _ShadowOffsets3.xy).r);
    return mix(_LightShadowData.x, 1.0, dot(step(vec4(p.z), nearest), vec4(0.25)));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    gl_FragData[0] = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    return mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
uniform mat4 glstate_matrix_modelview0;
out highp float xlv_FOG;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_FOG = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_SOFT
layout(location = 0) out vec4 zuvev_FragColor;
#define SHADOWS_DEPTH
#define SHADOWS_NATIVE
#define FOG_EXP2
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
uniform vec4 zuvev_FogParams;
uniform vec4 zuvev_FogColor;
in highp float xlv_FOG;
// The scene's fog at the view depth: linear (z, w), exponential (y) or
// exponential squared (x) of the render settings' parameters.
vec3 ApplyFog(vec3 color, vec3 fogColor) {
#if defined(FOG_LINEAR)
    float visible = xlv_FOG * zuvev_FogParams.z + zuvev_FogParams.w;
#elif defined(FOG_EXP)
    float visible = exp2(-zuvev_FogParams.y * xlv_FOG);
#elif defined(FOG_EXP2)
    float density = zuvev_FogParams.x * xlv_FOG;
    float visible = exp2(-density * density);
#else
    float visible = 1.0;
#endif
    return mix(fogColor, color, clamp(visible, 0.0, 1.0));
}
uniform highp sampler2DShadow _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
// The sampler compares the shadow map's depth against the point's.
uniform vec4 _ShadowOffsets0;
uniform vec4 _ShadowOffsets1;
uniform vec4 _ShadowOffsets2;
uniform vec4 _ShadowOffsets3;
// Soft: four compared taps half a texel around the point, averaged.
float ShadowAttenuation() {
    vec4 coord = _World2Shadow * vec4(xlv_POSITION, 1.0);
    vec3 p = coord.xyz / coord.w;
    float lit = texture(_ShadowMapTexture, p + vec3(_ShadowOffsets0.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets1.xy, 0.0))
              + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets2.xy, 0.0)) + texture(_ShadowMapTexture, p + vec3(_ShadowOffsets3.xy, 0.0));
    return mix(_LightShadowData.x, 1.0, lit * 0.25);
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    vec4 lightCoord = _LightMatrix0 * vec4(xlv_POSITION, 1.0);
    float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a;
    float atten = (lightCoord.z > 0.0 ? cookie : 0.0) * texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_POSITION);
    // Added light fades to nothing in the fog.
    zuvev_FragColor = vec4(ApplyFog(albedo.rgb * _LightColor0.rgb * (max(0.0, dot(n, toLight)) * atten * ShadowAttenuation()), vec3(0.0)), 0.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { Keywords { "POINT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_LINEAR" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_LINEAR" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_LINEAR" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_LINEAR" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT" "FOG_EXP2" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" "SHADOWS_CUBE" } "" }
                SubProgram "gles gles3 " { Keywords { "POINT_COOKIE" "FOG_EXP2" "SHADOWS_CUBE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" } "" }
                SubProgram "gles gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "FOG_EXP2" "SHADOWS_SCREEN" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" } "" }
                SubProgram "gles gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_SOFT" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } "" }
                SubProgram "gles3 " { Keywords { "SPOT" "FOG_EXP2" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" } "" }
            }
        }
        Pass {
            Name "PREPASS"
            Tags { "LightMode" = "PrePassBase" }
            Program "vp" {
                SubProgram "gles gles3 " { "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying highp vec3 xlv_NORMAL;
void main() {
    gl_FragData[0] = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);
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
            Name "PREPASS_FINAL"
            Tags { "LightMode" = "PrePassFinal" }
            Program "vp" {
                SubProgram "gles gles3 " { "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform vec4 _Color;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
void main() {
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lights = texture2D(_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).rgb;
#ifndef HDR_LIGHT_PREPASS_ON
    lights = -log2(max(lights, vec3(0.0000001)));
#endif
    gl_FragData[0] = vec4(albedo.rgb * (lights + ShadeSH9(normalize(xlv_NORMAL))), albedo.a);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "HDR_LIGHT_PREPASS_ON" } "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform vec4 _Color;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_POSITION;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
void main() {
    vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    vec3 lights = texture2D(_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5).rgb;
    gl_FragData[0] = vec4(albedo.rgb * (lights + ShadeSH9(normalize(xlv_NORMAL))), albedo.a);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
                SubProgram "gles gles3 " { Keywords { "HDR_LIGHT_PREPASS_ON" } "" }
            }
        }
        Pass {
            Name "DEFERRED"
            Tags { "LightMode" = "Deferred" }
            Program "vp" {
                SubProgram "gles3 " { "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 gbuffer0;
layout(location = 1) out vec4 gbuffer1;
layout(location = 2) out vec4 gbuffer2;
layout(location = 3) out vec4 gbuffer3;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    gbuffer0 = vec4(albedo.rgb, 1.0);
    gbuffer1 = vec4(0.0);
    gbuffer2 = vec4(n * 0.5 + 0.5, 1.0);
    vec3 ambient = albedo.rgb * ShadeSH9(n);
    // The emission buffer holds exp2(-light): lights multiply into it.
    gbuffer3 = vec4(exp2(-ambient), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "ZUVEV_HDR_ON" } "#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_POSITION;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_POSITION = (_Object2World * _glesVertex).xyz;
    xlv_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_POSITION;
in highp vec2 xlv_TEXCOORD0;
layout(location = 0) out vec4 gbuffer0;
layout(location = 1) out vec4 gbuffer1;
layout(location = 2) out vec4 gbuffer2;
layout(location = 3) out vec4 gbuffer3;
uniform vec4 zuvev_SHAr;
uniform vec4 zuvev_SHAg;
uniform vec4 zuvev_SHAb;
uniform vec4 zuvev_SHBr;
uniform vec4 zuvev_SHBg;
uniform vec4 zuvev_SHBb;
uniform vec4 zuvev_SHC;
// The ambient probe (and the lights added to it) at the normal.
vec3 ShadeSH9(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 result = vec3(dot(zuvev_SHAr, n1), dot(zuvev_SHAg, n1), dot(zuvev_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    result += vec3(dot(zuvev_SHBr, b), dot(zuvev_SHBg, b), dot(zuvev_SHBb, b));
    result += zuvev_SHC.rgb * (n.x * n.x - n.y * n.y);
    return max(result, vec3(0.0));
}
void main() {
    vec3 n = normalize(xlv_NORMAL);
    vec4 albedo = texture(_MainTex, xlv_TEXCOORD0) * _Color;
    gbuffer0 = vec4(albedo.rgb, 1.0);
    gbuffer1 = vec4(0.0);
    gbuffer2 = vec4(n * 0.5 + 0.5, 1.0);
    vec3 ambient = albedo.rgb * ShadeSH9(n);
    gbuffer3 = vec4(ambient, 1.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles3 " { "" }
                SubProgram "gles3 " { Keywords { "ZUVEV_HDR_ON" } "" }
            }
        }
        Pass {
            Name "SHADOWCASTER"
            Tags { "LightMode" = "ShadowCaster" }
            Program "vp" {
                SubProgram "gles gles3 " { "#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform vec4 zuvev_LightShadowBias;
void main() {
    // The normal bias (z) moves the surface in along its normal; the depth
    // bias (x) pushes it away from the light; y 1 clamps what lies before
    // the near plane onto it, so casters behind a directional map's slice
    // still cast.
    vec4 position = _glesVertex;
    float normalLength = length(_glesNormal);
    if (normalLength > 0.0)
        position.xyz -= _glesNormal / normalLength * zuvev_LightShadowBias.z;
    vec4 clip = glstate_matrix_mvp * position;
    clip.z += zuvev_LightShadowBias.x;
    if (zuvev_LightShadowBias.y > 0.0)
        clip.z = max(clip.z, -clip.w);
    gl_Position = clip;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
void main() {
    gl_FragData[0] = vec4(0.0);
}
#endif
"
                }
                SubProgram "gles gles3 " { Keywords { "SHADOWS_CUBE" } "#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
varying highp vec3 xlv_TOLIGHT;
uniform vec4 _LightPositionRange;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TOLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define SHADOWS_CUBE
uniform vec4 _LightPositionRange;
uniform vec4 zuvev_LightShadowBias;
varying highp vec3 xlv_TOLIGHT;
void main() {
    // The distance from the light over its range, biased away from it,
    // packed into the four 8-bit channels of the RGBA8 cube this device
    // draws point maps into (a cleared texel reads as beyond every caster).
    float range01 = clamp(length(xlv_TOLIGHT) * _LightPositionRange.w + zuvev_LightShadowBias.x, 0.0, 0.99999);
    vec4 channels = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * range01);
    gl_FragData[0] = channels - channels.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles gles3 " { "" }
                SubProgram "gles gles3 " { Keywords { "SHADOWS_CUBE" } "" }
            }
        }
    }
    Fallback Off
}
