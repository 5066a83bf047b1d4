#pragma once

/// The texts the editor reports with ERROR_MESSAGE_NOTICE or records as a task's failure. "{0}" and "{1}" are
/// filled by whoever raises them (Client::Console::Format).
namespace Tavrin::Avatar::ErrorInfo {

inline constexpr const char* CONFIG_DATA_IS_NULL_OR_EMPTY = "the import config data is null or empty";
inline constexpr const char* ELEMENT_GROUP_IS_NULL_OR_EMPTY = "Element Group Cannot be Null or Empty";
inline constexpr const char* ELEMENT_GROUP_NOT_THE_SAME =
    "Element Group is not the same current group:{0} target group:{1}";
inline constexpr const char* NOT_FIND_THE_ELEMENT_DATA = "Not find the element data";
inline constexpr const char* LAYER_OUT_LIMIT_COUNT = "To reach the maximum number of floors";
inline constexpr const char* NOT_FIND_TATH_LAYER = "Not find the layer name:{0}";
inline constexpr const char* NOT_INITIALIZED_PAINT_DATA = "not initialized the paint data";
inline constexpr const char* INITIALIZED_GRAFFITI_FAIL = "Initialized the graffiti fail:{0}";
inline constexpr const char* NOT_INITIALIZED_AVATAR = "Please Initialized the avatar";
inline constexpr const char* NOT_INITIALIZED_DRAWING = "Please Initialized the drawing";
inline constexpr const char* NOT_FIND_THE_ELEMENT_POINT = "Not find the element point";
/// Whoever raises it appends a digit that tells which load failed.
inline constexpr const char* NOT_FIND_THE_ELEMENT_ASSET = "Not find the asset:{0}";
inline constexpr const char* UPLOAD_AVATAR_ICON_FAIL = "upload avatar icon fail";
inline constexpr const char* THE_ELEMENT_DATA_CAN_NOT_BE_NULL_OR_EMPTY =
    "can't be set the null or empty element data";
inline constexpr const char* LOAD_FILE_FAIL = "load file fail:{0}";
inline constexpr const char* IMPORT_AVATAR_CONFIG_FAIL = "import avatar config fail:{0}";
inline constexpr const char* Please_set_the_model_first_before_setting_the_map =
    "Please set the model first before setting the map{0}";

// Raised by this launcher where the bytes it is handed are no picture, and where a skeleton never arrived.
inline constexpr const char* NOT_AN_IMAGE = "the file is not a picture that can be read";
inline constexpr const char* BASIC_SKELETON_NOT_FIND = "basic skeleton not find";

}  // namespace Tavrin::Avatar::ErrorInfo
