#pragma once
// The callback types that scripts may fill, one row each, in registration order:
//   X(number, script module, script name, C++ name, host signature)
// The C++ name is the factory's creator name (the type's full script name with dots as
// underscores); everything per type (creator, check, push, adapter, do-nothing callback,
// script constructor) is generated from the row. A number missing here is a type whose host
// layer does not exist yet; adding it is adding its row (see docs/ARCHITECTURE.md).

#define HALL_DELEGATE_ROWS(X)                                                                        \
  X(1, "Lang", "Action", Lang_Action, void())                                                        \
  X(2, "Lang", "Predicate_int", Lang_Predicate_int, bool(int))                                       \
  X(3, "Lang", "Action_int", Lang_Action_int, void(int))                                             \
  X(4, "Lang", "Comparison_int", Lang_Comparison_int, int(int, int))                                 \
  X(5, "Lang", "Func_int_int", Lang_Func_int_int, int(int))                                          \
  X(6, "Engine.Events", "EventAction", Engine_Events_EventAction, void())                            \
  X(7, "Tween", "TweenCallback", Tween_TweenCallback, void())                                        \
  X(8, "Tween", "TweenCallback_int", Tween_TweenCallback_int, void(int))                             \
  X(9, "Engine.Application", "AdvertisingIdentifierCallback",                                        \
    Engine_Application_AdvertisingIdentifierCallback, void(std::string, bool, std::string))          \
  X(10, "Engine.Application", "LowMemoryCallback", Engine_Application_LowMemoryCallback, void())      \
  X(11, "Engine.Application", "LogCallback", Engine_Application_LogCallback,                         \
    void(std::string, std::string, engine::LogLevel))                                                \
  X(12, "Lang", "Action_bool", Lang_Action_bool, void(bool))                                         \
  X(13, "Lang", "Action_string", Lang_Action_string, void(std::string))                              \
  X(14, "Lang", "Func_bool", Lang_Func_bool, bool())                                                 \
  X(15, "Engine.RectTransform", "DrivenPropertiesCallback", Engine_RectTransform_DrivenPropertiesCallback, \
    void(engine::RectTransform*))                                                                    \
  X(16, "Engine.Camera", "CameraCallback", Engine_Camera_CameraCallback, void(engine::Camera*))      \
  X(17, "Engine.AudioClip", "SampleReaderCallback", Engine_AudioClip_SampleReaderCallback,           \
    void(std::vector<float>))                                                                        \
  X(18, "Engine.AudioClip", "SetPositionCallback", Engine_AudioClip_SetPositionCallback, void(int))  \
  X(19, "Engine.UI.InputField", "CharValidator", Engine_UI_InputField_CharValidator,                 \
    char16_t(std::string, int, char16_t))                                                            \
  X(20, "Lang", "Action_Engine_RectTransform_int", Lang_Action_Engine_RectTransform_int,             \
    void(engine::RectTransform*, int))                                                               \
  X(21, "Lang", "Action_Engine_Transform_int", Lang_Action_Engine_Transform_int,                     \
    void(engine::Transform*, int))                                                                   \
  X(22, "Engine.Font", "TextureRebuildCallback", Engine_Font_TextureRebuildCallback, void())         \
  X(23, "Lang", "Action_Engine_Font", Lang_Action_Engine_Font, void(engine::Font*))                  \
  X(24, "Lang", "Predicate_Engine_UI_Dropdown_Option", Lang_Predicate_Engine_UI_Dropdown_Option,      \
    bool(std::shared_ptr<engine::DropdownOption>))                                                  \
  X(25, "Lang", "Action_Engine_UI_Dropdown_Option", Lang_Action_Engine_UI_Dropdown_Option,            \
    void(std::shared_ptr<engine::DropdownOption>))                                                  \
  X(26, "Lang", "Comparison_Engine_UI_Dropdown_Option", Lang_Comparison_Engine_UI_Dropdown_Option,    \
    int(std::shared_ptr<engine::DropdownOption>, std::shared_ptr<engine::DropdownOption>))          \
  X(27, "Engine.Canvas", "WillRenderCanvases", Engine_Canvas_WillRenderCanvases, void())             \
  X(28, "Lang", "Action_Engine_AsyncOperation", Lang_Action_Engine_AsyncOperation,                   \
    void(std::shared_ptr<engine::AsyncOperation>))                                                   \
  X(29, "Lang", "Action_Engine_ObjectArray", Lang_Action_Engine_ObjectArray,                         \
    void(std::vector<engine::Object*>))                                                              \
  X(30, "Lang", "Action_Engine_Object", Lang_Action_Engine_Object, void(engine::Object*))            \
  X(37, "Tween.Core", "Getter_float", Tween_Core_Getter_float, float())                              \
  X(38, "Tween.Core", "Setter_float", Tween_Core_Setter_float, void(float))                          \
  X(39, "Tween.Core", "Getter_double", Tween_Core_Getter_double, double())                           \
  X(40, "Tween.Core", "Setter_double", Tween_Core_Setter_double, void(double))                       \
  X(41, "Tween.Core", "Getter_int", Tween_Core_Getter_int, int())                                    \
  X(42, "Tween.Core", "Setter_int", Tween_Core_Setter_int, void(int))                                \
  X(43, "Tween.Core", "Getter_uint", Tween_Core_Getter_uint, std::uint32_t())                        \
  X(44, "Tween.Core", "Setter_uint", Tween_Core_Setter_uint, void(std::uint32_t))                    \
  X(45, "Tween.Core", "Getter_long", Tween_Core_Getter_long, std::int64_t())                         \
  X(46, "Tween.Core", "Setter_long", Tween_Core_Setter_long, void(std::int64_t))                     \
  X(47, "Tween.Core", "Getter_ulong", Tween_Core_Getter_ulong, std::uint64_t())                      \
  X(48, "Tween.Core", "Setter_ulong", Tween_Core_Setter_ulong, void(std::uint64_t))                  \
  X(49, "Tween.Core", "Getter_string", Tween_Core_Getter_string, std::string())                      \
  X(50, "Tween.Core", "Setter_string", Tween_Core_Setter_string, void(std::string))                  \
  X(51, "Tween.Core", "Getter_Engine_Vector2", Tween_Core_Getter_Engine_Vector2, engine::Vector2())   \
  X(52, "Tween.Core", "Setter_Engine_Vector2", Tween_Core_Setter_Engine_Vector2,                     \
    void(engine::Vector2))                                                                           \
  X(53, "Tween.Core", "Getter_Engine_Vector3", Tween_Core_Getter_Engine_Vector3, engine::Vector3())   \
  X(54, "Tween.Core", "Setter_Engine_Vector3", Tween_Core_Setter_Engine_Vector3,                     \
    void(engine::Vector3))                                                                           \
  X(55, "Tween.Core", "Getter_Engine_Vector4", Tween_Core_Getter_Engine_Vector4, engine::Vector4())   \
  X(56, "Tween.Core", "Setter_Engine_Vector4", Tween_Core_Setter_Engine_Vector4,                     \
    void(engine::Vector4))                                                                           \
  X(57, "Tween.Core", "Getter_Engine_Quaternion", Tween_Core_Getter_Engine_Quaternion,               \
    engine::Quaternion())                                                                            \
  X(58, "Tween.Core", "Setter_Engine_Quaternion", Tween_Core_Setter_Engine_Quaternion,               \
    void(engine::Quaternion))                                                                        \
  X(59, "Tween.Core", "Getter_Engine_Color", Tween_Core_Getter_Engine_Color, engine::Color())         \
  X(60, "Tween.Core", "Setter_Engine_Color", Tween_Core_Setter_Engine_Color, void(engine::Color))     \
  X(61, "Tween.Core", "Getter_Engine_Rect", Tween_Core_Getter_Engine_Rect, engine::Rect())            \
  X(62, "Tween.Core", "Setter_Engine_Rect", Tween_Core_Setter_Engine_Rect, void(engine::Rect))        \
  X(63, "Tween.Core", "Getter_Engine_RectOffset", Tween_Core_Getter_Engine_RectOffset,               \
    std::shared_ptr<engine::RectOffset>())                                                           \
  X(64, "Tween.Core", "Setter_Engine_RectOffset", Tween_Core_Setter_Engine_RectOffset,               \
    void(std::shared_ptr<engine::RectOffset>))                                                       \
  X(65, "TouchTriggerUtility", "VoidDelegate", TouchTriggerUtility_VoidDelegate,                     \
    void(engine::Node*))                                                                             \
  X(66, "CollisionTriggerUtility", "VoidDelegate", CollisionTriggerUtility_VoidDelegate,             \
    void(engine::Node*, engine::Node*))                                                              \
  X(67, "Tebrix_NotificationToLua", "DelegateOnSupportScreenRotate",                                 \
    Tebrix_NotificationToLua_DelegateOnSupportScreenRotate, void(int))                               \
  X(68, "Tebrix_NotificationToLua", "DelegateOnAdaptScreenListener",                                 \
    Tebrix_NotificationToLua_DelegateOnAdaptScreenListener, void(float))                             \
  X(69, "Tebrix_NotificationToLua", "DelegateOnPhoneLocationResponseResult",                         \
    Tebrix_NotificationToLua_DelegateOnPhoneLocationResponseResult,                                  \
    void(std::string, std::string, std::string))                                                     \
  X(70, "Tebrix_NotificationToLua", "DelegateOnBaiduLocationResponseResult",                         \
    Tebrix_NotificationToLua_DelegateOnBaiduLocationResponseResult, void(std::string, std::string))  \
  X(71, "Tebrix_NotificationToLua", "DelegateOnBaiduCDTansformResponseResult",                       \
    Tebrix_NotificationToLua_DelegateOnBaiduCDTansformResponseResult, void(std::string, std::string)) \
  X(72, "Tebrix_NotificationToLua", "DelegateOnBaiduDistanceResponseResult",                         \
    Tebrix_NotificationToLua_DelegateOnBaiduDistanceResponseResult, void(std::string, std::string))  \
  X(73, "Tebrix_NotificationToLua", "DelegateOnIOSPurchesResult",                                    \
    Tebrix_NotificationToLua_DelegateOnIOSPurchesResult, void(std::string))                          \
  X(74, "Tebrix_NotificationToLua", "DelegateOnIOSPurchesFailed",                                    \
    Tebrix_NotificationToLua_DelegateOnIOSPurchesFailed, void(std::string))                          \
  X(75, "Tebrix_NotificationToLua", "DelegateOnPause", Tebrix_NotificationToLua_DelegateOnPause,     \
    void())                                                                                          \
  X(76, "Tebrix_NotificationToLua", "DelegateOnResume", Tebrix_NotificationToLua_DelegateOnResume,   \
    void())                                                                                          \
  X(77, "Tebrix_NotificationToLua", "DelegateOnMenuBack", Tebrix_NotificationToLua_DelegateOnMenuBack, \
    void())                                                                                          \
  X(78, "Tebrix_NotificationToLua", "DelegatePickPhotoBack",                                         \
    Tebrix_NotificationToLua_DelegatePickPhotoBack, void(std::string))                               \
  X(79, "Tebrix_NotificationToLua", "DelegatePickPhotoBytesBack",                                    \
    Tebrix_NotificationToLua_DelegatePickPhotoBytesBack, void(std::vector<std::uint8_t>))            \
  X(80, "Tebrix_NotificationToLua", "DelegatePickIOSPhotoBack",                                      \
    Tebrix_NotificationToLua_DelegatePickIOSPhotoBack, void(std::vector<std::uint8_t>, int))         \
  X(81, "Tebrix_NotificationToLua", "DelegateCloudMessageReceived",                                  \
    Tebrix_NotificationToLua_DelegateCloudMessageReceived,                                           \
    void(std::string, std::string, std::string, std::string))                                        \
  X(82, "Tebrix_NotificationToLua", "DelegateOnUrlOpenApplication",                                  \
    Tebrix_NotificationToLua_DelegateOnUrlOpenApplication, void())                                   \
  X(83, "Tebrix_NotificationToLua", "DelegateOnGetDisScreenShotBack",                                \
    Tebrix_NotificationToLua_DelegateOnGetDisScreenShotBack, void(std::vector<std::uint8_t>))        \
  X(84, "Tebrix_NotificationToLua", "DelegateOnClickFloatActionButton",                              \
    Tebrix_NotificationToLua_DelegateOnClickFloatActionButton, void(std::string))                    \
  X(85, "Tebrix_NotificationToLua", "DelegateOnAppRateCallBack",                                     \
    Tebrix_NotificationToLua_DelegateOnAppRateCallBack, void(std::string))                           \
  X(86, "Tebrix_NotificationToLua", "DelegateOnOperationUnreadChangedCallback",                      \
    Tebrix_NotificationToLua_DelegateOnOperationUnreadChangedCallback, void(bool))                   \
  X(87, "Tebrix_NotificationToLua", "DelegateOnGooglePlayPayCallback",                               \
    Tebrix_NotificationToLua_DelegateOnGooglePlayPayCallback, void(std::string))                     \
  X(88, "Tebrix_NotificationToLua", "DelegateOnGooglePlayConsumeCallback",                           \
    Tebrix_NotificationToLua_DelegateOnGooglePlayConsumeCallback, void(std::string))                 \
  X(89, "Tebrix_NotificationToLua", "DelegateFirebaseMsgReceived",                                   \
    Tebrix_NotificationToLua_DelegateFirebaseMsgReceived, void(std::string))                         \
  X(90, "Tebrix_NotificationToLua", "KeyboardBecameVisible",                                         \
    Tebrix_NotificationToLua_KeyboardBecameVisible, void(std::string))                               \
  X(91, "Tebrix_NotificationToLua", "KeyboardBecameHidden",                                          \
    Tebrix_NotificationToLua_KeyboardBecameHidden, void(std::string))                                \
  X(92, "RichTextDelegateUtil", "StringDelegate", RichTextDelegateUtil_StringDelegate,               \
    void(std::string))                                                                               \
  X(93, "Lang", "Action_float", Lang_Action_float, void(float))                                      \
  X(94, "Tarnel.Simplifier", "ProgressDelegate", Tarnel_Simplifier_ProgressDelegate,                 \
    void(std::string, std::string, float))                                                           \
  X(95, "Lang", "Action_TextMesh_MeshTextInfo", Lang_Action_TextMesh_MeshTextInfo,                   \
    void(std::shared_ptr<engine::MeshTextInfo>))                                                     \
  X(96, "Lang", "Action_string_string_LuaByteBuffer", Lang_Action_string_string_LuaByteBuffer,       \
    void(std::string, std::string, script::LuaByteBuffer))                                           \
  X(97, "Lang", "Action_ushort_LuaByteBuffer", Lang_Action_ushort_LuaByteBuffer,                     \
    void(std::uint16_t, script::LuaByteBuffer))                                                      \
  X(98, "Lang", "Action_mom_Result", Lang_Action_mom_Result, void(mom::Result))                      \
  X(99, "Lang", "Func_string", Lang_Func_string, std::string())                                      \
  X(100, "Http", "RequestFinished", Http_RequestFinished,                                           \
    void(std::shared_ptr<engine::HttpRequest>, std::shared_ptr<engine::HttpResponse>))                \
  X(101, "Http", "UploadProgress", Http_UploadProgress,                                              \
    void(std::shared_ptr<engine::HttpRequest>, std::int64_t, std::int64_t))                          \
  X(102, "Http", "DownloadProgress", Http_DownloadProgress, void(std::shared_ptr<engine::HttpRequest>, int, int)) \
  X(103, "Lang", "Func_Http_Request_Http_Certificate_Http_CertificateChain_bool",                   \
    Lang_Func_Http_Request_Http_Certificate_Http_CertificateChain_bool,                              \
    bool(std::shared_ptr<engine::HttpRequest>, std::shared_ptr<engine::HttpCertificate>,              \
         std::shared_ptr<engine::HttpCertificateChain>))                                             \
  X(104, "Http", "BeforeRedirection", Http_BeforeRedirection,                                        \
    bool(std::shared_ptr<engine::HttpRequest>, std::shared_ptr<engine::HttpResponse>,                 \
         std::shared_ptr<engine::HttpUri>))                                                          \
  X(105, "Http", "HeaderEnumeration", Http_HeaderEnumeration, void(std::string, std::vector<std::string>)) \
  X(106, "", "Tebrix_CSFunction", Tebrix_CSFunction, void(script::ObjectArray))                      \
  X(107, "Lang", "Action_Engine_Transform_int_int", Lang_Action_Engine_Transform_int_int,            \
    void(engine::Transform*, int, int))                                                              \
  X(108, "Lang", "Action_Engine_Transform", Lang_Action_Engine_Transform, void(engine::Transform*))  \
  X(109, "Scroller.Lists", "CellViewVisibilityChanged", Scroller_Lists_CellViewVisibilityChanged,     \
    void(engine::ListCellView*))                                                                     \
  X(110, "Scroller.Lists", "CellViewWillRecycle", Scroller_Lists_CellViewWillRecycle,                 \
    void(engine::ListCellView*))                                                                     \
  X(111, "Scroller.Lists", "ScrollerScrolled", Scroller_Lists_ScrollerScrolled,                       \
    void(engine::ListScroller*, engine::Vector2, float))                                             \
  X(112, "Scroller.Lists", "ScrollerSnapped", Scroller_Lists_ScrollerSnapped, void(engine::ListScroller*, int, int)) \
  X(113, "Scroller.Lists", "ScrollerScrollingChanged", Scroller_Lists_ScrollerScrollingChanged,       \
    void(engine::ListScroller*, bool))                                                               \
  X(114, "Scroller.Lists", "ScrollerTweeningChanged", Scroller_Lists_ScrollerTweeningChanged,         \
    void(engine::ListScroller*, bool))                                                               \
  X(115, "Lang", "Action_string_float", Lang_Action_string_float, void(std::string, float))          \
  X(116, "Lang", "Action_int_bool", Lang_Action_int_bool, void(int, bool))                           \
  X(117, "Lang", "Action_string_bool", Lang_Action_string_bool, void(std::string, bool))             \
  X(118, "Lang", "Action_string_int_float_float", Lang_Action_string_int_float_float,                \
    void(std::string, int, float, float))                                                            \
  X(119, "Lang", "Action_string_Engine_Transform", Lang_Action_string_Engine_Transform,              \
    void(std::string, engine::Transform*))                                                           \
  X(120, "Tovrak_EventTriggerUtility", "VoidDelegate", Tovrak_EventTriggerUtility_VoidDelegate,       \
    void(std::shared_ptr<engine::PointerData>))                                                     \
  X(121, "", "CallBack_Tovrak_ScrollFlowItem", CallBack_Tovrak_ScrollFlowItem,                       \
    void(engine::Component*))                                                                        \
  X(122, "", "ClickCallBack_Tovrak_ScrollFlowItem", ClickCallBack_Tovrak_ScrollFlowItem,             \
    void(engine::Component*))                                                                        \
  X(123, "", "DragCallBack", DragCallBack, void())                                                   \
  X(124, "", "AnimCallback", AnimCallback, void())                                                   \
  X(125, "Tovrak_NotificationToLua", "DelegateOnIsMousePointCollisionIndex",                         \
    Tovrak_NotificationToLua_DelegateOnIsMousePointCollisionIndex, void(engine::Vector3))            \
  X(126, "Tovrak_NotificationToLua", "DelegateOnIsMousePointBossIndex",                              \
    Tovrak_NotificationToLua_DelegateOnIsMousePointBossIndex, void(int, engine::Vector3))            \
  X(127, "Tovrak_NotificationToLua", "DelegateOnIsMousePointNormalIndex",                            \
    Tovrak_NotificationToLua_DelegateOnIsMousePointNormalIndex, void(int, engine::Vector3))          \
  X(128, "Tovrak_NotificationToLua", "DelegateOnMonsterTriggerEnter",                                \
    Tovrak_NotificationToLua_DelegateOnMonsterTriggerEnter, void(int, int, script::LuaTable))        \
  X(129, "Tovrak_NotificationToLua", "DelegateOnWeaponTriggerEnter",                                 \
    Tovrak_NotificationToLua_DelegateOnWeaponTriggerEnter, void(int, int))                           \
  X(130, "Tovrak_NotificationToLua", "DelegateOnChangeToRoomCamera",                                 \
    Tovrak_NotificationToLua_DelegateOnChangeToRoomCamera, void())                                   \
  X(131, "Tovrak_NotificationToLua", "DelegateOnChangeToBattleCamera",                               \
    Tovrak_NotificationToLua_DelegateOnChangeToBattleCamera, void())                                 \
  X(132, "DDS_NotificationToLua", "DelegateOnMonsterTriggerEnter",                                   \
    DDS_NotificationToLua_DelegateOnMonsterTriggerEnter, void(int, int, int))                        \
  X(133, "DDS_NotificationToLua", "DelegateOnWeaponTriggerEnter",                                    \
    DDS_NotificationToLua_DelegateOnWeaponTriggerEnter, void(int, int))                              \
  X(134, "DDS_NotificationToLua", "DelegateOnEmptyTriggerEnter",                                     \
    DDS_NotificationToLua_DelegateOnEmptyTriggerEnter, void(float, float, float))
