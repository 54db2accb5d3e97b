// The registration list: every internal call the shipped script code uses,
// once, with the parameter list its script-side caller looks it up with.
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

// Each area keeps its names in a block of its own.

// Object and MonoBehaviour.
#define ZUVEV_OBJECT_MODEL_CALLS(X)

// Camera.
#define ZUVEV_CAMERA_CALLS(X)

// Assets, resources, scenes and playables.
#define ZUVEV_ASSET_AND_SCENE_CALLS(X)

// Meshes, renderers, materials, screen and quality settings.
#define ZUVEV_MESH_RENDERER_MATERIAL_SCREEN_CALLS(X)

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

// Math, curves and gradients.
#define ZUVEV_MATH_CURVE_GRADIENT_CALLS(X)

// Device, system information and preferences.
#define ZUVEV_DEVICE_SYSTEM_INFO_PREFERENCE_CALLS(X)

// Notifications, the on-screen keyboard and downloads.
#define ZUVEV_NOTIFICATION_KEYBOARD_DOWNLOAD_CALLS(X)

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
    ZUVEV_MATH_CURVE_GRADIENT_CALLS(X) \
    ZUVEV_DEVICE_SYSTEM_INFO_PREFERENCE_CALLS(X) \
    ZUVEV_NOTIFICATION_KEYBOARD_DOWNLOAD_CALLS(X)

#define ZUVEV_DECLARE_REGISTRATION(id, parameters) void Register_##id();
ZUVEV_STRIPPED_INTERNAL_CALLS(ZUVEV_DECLARE_REGISTRATION)

#define ZUVEV_LIST_REGISTRATION(id, parameters) {"Register_" #id, &Register_##id, parameters},

const std::vector<StrippedInternalCall>& StrippedInternalCalls()
{
    static const std::vector<StrippedInternalCall> s_Calls = {ZUVEV_STRIPPED_INTERNAL_CALLS(ZUVEV_LIST_REGISTRATION)};
    return s_Calls;
}
