// The registration list: every internal call the shipped script code uses,
// once, with the parameter list its script-side caller looks it up with.
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

// Each area keeps its names in a block of its own.

// Object and MonoBehaviour.
#define ZUVEV_OBJECT_MODEL_CALLS(X) \
    X(ZuvevEngine_Object_Internal_CloneSingle, "(ZuvevEngine.Object)") \
    X(ZuvevEngine_Object_INTERNAL_CALL_Internal_InstantiateSingle, "(ZuvevEngine.Object,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Object_Destroy, "(ZuvevEngine.Object,System.Single)") \
    X(ZuvevEngine_Object_DestroyObject, "(ZuvevEngine.Object,System.Single)") \
    X(ZuvevEngine_Object_DestroyImmediate, "(ZuvevEngine.Object,System.Boolean)") \
    X(ZuvevEngine_Object_FindObjectsOfType, "(System.Type)") \
    X(ZuvevEngine_Object_FindSceneObjectsOfType, "(System.Type)") \
    X(ZuvevEngine_Object_FindObjectsOfTypeIncludingAssets, "(System.Type)") \
    X(ZuvevEngine_Object_get_name, "()") \
    X(ZuvevEngine_Object_set_name, "(System.String)") \
    X(ZuvevEngine_Object_DontDestroyOnLoad, "(ZuvevEngine.Object)") \
    X(ZuvevEngine_Object_get_hideFlags, "()") \
    X(ZuvevEngine_Object_set_hideFlags, "(ZuvevEngine.HideFlags)") \
    X(ZuvevEngine_Object_ToString, "()") \
    X(ZuvevEngine_Object_DoesObjectWithInstanceIDExist, "(System.Int32)") \
    X(ZuvevEngine_MonoBehaviour_Internal_CancelInvokeAll, "()") \
    X(ZuvevEngine_MonoBehaviour_Internal_IsInvokingAll, "()") \
    X(ZuvevEngine_MonoBehaviour_Invoke, "(System.String,System.Single)") \
    X(ZuvevEngine_MonoBehaviour_InvokeRepeating, "(System.String,System.Single,System.Single)") \
    X(ZuvevEngine_MonoBehaviour_CancelInvoke, "(System.String)") \
    X(ZuvevEngine_MonoBehaviour_IsInvoking, "(System.String)") \
    X(ZuvevEngine_MonoBehaviour_StartCoroutine_Auto, "(System.Collections.IEnumerator)") \
    X(ZuvevEngine_MonoBehaviour_StartCoroutine, "(System.String,System.Object)") \
    X(ZuvevEngine_MonoBehaviour_StopCoroutine, "(System.String)") \
    X(ZuvevEngine_MonoBehaviour_StopCoroutineViaEnumerator_Auto, "(System.Collections.IEnumerator)") \
    X(ZuvevEngine_MonoBehaviour_StopCoroutine_Auto, "(ZuvevEngine.Coroutine)") \
    X(ZuvevEngine_MonoBehaviour_StopAllCoroutines, "()") \
    X(ZuvevEngine_MonoBehaviour_get_useGUILayout, "()") \
    X(ZuvevEngine_MonoBehaviour_set_useGUILayout, "(System.Boolean)")

// Camera.
#define ZUVEV_CAMERA_CALLS(X) \
    X(ZuvevEngine_Camera_get_fieldOfView, "()") \
    X(ZuvevEngine_Camera_set_fieldOfView, "(System.Single)") \
    X(ZuvevEngine_Camera_get_nearClipPlane, "()") \
    X(ZuvevEngine_Camera_get_farClipPlane, "()") \
    X(ZuvevEngine_Camera_set_orthographicSize, "(System.Single)") \
    X(ZuvevEngine_Camera_get_depth, "()") \
    X(ZuvevEngine_Camera_get_cullingMask, "()") \
    X(ZuvevEngine_Camera_get_eventMask, "()") \
    X(ZuvevEngine_Camera_INTERNAL_set_backgroundColor, "(ZuvevEngine.Color&)") \
    X(ZuvevEngine_Camera_INTERNAL_get_pixelRect, "(ZuvevEngine.Rect&)") \
    X(ZuvevEngine_Camera_get_targetTexture, "()") \
    X(ZuvevEngine_Camera_set_targetTexture, "(ZuvevEngine.RenderTexture)") \
    X(ZuvevEngine_Camera_get_clearFlags, "()") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_WorldToScreenPoint, "(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_ScreenToWorldPoint, "(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_ScreenToViewportPoint, "(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_ScreenPointToRay, "(ZuvevEngine.Camera,ZuvevEngine.Vector3&,ZuvevEngine.Ray&)") \
    X(ZuvevEngine_Camera_get_main, "()") \
    X(ZuvevEngine_Camera_get_allCamerasCount, "()") \
    X(ZuvevEngine_Camera_GetAllCameras, "(ZuvevEngine.Camera[])") \
    X(ZuvevEngine_Camera_Render, "()") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_RaycastTry, "(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)") \
    X(ZuvevEngine_Camera_INTERNAL_CALL_RaycastTry2D, "(ZuvevEngine.Camera,ZuvevEngine.Ray&,System.Single,System.Int32)")

// Assets, resources, scenes and playables.
#define ZUVEV_ASSET_AND_SCENE_CALLS(X) \
    X(ZuvevEngine_AssetBundleCreateRequest_get_assetBundle, "()") \
    X(ZuvevEngine_AssetBundleCreateRequest_DisableCompatibilityChecks, "()") \
    X(ZuvevEngine_AssetBundle_LoadAsset_Internal, "(System.String,System.Type)") \
    X(ZuvevEngine_AssetBundle_LoadAssetWithSubAssets_Internal, "(System.String,System.Type)") \
    X(ZuvevEngine_Resources_Load, "(System.String,System.Type)") \
    X(ZuvevEngine_ScriptableObject_Internal_CreateScriptableObject, "(ZuvevEngine.ScriptableObject)") \
    X(ZuvevEngine_ScriptableObject_CreateInstance, "(System.String)") \
    X(ZuvevEngine_ScriptableObject_CreateInstanceFromType, "(System.Type)") \
    X(ZuvevEngine_Coroutine_ReleaseCoroutine, "()") \
    X(ZuvevEngine_SceneManagement_SceneManager_INTERNAL_CALL_GetActiveScene, "(ZuvevEngine.SceneManagement.Scene&)") \
    X(ZuvevEngine_SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal, "(System.String,System.Int32,System.Boolean,System.Boolean)") \
    X(ZuvevEngine_SceneManagement_Scene_GetNameInternal, "(System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_InstantiateEnginePlayable, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_ReleaseEnginePlayable, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_GetUniqueIDInternal, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_GenerateUniqueId, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_SetInputWeightInternal, "(System.Int32,System.Single)") \
    X(ZuvevEngine_Experimental_Director_Playable_GetInputWeightInternal, "(System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_get_time, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_set_time, "(System.Double)") \
    X(ZuvevEngine_Experimental_Director_Playable_get_state, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_set_state, "(ZuvevEngine.Experimental.Director.PlayState)") \
    X(ZuvevEngine_Experimental_Director_Playable_ConnectInternal, "(ZuvevEngine.Experimental.Director.Playable,ZuvevEngine.Experimental.Director.Playable,System.Int32,System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_DisconnectInternal, "(ZuvevEngine.Experimental.Director.Playable,System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_GetInput, "(System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_GetOutput, "(System.Int32)") \
    X(ZuvevEngine_Experimental_Director_Playable_GetInputs, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_GetOutputs, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_get_inputCount, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_get_outputCount, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_ClearInputs, "()") \
    X(ZuvevEngine_Experimental_Director_Playable_GetInputsInternal, "(System.Object)") \
    X(ZuvevEngine_Experimental_Director_Playable_GetOutputsInternal, "(System.Object)")

// Meshes, renderers, materials, screen and quality settings.
#define ZUVEV_MESH_RENDERER_MATERIAL_SCREEN_CALLS(X) \
    X(ZuvevEngine_Screen_get_currentResolution, "()") \
    X(ZuvevEngine_Screen_get_width, "()") \
    X(ZuvevEngine_Screen_get_height, "()") \
    X(ZuvevEngine_Screen_get_dpi, "()") \
    X(ZuvevEngine_Screen_set_orientation, "(ZuvevEngine.ScreenOrientation)") \
    X(ZuvevEngine_Screen_set_sleepTimeout, "(System.Int32)") \
    X(ZuvevEngine_QualitySettings_set_antiAliasing, "(System.Int32)") \
    X(ZuvevEngine_SortingLayer_GetLayerValueFromID, "(System.Int32)") \
    X(ZuvevEngine_Mesh_Internal_Create, "(ZuvevEngine.Mesh)") \
    X(ZuvevEngine_Mesh_Clear, "(System.Boolean)") \
    X(ZuvevEngine_Mesh_get_vertices, "()") \
    X(ZuvevEngine_Mesh_SetVerticesInternal, "(System.Object)") \
    X(ZuvevEngine_Mesh_get_normals, "()") \
    X(ZuvevEngine_Mesh_SetNormalsInternal, "(System.Object)") \
    X(ZuvevEngine_Mesh_get_tangents, "()") \
    X(ZuvevEngine_Mesh_SetTangentsInternal, "(System.Object)") \
    X(ZuvevEngine_Mesh_get_uv, "()") \
    X(ZuvevEngine_Mesh_get_uv2, "()") \
    X(ZuvevEngine_Mesh_ExtractListData, "(System.Object)") \
    X(ZuvevEngine_Mesh_SetUVsInternal, "(System.Array,System.Int32,System.Int32,System.Int32)") \
    X(ZuvevEngine_Mesh_get_colors32, "()") \
    X(ZuvevEngine_Mesh_SetColors32Internal, "(System.Object)") \
    X(ZuvevEngine_Mesh_RecalculateBounds, "()") \
    X(ZuvevEngine_Mesh_SetTrianglesInternal, "(System.Object,System.Int32)") \
    X(ZuvevEngine_Mesh_GetIndices, "(System.Int32)") \
    X(ZuvevEngine_Renderer_set_enabled, "(System.Boolean)") \
    X(ZuvevEngine_Renderer_get_material, "()") \
    X(ZuvevEngine_Renderer_set_material, "(ZuvevEngine.Material)") \
    X(ZuvevEngine_Renderer_INTERNAL_get_bounds, "(ZuvevEngine.Bounds&)") \
    X(ZuvevEngine_Renderer_get_sortingLayerID, "()") \
    X(ZuvevEngine_Renderer_get_sortingOrder, "()") \
    X(ZuvevEngine_Shader_PropertyToID, "(System.String)") \
    X(ZuvevEngine_Material_INTERNAL_CALL_SetColor, "(ZuvevEngine.Material,System.Int32,ZuvevEngine.Color&)") \
    X(ZuvevEngine_Material_SetTexture, "(System.Int32,ZuvevEngine.Texture)") \
    X(ZuvevEngine_Material_GetTexture, "(System.Int32)") \
    X(ZuvevEngine_Material_SetFloat, "(System.Int32,System.Single)") \
    X(ZuvevEngine_Material_HasProperty, "(System.Int32)") \
    X(ZuvevEngine_Material_Internal_CreateWithMaterial, "(ZuvevEngine.Material,ZuvevEngine.Material)") \
    X(ZuvevEngine_Material_EnableKeyword, "(System.String)") \
    X(ZuvevEngine_Material_DisableKeyword, "(System.String)")

// Textures, sprites, rect transforms, RectOffset, culling groups and GUI elements.
#define ZUVEV_TEXTURE_SPRITE_RECT_TRANSFORM_CALLS(X) \
    X(ZuvevEngine_Texture_Internal_GetWidth, "(ZuvevEngine.Texture)") \
    X(ZuvevEngine_Texture_Internal_GetHeight, "(ZuvevEngine.Texture)") \
    X(ZuvevEngine_Texture2D_Internal_Create, "(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)") \
    X(ZuvevEngine_Texture2D_get_whiteTexture, "()") \
    X(ZuvevEngine_Texture2D_INTERNAL_CALL_SetPixel, "(ZuvevEngine.Texture2D,System.Int32,System.Int32,ZuvevEngine.Color&)") \
    X(ZuvevEngine_Texture2D_INTERNAL_CALL_GetPixelBilinear, "(ZuvevEngine.Texture2D,System.Single,System.Single,ZuvevEngine.Color&)") \
    X(ZuvevEngine_Texture2D_LoadImage, "(System.Byte[],System.Boolean)") \
    X(ZuvevEngine_Texture2D_Apply, "(System.Boolean,System.Boolean)") \
    X(ZuvevEngine_Texture2D_INTERNAL_CALL_ReadPixels, "(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,System.Int32,System.Int32,System.Boolean)") \
    X(ZuvevEngine_Texture2D_EncodeToPNG, "()") \
    X(ZuvevEngine_RenderTexture_Internal_GetWidth, "(ZuvevEngine.RenderTexture)") \
    X(ZuvevEngine_RenderTexture_Internal_GetHeight, "(ZuvevEngine.RenderTexture)") \
    X(ZuvevEngine_RenderTexture_set_active, "(ZuvevEngine.RenderTexture)") \
    X(ZuvevEngine_Sprite_INTERNAL_CALL_Create, "(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,ZuvevEngine.Vector2&,System.Single,System.UInt32,ZuvevEngine.SpriteMeshType,ZuvevEngine.Vector4&)") \
    X(ZuvevEngine_Sprite_INTERNAL_get_rect, "(ZuvevEngine.Rect&)") \
    X(ZuvevEngine_Sprite_get_pixelsPerUnit, "()") \
    X(ZuvevEngine_Sprite_get_texture, "()") \
    X(ZuvevEngine_Sprite_INTERNAL_get_textureRect, "(ZuvevEngine.Rect&)") \
    X(ZuvevEngine_Sprite_INTERNAL_get_border, "(ZuvevEngine.Vector4&)") \
    X(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetInnerUV, "(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)") \
    X(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetOuterUV, "(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)") \
    X(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetPadding, "(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)") \
    X(ZuvevEngine_Sprites_DataUtility_Internal_GetMinSize, "(ZuvevEngine.Sprite,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_rect, "(ZuvevEngine.Rect&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_anchorMin, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_set_anchorMin, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_anchorMax, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_set_anchorMax, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_anchoredPosition, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_set_anchoredPosition, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_sizeDelta, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_set_sizeDelta, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_get_pivot, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransform_INTERNAL_set_pivot, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUILayer_INTERNAL_CALL_HitTest, "(ZuvevEngine.GUILayer,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_RectOffset_Init, "()") \
    X(ZuvevEngine_RectOffset_Cleanup, "()") \
    X(ZuvevEngine_RectOffset_get_left, "()") \
    X(ZuvevEngine_RectOffset_set_left, "(System.Int32)") \
    X(ZuvevEngine_RectOffset_get_right, "()") \
    X(ZuvevEngine_RectOffset_set_right, "(System.Int32)") \
    X(ZuvevEngine_RectOffset_get_top, "()") \
    X(ZuvevEngine_RectOffset_set_top, "(System.Int32)") \
    X(ZuvevEngine_RectOffset_get_bottom, "()") \
    X(ZuvevEngine_RectOffset_set_bottom, "(System.Int32)") \
    X(ZuvevEngine_RectOffset_get_horizontal, "()") \
    X(ZuvevEngine_RectOffset_get_vertical, "()") \
    X(ZuvevEngine_CullingGroup_Dispose, "()") \
    X(ZuvevEngine_CullingGroup_FinalizerFailure, "()")

// The immediate-mode GUI: Event, GUIClip, GUIUtility and GUI.
#define ZUVEV_IMGUI_CALLS(X) \
    X(ZuvevEngine_Event_Init, "(System.Int32)") \
    X(ZuvevEngine_Event_Cleanup, "()") \
    X(ZuvevEngine_Event_get_rawType, "()") \
    X(ZuvevEngine_Event_get_type, "()") \
    X(ZuvevEngine_Event_GetTypeForControl, "(System.Int32)") \
    X(ZuvevEngine_Event_Internal_GetMousePosition, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Event_Internal_GetMouseDelta, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Event_get_modifiers, "()") \
    X(ZuvevEngine_Event_get_character, "()") \
    X(ZuvevEngine_Event_get_commandName, "()") \
    X(ZuvevEngine_Event_get_keyCode, "()") \
    X(ZuvevEngine_Event_Internal_SetNativeEvent, "(System.IntPtr)") \
    X(ZuvevEngine_Event_set_displayIndex, "(System.Int32)") \
    X(ZuvevEngine_Event_Use, "()") \
    X(ZuvevEngine_Event_PopEvent, "(ZuvevEngine.Event)") \
    X(ZuvevEngine_GUIClip_INTERNAL_CALL_Push, "(ZuvevEngine.Rect&,ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Boolean)") \
    X(ZuvevEngine_GUIClip_Pop, "()") \
    X(ZuvevEngine_GUIUtility_Internal_GetPixelsPerPoint, "()") \
    X(ZuvevEngine_GUIUtility_GetControlID, "(System.Int32,ZuvevEngine.FocusType)") \
    X(ZuvevEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2, "(System.Int32,ZuvevEngine.FocusType,ZuvevEngine.Rect&)") \
    X(ZuvevEngine_GUIUtility_Internal_GetHotControl, "()") \
    X(ZuvevEngine_GUIUtility_Internal_SetHotControl, "(System.Int32)") \
    X(ZuvevEngine_GUIUtility_get_keyboardControl, "()") \
    X(ZuvevEngine_GUIUtility_get_systemCopyBuffer, "()") \
    X(ZuvevEngine_GUIUtility_set_systemCopyBuffer, "(System.String)") \
    X(ZuvevEngine_GUIUtility_Internal_GetDefaultSkin, "(System.Int32)") \
    X(ZuvevEngine_GUIUtility_Internal_ExitGUI, "()") \
    X(ZuvevEngine_GUIUtility_Internal_GetGUIDepth, "()") \
    X(ZuvevEngine_GUIUtility_set_mouseUsed, "(System.Boolean)") \
    X(ZuvevEngine_GUI_INTERNAL_set_contentColor, "(ZuvevEngine.Color&)") \
    X(ZuvevEngine_GUI_set_changed, "(System.Boolean)") \
    X(ZuvevEngine_GUI_set_enabled, "(System.Boolean)") \
    X(ZuvevEngine_GUISettings_Internal_GetCursorFlashSpeed, "()") \
    X(ZuvevEngine_GUI_INTERNAL_CALL_DoLabel, "(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)") \
    X(ZuvevEngine_GUI_INTERNAL_CALL_DoButton, "(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)") \
    X(ZuvevEngine_GUI_get_usePageScrollbars, "()") \
    X(ZuvevEngine_GUI_InternalRepaintEditorWindow, "()") \
    X(ZuvevEngine_GUI_INTERNAL_CALL_DoWindow, \
      "(System.Int32,ZuvevEngine.Rect&,ZuvevEngine.GUI/WindowFunction,ZuvevEngine.GUIContent,ZuvevEngine.GUIStyle,ZuvevEngine.GUISkin,System.Boolean,ZuvevEngine.Rect&)") \
    X(ZuvevEngine_GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect, "(System.Int32,ZuvevEngine.Rect&)") \
    X(ZuvevEngine_GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow, "(System.Int32,ZuvevEngine.Rect&)") \
    X(ZuvevEngine_GUIStyleState_Init, "()") \
    X(ZuvevEngine_GUIStyleState_Cleanup, "()") \
    X(ZuvevEngine_GUIStyleState_SetBackgroundInternal, "(ZuvevEngine.Texture2D)") \
    X(ZuvevEngine_GUIStyleState_GetBackgroundInternalFromDeserialization, "()") \
    X(ZuvevEngine_GUIStyleState_GetBackgroundInternal, "()") \
    X(ZuvevEngine_GUIStyleState_INTERNAL_set_textColor, "(ZuvevEngine.Color&)") \
    X(ZuvevEngine_GUIStyle_Init, "()") \
    X(ZuvevEngine_GUIStyle_InitCopy, "(ZuvevEngine.GUIStyle)") \
    X(ZuvevEngine_GUIStyle_Cleanup, "()") \
    X(ZuvevEngine_GUIStyle_get_name, "()") \
    X(ZuvevEngine_GUIStyle_set_name, "(System.String)") \
    X(ZuvevEngine_GUIStyle_GetStyleStatePtr, "(System.Int32)") \
    X(ZuvevEngine_GUIStyle_AssignStyleState, "(System.Int32,System.IntPtr)") \
    X(ZuvevEngine_GUIStyle_GetRectOffsetPtr, "(System.Int32)") \
    X(ZuvevEngine_GUIStyle_AssignRectOffset, "(System.Int32,System.IntPtr)") \
    X(ZuvevEngine_GUIStyle_get_imagePosition, "()") \
    X(ZuvevEngine_GUIStyle_set_imagePosition, "(ZuvevEngine.ImagePosition)") \
    X(ZuvevEngine_GUIStyle_get_alignment, "()") \
    X(ZuvevEngine_GUIStyle_set_alignment, "(ZuvevEngine.TextAnchor)") \
    X(ZuvevEngine_GUIStyle_get_wordWrap, "()") \
    X(ZuvevEngine_GUIStyle_set_wordWrap, "(System.Boolean)") \
    X(ZuvevEngine_GUIStyle_get_clipping, "()") \
    X(ZuvevEngine_GUIStyle_set_clipping, "(ZuvevEngine.TextClipping)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_get_contentOffset, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_set_contentOffset, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_get_Internal_clipOffset, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_set_Internal_clipOffset, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_get_fixedWidth, "()") \
    X(ZuvevEngine_GUIStyle_set_fixedWidth, "(System.Single)") \
    X(ZuvevEngine_GUIStyle_get_fixedHeight, "()") \
    X(ZuvevEngine_GUIStyle_set_fixedHeight, "(System.Single)") \
    X(ZuvevEngine_GUIStyle_get_stretchWidth, "()") \
    X(ZuvevEngine_GUIStyle_set_stretchWidth, "(System.Boolean)") \
    X(ZuvevEngine_GUIStyle_get_stretchHeight, "()") \
    X(ZuvevEngine_GUIStyle_set_stretchHeight, "(System.Boolean)") \
    X(ZuvevEngine_GUIStyle_Internal_GetLineHeight, "(System.IntPtr)") \
    X(ZuvevEngine_GUIStyle_SetFontInternal, "(ZuvevEngine.Font)") \
    X(ZuvevEngine_GUIStyle_GetFontInternalDuringLoadingThread, "()") \
    X(ZuvevEngine_GUIStyle_GetFontInternal, "()") \
    X(ZuvevEngine_GUIStyle_get_fontSize, "()") \
    X(ZuvevEngine_GUIStyle_set_fontSize, "(System.Int32)") \
    X(ZuvevEngine_GUIStyle_get_fontStyle, "()") \
    X(ZuvevEngine_GUIStyle_set_fontStyle, "(ZuvevEngine.FontStyle)") \
    X(ZuvevEngine_GUIStyle_get_richText, "()") \
    X(ZuvevEngine_GUIStyle_set_richText, "(System.Boolean)") \
    X(ZuvevEngine_GUIStyle_Internal_Draw, "(ZuvevEngine.GUIContent,ZuvevEngine.Internal_DrawArguments&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_Draw2, "(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,System.Boolean)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel, "(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,System.Boolean)") \
    X(ZuvevEngine_GUIStyle_Internal_GetCursorFlashOffset, "()") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_DrawCursor, "(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,ZuvevEngine.Color&)") \
    X(ZuvevEngine_GUIStyle_Internal_DrawWithTextSelection, "(ZuvevEngine.GUIContent,ZuvevEngine.Internal_DrawWithTextSelectionArguments&)") \
    X(ZuvevEngine_GUIStyle_SetDefaultFont, "(ZuvevEngine.Font)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, "(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.Int32,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex, "(System.IntPtr,ZuvevEngine.Rect&,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_Internal_GetNumCharactersThatFitWithinWidth, "(System.IntPtr,System.String,System.Single)") \
    X(ZuvevEngine_GUIStyle_Internal_CalcSize, "(System.IntPtr,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints, "(System.IntPtr,ZuvevEngine.GUIContent,ZuvevEngine.Vector2&,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_GUIStyle_Internal_CalcHeight, "(System.IntPtr,ZuvevEngine.GUIContent,System.Single)") \
    X(ZuvevEngine_GUIStyle_Internal_CalcMinMaxWidth, "(System.IntPtr,ZuvevEngine.GUIContent,System.Single&,System.Single&)")

// Math, curves and gradients.
#define ZUVEV_MATH_CURVE_GRADIENT_CALLS(X) \
    X(ZuvevEngine_Vector3_INTERNAL_CALL_Slerp, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_LookRotation, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_Slerp, "(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_Lerp, "(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_Inverse, "(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad, "(ZuvevEngine.Quaternion&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad, "(ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Mathf_PerlinNoise, "(System.Single,System.Single)") \
    X(ZuvevEngine_AnimationCurve_Init, "(ZuvevEngine.Keyframe[])") \
    X(ZuvevEngine_AnimationCurve_Cleanup, "()") \
    X(ZuvevEngine_AnimationCurve_Evaluate, "(System.Single)") \
    X(ZuvevEngine_Gradient_Init, "()") \
    X(ZuvevEngine_Gradient_Cleanup, "()")

// Device, system information and preferences.
#define ZUVEV_DEVICE_SYSTEM_INFO_PREFERENCE_CALLS(X) \
    X(ZuvevEngine_SystemInfo_get_operatingSystem, "()") \
    X(ZuvevEngine_SystemInfo_get_processorType, "()") \
    X(ZuvevEngine_SystemInfo_get_processorCount, "()") \
    X(ZuvevEngine_SystemInfo_get_systemMemorySize, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsMemorySize, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsDeviceName, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsDeviceVendor, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsDeviceID, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsDeviceVendorID, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsDeviceVersion, "()") \
    X(ZuvevEngine_SystemInfo_get_graphicsShaderLevel, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsShadows, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsRenderTextures, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsImageEffects, "()") \
    X(ZuvevEngine_SystemInfo_get_deviceUniqueIdentifier, "()") \
    X(ZuvevEngine_SystemInfo_get_deviceName, "()") \
    X(ZuvevEngine_SystemInfo_get_deviceModel, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsAccelerometer, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsLocationService, "()") \
    X(ZuvevEngine_SystemInfo_get_supportsVibration, "()") \
    X(ZuvevEngine_SystemInfo_get_deviceType, "()") \
    X(ZuvevEngine_Cursor_set_visible, "(System.Boolean)") \
    X(ZuvevEngine_Cursor_set_lockState, "(ZuvevEngine.CursorLockMode)") \
    X(ZuvevEngine_iOS_Device_get_generation, "()") \
    X(ZuvevEngine_iOS_ADBannerView_Native_DestroyBanner, "(System.IntPtr)") \
    X(ZuvevEngine_iOS_ADInterstitialAd_Native_DestroyInterstitial, "(System.IntPtr)") \
    X(ZuvevEngine_UnhandledExceptionHandler_NativeUnhandledExceptionHandler, "()") \
    X(ZuvevEngine_PlayerPrefs_TrySetInt, "(System.String,System.Int32)") \
    X(ZuvevEngine_PlayerPrefs_TrySetFloat, "(System.String,System.Single)") \
    X(ZuvevEngine_PlayerPrefs_TrySetSetString, "(System.String,System.String)") \
    X(ZuvevEngine_PlayerPrefs_GetInt, "(System.String,System.Int32)") \
    X(ZuvevEngine_PlayerPrefs_GetFloat, "(System.String,System.Single)") \
    X(ZuvevEngine_PlayerPrefs_GetString, "(System.String,System.String)") \
    X(ZuvevEngine_PlayerPrefs_HasKey, "(System.String)") \
    X(ZuvevEngine_PlayerPrefs_DeleteKey, "(System.String)") \
    X(ZuvevEngine_PlayerPrefs_DeleteAll, "()") \
    X(ZuvevEngine_PlayerPrefs_Save, "()")

// The platform kits: the journal, advertising, analytics, purchases, the share sheet.
#define ZUVEV_SERVICE_KIT_CALLS(X) \
    X(ServiceKits_KitJournal_Write, "(System.String,System.String,System.String)") \
    X(ServiceKits_AdMediation_Start, "(System.String,System.Int32)") \
    X(ServiceKits_AdMediation_IsAvailable, "(System.Int32)") \
    X(ServiceKits_AdMediation_Fetch, "(System.Int32)") \
    X(ServiceKits_AdMediation_Show, "(System.Int32)") \
    X(ServiceKits_AdMediation_ShowBanner, "(System.String,System.String)") \
    X(ServiceKits_AdMediation_DestroyBanner, "()") \
    X(ServiceKits_Analytics_StartSession, "(System.String,System.Boolean)") \
    X(ServiceKits_Purchases_Init, "()") \
    X(ServiceKits_Purchases_IsInited, "()") \
    X(ServiceKits_Purchases_Purchase, "(System.String)") \
    X(ServiceKits_Purchases_Restore, "()") \
    X(ServiceKits_Purchases_IsProductPurchased, "(System.String)") \
    X(ServiceKits_ShareSheet_ShareItems, "(System.String[])")

// Notifications, the on-screen keyboard and downloads.
#define ZUVEV_NOTIFICATION_KEYBOARD_DOWNLOAD_CALLS(X) \
    X(ZuvevEngine_iOS_LocalNotification_InitWrapper, "()") \
    X(ZuvevEngine_iOS_LocalNotification_Destroy, "()") \
    X(ZuvevEngine_iOS_LocalNotification_GetFireDate, "()") \
    X(ZuvevEngine_iOS_LocalNotification_SetFireDate, "(System.Double)") \
    X(ZuvevEngine_iOS_LocalNotification_get_timeZone, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_timeZone, "(System.String)") \
    X(ZuvevEngine_iOS_LocalNotification_get_repeatInterval, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_repeatInterval, "(ZuvevEngine.iOS.CalendarUnit)") \
    X(ZuvevEngine_iOS_LocalNotification_get_repeatCalendar, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_repeatCalendar, "(ZuvevEngine.iOS.CalendarIdentifier)") \
    X(ZuvevEngine_iOS_LocalNotification_get_alertBody, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_alertBody, "(System.String)") \
    X(ZuvevEngine_iOS_LocalNotification_get_alertAction, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_alertAction, "(System.String)") \
    X(ZuvevEngine_iOS_LocalNotification_get_hasAction, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_hasAction, "(System.Boolean)") \
    X(ZuvevEngine_iOS_LocalNotification_get_alertLaunchImage, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_alertLaunchImage, "(System.String)") \
    X(ZuvevEngine_iOS_LocalNotification_get_applicationIconBadgeNumber, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_applicationIconBadgeNumber, "(System.Int32)") \
    X(ZuvevEngine_iOS_LocalNotification_get_soundName, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_soundName, "(System.String)") \
    X(ZuvevEngine_iOS_LocalNotification_get_defaultSoundName, "()") \
    X(ZuvevEngine_iOS_LocalNotification_get_userInfo, "()") \
    X(ZuvevEngine_iOS_LocalNotification_set_userInfo, "(System.Collections.IDictionary)") \
    X(ZuvevEngine_iOS_RemoteNotification_get_alertBody, "()") \
    X(ZuvevEngine_iOS_RemoteNotification_get_hasAction, "()") \
    X(ZuvevEngine_iOS_RemoteNotification_get_applicationIconBadgeNumber, "()") \
    X(ZuvevEngine_iOS_RemoteNotification_get_soundName, "()") \
    X(ZuvevEngine_iOS_RemoteNotification_get_userInfo, "()") \
    X(ZuvevEngine_iOS_RemoteNotification_Destroy, "()") \
    X(ZuvevEngine_iOS_NotificationServices_get_localNotificationCount, "()") \
    X(ZuvevEngine_iOS_NotificationServices_GetLocalNotification, "(System.Int32)") \
    X(ZuvevEngine_TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper, "(ZuvevEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)") \
    X(ZuvevEngine_TouchScreenKeyboard_Destroy, "()") \
    X(ZuvevEngine_TouchScreenKeyboard_get_text, "()") \
    X(ZuvevEngine_TouchScreenKeyboard_TextEquals, "(System.String)") \
    X(ZuvevEngine_TouchScreenKeyboard_set_text, "(System.String)") \
    X(ZuvevEngine_TouchScreenKeyboard_set_hideInput, "(System.Boolean)") \
    X(ZuvevEngine_TouchScreenKeyboard_get_active, "()") \
    X(ZuvevEngine_TouchScreenKeyboard_set_active, "(System.Boolean)") \
    X(ZuvevEngine_TouchScreenKeyboard_get_done, "()") \
    X(ZuvevEngine_TouchScreenKeyboard_get_wasCanceled, "()") \
    X(ZuvevEngine_WWW_InitWWW, "(System.String,System.Byte[],System.String[])") \
    X(ZuvevEngine_WWW_DestroyWWW, "(System.Boolean)") \
    X(ZuvevEngine_WWW_get_error, "()") \
    X(ZuvevEngine_WWW_GetTexture, "(System.Boolean)") \
    X(ZuvevEngine_WWW_LoadImageIntoTexture, "(ZuvevEngine.Texture2D)")

// 2D physics.
#define ZUVEV_PHYSICS_2D_CALLS(X) \
    X(ZuvevEngine_Physics2D_INTERNAL_CALL_Internal_Raycast, "(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single,ZuvevEngine.RaycastHit2D&)") \
    X(ZuvevEngine_Physics2D_INTERNAL_CALL_RaycastAll, "(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single)") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_get_position, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_CALL_MovePosition, "(ZuvevEngine.Rigidbody2D,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_get_velocity, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_set_velocity, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Rigidbody2D_set_angularVelocity, "(System.Single)") \
    X(ZuvevEngine_Rigidbody2D_get_mass, "()") \
    X(ZuvevEngine_Rigidbody2D_set_mass, "(System.Single)") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_set_centerOfMass, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Rigidbody2D_get_isKinematic, "()") \
    X(ZuvevEngine_Rigidbody2D_set_isKinematic, "(System.Boolean)") \
    X(ZuvevEngine_Rigidbody2D_Sleep, "()") \
    X(ZuvevEngine_Rigidbody2D_INTERNAL_CALL_AddRelativeForce, "(ZuvevEngine.Rigidbody2D,ZuvevEngine.Vector2&,ZuvevEngine.ForceMode2D)") \
    X(ZuvevEngine_Rigidbody2D_AddTorque, "(System.Single,ZuvevEngine.ForceMode2D)") \
    X(ZuvevEngine_Collider2D_set_isTrigger, "(System.Boolean)") \
    X(ZuvevEngine_Collider2D_get_attachedRigidbody, "()") \
    X(ZuvevEngine_ConstantForce2D_INTERNAL_set_force, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_PointEffector2D_set_forceMagnitude, "(System.Single)")

// 3D physics.
#define ZUVEV_PHYSICS_CALLS(X) \
    X(ZuvevEngine_Physics_INTERNAL_CALL_Internal_Raycast, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.RaycastHit&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)") \
    X(ZuvevEngine_Physics_INTERNAL_CALL_RaycastAll, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)") \
    X(ZuvevEngine_Physics_INTERNAL_CALL_CapsuleCastAll, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,ZuvevEngine.Vector3&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)") \
    X(ZuvevEngine_Physics_INTERNAL_CALL_OverlapSphere, "(ZuvevEngine.Vector3&,System.Single,System.Int32,ZuvevEngine.QueryTriggerInteraction)") \
    X(ZuvevEngine_Rigidbody_INTERNAL_get_velocity, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Collider_set_enabled, "(System.Boolean)") \
    X(ZuvevEngine_Collider_get_attachedRigidbody, "()") \
    X(ZuvevEngine_Collider_get_isTrigger, "()")

// Audio.
#define ZUVEV_AUDIO_CALLS(X) \
    X(ZuvevEngine_AudioSource_set_pitch, "(System.Single)") \
    X(ZuvevEngine_AudioSource_set_clip, "(ZuvevEngine.AudioClip)") \
    X(ZuvevEngine_AudioSource_Play, "(System.UInt64)") \
    X(ZuvevEngine_AudioSource_Stop, "()") \
    X(ZuvevEngine_AudioSource_PlayOneShot, "(ZuvevEngine.AudioClip,System.Single)") \
    X(ZuvevEngine_AudioSource_set_mute, "(System.Boolean)")

// Particle systems.
#define ZUVEV_PARTICLE_SYSTEM_CALLS(X) \
    X(ZuvevEngine_ParticleSystem_set_time, "(System.Single)") \
    X(ZuvevEngine_ParticleSystem_INTERNAL_set_startColor, "(ZuvevEngine.Color&)") \
    X(ZuvevEngine_ParticleSystem_INTERNAL_CALL_Emit, "(ZuvevEngine.ParticleSystem,System.Int32)")

// Legacy animation and the animator.
#define ZUVEV_ANIMATION_CALLS(X) \
    X(ZuvevEngine_Animation_INTERNAL_CALL_Stop, "(ZuvevEngine.Animation)") \
    X(ZuvevEngine_Animation_get_isPlaying, "()") \
    X(ZuvevEngine_Animation_Play, "(System.String,ZuvevEngine.PlayMode)") \
    X(ZuvevEngine_Animation_GetStateCount, "()") \
    X(ZuvevEngine_Animation_GetStateAtIndex, "(System.Int32)") \
    X(ZuvevEngine_Animator_SetTriggerString, "(System.String)") \
    X(ZuvevEngine_Animator_ResetTriggerString, "(System.String)") \
    X(ZuvevEngine_Animator_get_runtimeAnimatorController, "()") \
    X(ZuvevEngine_Animator_StringToHash, "(System.String)")

// Canvases, canvas groups, canvas renderers and the rect-transform utility.
#define ZUVEV_CANVAS_CALLS(X) \
    X(ZuvevEngine_Canvas_get_renderMode, "()") \
    X(ZuvevEngine_Canvas_get_isRootCanvas, "()") \
    X(ZuvevEngine_Canvas_get_worldCamera, "()") \
    X(ZuvevEngine_Canvas_get_scaleFactor, "()") \
    X(ZuvevEngine_Canvas_set_scaleFactor, "(System.Single)") \
    X(ZuvevEngine_Canvas_get_referencePixelsPerUnit, "()") \
    X(ZuvevEngine_Canvas_set_referencePixelsPerUnit, "(System.Single)") \
    X(ZuvevEngine_Canvas_get_pixelPerfect, "()") \
    X(ZuvevEngine_Canvas_get_renderOrder, "()") \
    X(ZuvevEngine_Canvas_get_overrideSorting, "()") \
    X(ZuvevEngine_Canvas_set_overrideSorting, "(System.Boolean)") \
    X(ZuvevEngine_Canvas_get_sortingOrder, "()") \
    X(ZuvevEngine_Canvas_set_sortingOrder, "(System.Int32)") \
    X(ZuvevEngine_Canvas_get_sortingLayerID, "()") \
    X(ZuvevEngine_Canvas_set_sortingLayerID, "(System.Int32)") \
    X(ZuvevEngine_Canvas_GetDefaultCanvasMaterial, "()") \
    X(ZuvevEngine_CanvasGroup_get_alpha, "()") \
    X(ZuvevEngine_CanvasGroup_set_alpha, "(System.Single)") \
    X(ZuvevEngine_CanvasGroup_get_interactable, "()") \
    X(ZuvevEngine_CanvasGroup_get_blocksRaycasts, "()") \
    X(ZuvevEngine_CanvasGroup_get_ignoreParentGroups, "()") \
    X(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_SetColor, "(ZuvevEngine.CanvasRenderer,ZuvevEngine.Color&)") \
    X(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_GetColor, "(ZuvevEngine.CanvasRenderer,ZuvevEngine.Color&)") \
    X(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_EnableRectClipping, "(ZuvevEngine.CanvasRenderer,ZuvevEngine.Rect&)") \
    X(ZuvevEngine_CanvasRenderer_DisableRectClipping, "()") \
    X(ZuvevEngine_CanvasRenderer_set_hasPopInstruction, "(System.Boolean)") \
    X(ZuvevEngine_CanvasRenderer_get_materialCount, "()") \
    X(ZuvevEngine_CanvasRenderer_set_materialCount, "(System.Int32)") \
    X(ZuvevEngine_CanvasRenderer_SetMaterial, "(ZuvevEngine.Material,System.Int32)") \
    X(ZuvevEngine_CanvasRenderer_set_popMaterialCount, "(System.Int32)") \
    X(ZuvevEngine_CanvasRenderer_SetPopMaterial, "(ZuvevEngine.Material,System.Int32)") \
    X(ZuvevEngine_CanvasRenderer_SetTexture, "(ZuvevEngine.Texture)") \
    X(ZuvevEngine_CanvasRenderer_SetMesh, "(ZuvevEngine.Mesh)") \
    X(ZuvevEngine_CanvasRenderer_Clear, "()") \
    X(ZuvevEngine_CanvasRenderer_get_cull, "()") \
    X(ZuvevEngine_CanvasRenderer_set_cull, "(System.Boolean)") \
    X(ZuvevEngine_CanvasRenderer_get_absoluteDepth, "()") \
    X(ZuvevEngine_CanvasRenderer_get_hasMoved, "()") \
    X(ZuvevEngine_CanvasRenderer_SplitUIVertexStreamsInternal, "(System.Object,System.Object,System.Object,System.Object,System.Object,System.Object,System.Object)") \
    X(ZuvevEngine_CanvasRenderer_SplitIndiciesStreamsInternal, "(System.Object,System.Object)") \
    X(ZuvevEngine_CanvasRenderer_CreateUIVertexStreamInternal, "(System.Object,System.Object,System.Object,System.Object,System.Object,System.Object,System.Object,System.Object)") \
    X(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint, "(ZuvevEngine.RectTransform,ZuvevEngine.Vector2&,ZuvevEngine.Camera)") \
    X(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint, "(ZuvevEngine.Vector2&,ZuvevEngine.Transform,ZuvevEngine.Canvas,ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustRect, "(ZuvevEngine.RectTransform,ZuvevEngine.Canvas,ZuvevEngine.Rect&)")
// The social platform over the game service.
#define ZUVEV_GAME_CENTER_CALLS(X) \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticate, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticated, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Underage, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserImage, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadFriends, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers, "(System.String[])") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievementDescriptions, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievements, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportProgress, "(System.String,System.Double)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportScore, "(System.Int64,System.String)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadScores, "(System.String)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowSpecificLeaderboardUI, "(System.String,System.Int32)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ResetAllAchievements, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowDefaultAchievementBanner, "(System.Boolean)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScores, "(System.String,System.Int32,System.Int32,System.Int32,System.Int32)") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScoresWithUsers, "(System.String,System.Int32,System.String[])") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Loading, "()") \
    X(ZuvevEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose, "()")
// Text generation, fonts and text meshes.
#define ZUVEV_TEXT_RENDERING_CALLS(X) \
    X(ZuvevEngine_Font_get_material, "()") \
    X(ZuvevEngine_Font_HasCharacter, "(System.Char)") \
    X(ZuvevEngine_Font_get_dynamic, "()") \
    X(ZuvevEngine_Font_get_fontSize, "()") \
    X(ZuvevEngine_TextMesh_get_text, "()") \
    X(ZuvevEngine_TextMesh_set_text, "(System.String)") \
    X(ZuvevEngine_TextGenerator_Init, "()") \
    X(ZuvevEngine_TextGenerator_Dispose_cpp, "()") \
    X(ZuvevEngine_TextGenerator_INTERNAL_CALL_Populate_Internal_cpp, \
      "(ZuvevEngine.TextGenerator,System.String,ZuvevEngine.Font,ZuvevEngine.Color&,System.Int32,System.Single,System.Single," \
      "ZuvevEngine.FontStyle,System.Boolean,System.Boolean,System.Int32,System.Int32,ZuvevEngine.VerticalWrapMode," \
      "ZuvevEngine.HorizontalWrapMode,System.Boolean,ZuvevEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single," \
      "System.Boolean,System.Boolean)") \
    X(ZuvevEngine_TextGenerator_INTERNAL_get_rectExtents, "(ZuvevEngine.Rect&)") \
    X(ZuvevEngine_TextGenerator_get_vertexCount, "()") \
    X(ZuvevEngine_TextGenerator_get_lineCount, "()") \
    X(ZuvevEngine_TextGenerator_GetVerticesInternal, "(System.Object)") \
    X(ZuvevEngine_TextGenerator_GetCharactersInternal, "(System.Object)") \
    X(ZuvevEngine_TextGenerator_GetLinesInternal, "(System.Object)")
// Legacy networking: the state stream, players, view IDs, views and message records.
#define ZUVEV_LEGACY_NETWORKING_CALLS(X) \
    X(ZuvevEngine_BitStream_Serializeb, "(System.Int32&)") \
    X(ZuvevEngine_BitStream_Serializec, "(System.Char&)") \
    X(ZuvevEngine_BitStream_Serializes, "(System.Int16&)") \
    X(ZuvevEngine_BitStream_Serializei, "(System.Int32&)") \
    X(ZuvevEngine_BitStream_Serializef, "(System.Single&,System.Single)") \
    X(ZuvevEngine_BitStream_INTERNAL_CALL_Serializeq, "(ZuvevEngine.BitStream,ZuvevEngine.Quaternion&,System.Single)") \
    X(ZuvevEngine_BitStream_INTERNAL_CALL_Serializev, "(ZuvevEngine.BitStream,ZuvevEngine.Vector3&,System.Single)") \
    X(ZuvevEngine_BitStream_INTERNAL_CALL_Serializen, "(ZuvevEngine.BitStream,ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_BitStream_Serialize, "(System.String&)") \
    X(ZuvevEngine_BitStream_get_isReading, "()") \
    X(ZuvevEngine_BitStream_get_isWriting, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetIPAddress, "(System.Int32)") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetPort, "(System.Int32)") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetExternalIP, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetExternalPort, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetLocalIP, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetLocalPort, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetPlayerIndex, "()") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetGUID, "(System.Int32)") \
    X(ZuvevEngine_NetworkPlayer_Internal_GetLocalGUID, "()") \
    X(ZuvevEngine_NetworkViewID_INTERNAL_get_unassigned, "(ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_IsMine, "(ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_GetOwner, "(ZuvevEngine.NetworkViewID&,ZuvevEngine.NetworkPlayer&)") \
    X(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_GetString, "(ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_Compare, "(ZuvevEngine.NetworkViewID&,ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_NetworkView_INTERNAL_CALL_Find, "(ZuvevEngine.NetworkViewID&)") \
    X(ZuvevEngine_NetworkMessageInfo_NullNetworkView, "()")

#define ZUVEV_STRIPPED_INTERNAL_CALLS(X) \
    X(ZuvevEngine_Application_get_isPlaying, "()") \
    X(ZuvevEngine_Application_get_isEditor, "()") \
    X(ZuvevEngine_Application_get_platform, "()") \
    X(ZuvevEngine_Application_get_persistentDataPath, "()") \
    X(ZuvevEngine_Application_get_zuvevVersion, "()") \
    X(ZuvevEngine_Application_OpenURL, "(System.String)") \
    X(ZuvevEngine_Application_set_targetFrameRate, "(System.Int32)") \
    X(ZuvevEngine_Application_get_systemLanguage, "()") \
    X(ZuvevEngine_Application_SetLogCallbackDefined, "(System.Boolean)") \
    X(ZuvevEngine_Application_get_internetReachability, "()") \
    X(ZuvevEngine_Time_get_time, "()") \
    X(ZuvevEngine_Time_get_timeSinceLevelLoad, "()") \
    X(ZuvevEngine_Time_get_deltaTime, "()") \
    X(ZuvevEngine_Time_get_unscaledTime, "()") \
    X(ZuvevEngine_Time_get_unscaledDeltaTime, "()") \
    X(ZuvevEngine_Time_get_fixedDeltaTime, "()") \
    X(ZuvevEngine_Time_get_timeScale, "()") \
    X(ZuvevEngine_Time_set_timeScale, "(System.Single)") \
    X(ZuvevEngine_Time_get_frameCount, "()") \
    X(ZuvevEngine_Time_get_realtimeSinceStartup, "()") \
    X(ZuvevEngine_Input_GetAxis, "(System.String)") \
    X(ZuvevEngine_Input_GetAxisRaw, "(System.String)") \
    X(ZuvevEngine_Input_GetButton, "(System.String)") \
    X(ZuvevEngine_Input_GetButtonDown, "(System.String)") \
    X(ZuvevEngine_Input_GetButtonUp, "(System.String)") \
    X(ZuvevEngine_Input_GetMouseButton, "(System.Int32)") \
    X(ZuvevEngine_Input_GetMouseButtonDown, "(System.Int32)") \
    X(ZuvevEngine_Input_GetMouseButtonUp, "(System.Int32)") \
    X(ZuvevEngine_Input_INTERNAL_get_mousePosition, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Input_INTERNAL_get_mouseScrollDelta, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_Input_get_mousePresent, "()") \
    X(ZuvevEngine_Input_INTERNAL_get_acceleration, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Input_GetTouch, "(System.Int32)") \
    X(ZuvevEngine_Input_get_touchCount, "()") \
    X(ZuvevEngine_Input_set_multiTouchEnabled, "(System.Boolean)") \
    X(ZuvevEngine_Input_set_imeCompositionMode, "(ZuvevEngine.IMECompositionMode)") \
    X(ZuvevEngine_Input_get_compositionString, "()") \
    X(ZuvevEngine_Input_INTERNAL_set_compositionCursorPos, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_DebugLogHandler_Internal_Log, "(ZuvevEngine.LogType,System.String,ZuvevEngine.Object)") \
    X(ZuvevEngine_DebugLogHandler_Internal_LogException, "(System.Exception,ZuvevEngine.Object)") \
    X(ZuvevEngine_Debug_INTERNAL_CALL_DrawLine, "(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.Color&,System.Single,System.Boolean)") \
    X(ZuvevEngine_Debug_get_isDebugBuild, "()") \
    X(ZuvevEngine_GameObject_GetComponent, "(System.Type)") \
    X(ZuvevEngine_GameObject_GetComponentFastPath, "(System.Type,System.IntPtr)") \
    X(ZuvevEngine_GameObject_GetComponentInChildren, "(System.Type,System.Boolean)") \
    X(ZuvevEngine_GameObject_GetComponentInParent, "(System.Type)") \
    X(ZuvevEngine_GameObject_GetComponentsInternal, "(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)") \
    X(ZuvevEngine_GameObject_get_transform, "()") \
    X(ZuvevEngine_GameObject_get_layer, "()") \
    X(ZuvevEngine_GameObject_set_layer, "(System.Int32)") \
    X(ZuvevEngine_GameObject_SetActive, "(System.Boolean)") \
    X(ZuvevEngine_GameObject_get_activeSelf, "()") \
    X(ZuvevEngine_GameObject_get_activeInHierarchy, "()") \
    X(ZuvevEngine_GameObject_get_tag, "()") \
    X(ZuvevEngine_GameObject_set_tag, "(System.String)") \
    X(ZuvevEngine_GameObject_FindGameObjectWithTag, "(System.String)") \
    X(ZuvevEngine_GameObject_SendMessage, "(System.String,System.Object,ZuvevEngine.SendMessageOptions)") \
    X(ZuvevEngine_GameObject_Internal_AddComponentWithType, "(System.Type)") \
    X(ZuvevEngine_GameObject_Internal_CreateGameObject, "(ZuvevEngine.GameObject,System.String)") \
    X(ZuvevEngine_GameObject_Find, "(System.String)") \
    X(ZuvevEngine_Component_get_transform, "()") \
    X(ZuvevEngine_Component_get_gameObject, "()") \
    X(ZuvevEngine_Component_GetComponentFastPath, "(System.Type,System.IntPtr)") \
    X(ZuvevEngine_Component_GetComponent, "(System.String)") \
    X(ZuvevEngine_Component_GetComponentsForListInternal, "(System.Type,System.Object)") \
    X(ZuvevEngine_Component_CompareTag, "(System.String)") \
    X(ZuvevEngine_Component_SendMessageUpwards, "(System.String,System.Object,ZuvevEngine.SendMessageOptions)") \
    X(ZuvevEngine_Component_SendMessage, "(System.String,System.Object,ZuvevEngine.SendMessageOptions)") \
    X(ZuvevEngine_Component_BroadcastMessage, "(System.String,System.Object,ZuvevEngine.SendMessageOptions)") \
    X(ZuvevEngine_Behaviour_get_enabled, "()") \
    X(ZuvevEngine_Behaviour_set_enabled, "(System.Boolean)") \
    X(ZuvevEngine_Behaviour_get_isActiveAndEnabled, "()") \
    X(ZuvevEngine_Transform_INTERNAL_get_position, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_position, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_get_localPosition, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_localPosition, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_localEulerAngles, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_get_rotation, "(ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_rotation, "(ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Transform_INTERNAL_get_localRotation, "(ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_localRotation, "(ZuvevEngine.Quaternion&)") \
    X(ZuvevEngine_Transform_INTERNAL_get_localScale, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_set_localScale, "(ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_get_parentInternal, "()") \
    X(ZuvevEngine_Transform_set_parentInternal, "(ZuvevEngine.Transform)") \
    X(ZuvevEngine_Transform_SetParent, "(ZuvevEngine.Transform,System.Boolean)") \
    X(ZuvevEngine_Transform_INTERNAL_get_worldToLocalMatrix, "(ZuvevEngine.Matrix4x4&)") \
    X(ZuvevEngine_Transform_INTERNAL_CALL_LookAt, "(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_CALL_TransformPoint, "(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_INTERNAL_CALL_InverseTransformPoint, "(ZuvevEngine.Transform,ZuvevEngine.Vector3&,ZuvevEngine.Vector3&)") \
    X(ZuvevEngine_Transform_get_root, "()") \
    X(ZuvevEngine_Transform_get_childCount, "()") \
    X(ZuvevEngine_Transform_SetAsFirstSibling, "()") \
    X(ZuvevEngine_Transform_IsChildOf, "(ZuvevEngine.Transform)") \
    X(ZuvevEngine_Transform_GetChild, "(System.Int32)") \
    X(ZuvevEngine_Light_set_shadows, "(ZuvevEngine.LightShadows)") \
    X(ZuvevEngine_Random_get_value, "()") \
    X(ZuvevEngine_Random_Range, "(System.Single,System.Single)") \
    X(ZuvevEngine_Random_RandomRangeInt, "(System.Int32,System.Int32)") \
    X(ZuvevEngine_Random_GetRandomUnitCircle, "(ZuvevEngine.Vector2&)") \
    X(ZuvevEngine_AsyncOperation_InternalDestroy, "()") \
    X(ZuvevEngine_AsyncOperation_get_isDone, "()") \
    X(ZuvevEngine_AsyncOperation_get_progress, "()") \
    X(ZuvevEngine_AsyncOperation_get_priority, "()") \
    X(ZuvevEngine_AsyncOperation_set_priority, "(System.Int32)") \
    X(ZuvevEngine_AsyncOperation_get_allowSceneActivation, "()") \
    X(ZuvevEngine_AsyncOperation_set_allowSceneActivation, "(System.Boolean)") \
    ZUVEV_OBJECT_MODEL_CALLS(X) \
    ZUVEV_CAMERA_CALLS(X) \
    ZUVEV_ASSET_AND_SCENE_CALLS(X) \
    ZUVEV_MESH_RENDERER_MATERIAL_SCREEN_CALLS(X) \
    ZUVEV_TEXTURE_SPRITE_RECT_TRANSFORM_CALLS(X) \
    ZUVEV_IMGUI_CALLS(X) \
    ZUVEV_MATH_CURVE_GRADIENT_CALLS(X) \
    ZUVEV_DEVICE_SYSTEM_INFO_PREFERENCE_CALLS(X) \
    ZUVEV_SERVICE_KIT_CALLS(X) \
    ZUVEV_NOTIFICATION_KEYBOARD_DOWNLOAD_CALLS(X) \
    ZUVEV_PHYSICS_2D_CALLS(X) \
    ZUVEV_PHYSICS_CALLS(X) \
    ZUVEV_AUDIO_CALLS(X) \
    ZUVEV_PARTICLE_SYSTEM_CALLS(X) \
    ZUVEV_ANIMATION_CALLS(X) \
    ZUVEV_CANVAS_CALLS(X) \
    ZUVEV_GAME_CENTER_CALLS(X) \
    ZUVEV_TEXT_RENDERING_CALLS(X) \
    ZUVEV_LEGACY_NETWORKING_CALLS(X)

#define ZUVEV_DECLARE_REGISTRATION(id, parameters) void Register_##id();
ZUVEV_STRIPPED_INTERNAL_CALLS(ZUVEV_DECLARE_REGISTRATION)

#define ZUVEV_LIST_REGISTRATION(id, parameters) {"Register_" #id, &Register_##id, parameters},

const std::vector<StrippedInternalCall>& StrippedInternalCalls()
{
    static const std::vector<StrippedInternalCall> s_Calls = {ZUVEV_STRIPPED_INTERNAL_CALLS(ZUVEV_LIST_REGISTRATION)};
    return s_Calls;
}
