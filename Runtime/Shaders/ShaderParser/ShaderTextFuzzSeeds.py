#!/usr/bin/env python3
# Seed inputs of ShaderTextFuzz: small shader texts that reach every block
# of the grammar and the project's shader texts, written into the folder given.
import os
import sys

seeds = {
    'empty-pass': 'Shader "A" { SubShader { Pass { } } }',
    'properties': '''Shader "P" {
Properties {
  [HideInInspector] [hdr] [Foo] _Color ("Colour", Color) = (1, 0.5, 0, 1)
  _V ("V", Vector) = (1, 2, 3, 4)
  _F ("F", Float) = 2
  _R ("R", Range(0, 4)) = 3
  [sRGB] _MainTex ("Base", 2D) = "white" { TexGen SphereMap }
}
SubShader { Pass { } }
Fallback "Diffuse", 2
CustomEditor "Ed"
Dependency "a" = "b"
}''',
    'states': '''Shader "S" {
Category {
  Tags { "Queue" = "Transparent" } ZWrite Off
  SubShader {
    Tags { "RenderType" = "Opaque" } LOD 300 Name "base"
    Pass {
      ZTest LEqual Cull Front Blend SrcAlpha OneMinusSrcAlpha, One Zero BlendOp Add, Max
      ColorMask RGB AlphaTest Greater [_Cutoff] Offset [_F], 1 AlphaToMask On
      Lighting On SeparateSpecular Off ColorMaterial AmbientAndDiffuse Color (1, 1, 1, 1)
      Material { Diffuse [_Color] Shininess 0.5 }
      Fog { Mode Exp2 Color (0, 0, 0, 0) Density 0.1 Range 1, 5 }
      Stencil { Ref 2 ReadMask 255 Comp Equal Pass Replace Fail Keep ZFailBack Zero }
      BindChannels { Bind "vertex", vertex Bind "texcoord1", texcoord0 }
      SetTexture [_MainTex] { constantColor (1, 0, 0, 1) combine texture * primary double, texture }
      SetTexture [_Second] { combine previous lerp(texture) constant matrix [_M] }
    }
    UsePass "Other/SHADOWCASTER"
    GrabPass { Name "grab" "_Grab" Tags { "LightMode" = "Always" } }
  }
}
}''',
    'programs': '''Shader "G" { SubShader { Pass {
Program "vp" {
  SubProgram "gles " { Keywords { "SPOT" "SHADOWS_SCREEN" } "void main() {}" GpuProgramIndex 3
    Bind "normal" normal Vector 0 [_A] Matrix 16 [_M] 3 ScalarHalf 4 [_H] VectorInt 5 [_I] 2
    ConstBuffer "$Globals" 20 Vector 4 [_B] 3 MatrixHalf 8 [_N] BindCB "$Globals" 1
    SetTexture 2 [_T] 2D 5 SetTexture [_U] Cube SetBuffer 1 [_Buf] }
  SubProgram { "unnamed" }
}
Program "fp" { SubProgram "gles3 " { "x" } }
} } }''',
    'directives': 'Shader "D" {\n#line 40\n#warning  note\n/* a /* nested */ comment */\n// line\r\nSubShader { Pass { } } }',
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(text.encode())

# The project's own shader texts, as the engine and the game ship them.
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..')
for source in (os.path.join(root, 'Tools', 'BuiltinResources', 'Shaders'), os.path.join(root, 'Content', 'Shaders')):
    for name in sorted(os.listdir(source)):
        if name.endswith('.shader'):
            with open(os.path.join(source, name), 'rb') as f, open(os.path.join(folder, 'project-' + name), 'wb') as out:
                out.write(f.read())
