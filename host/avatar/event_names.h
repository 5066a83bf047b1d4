#pragma once

/// The names of the editor's events on the launcher's event bus. Each text is its constant's own name, since
/// a hosting page listens for the texts; those marked "not raised" are names that pages may know but that no
/// operation sends.
namespace Tavrin::Avatar::EventNames {

inline constexpr const char* INITIALIZED_COMPLATED_EVENT = "INITIALIZED_COMPLATED_EVENT";
/// No data.
inline constexpr const char* SET_ELEMENT_DATA_COMPLATED = "SET_ELEMENT_DATA_COMPLATED";
/// The configuration's JSON text.
inline constexpr const char* EXPORT_AVATAR_CONFIG_COMPLATED = "EXPORT_AVATAR_CONFIG_COMPLATED";
/// Not raised.
inline constexpr const char* GET_ELEMENT_DATA = "GET_ELEMENT_DATA";
/// The skeleton object.
inline constexpr const char* COMBINE_AVATAR_COMPLATED = "COMBINE_AVATAR_COMPLATED";
/// Not raised.
inline constexpr const char* PREVIEW_COMPLATED = "PREVIEW_COMPLATED";
/// The slot number, an integer.
inline constexpr const char* CLEAR_ELMENT_DATA_COMPLATED = "CLEAR_ELMENT_DATA_COMPLATED";
inline constexpr const char* IMPORT_CONFIG_COMPLATED = "IMPORT_CONFIG_COMPLATED";
/// Not raised.
inline constexpr const char* DOWNLOAD_ASSET_FAILUR = "DOWNLOAD_ASSET_FAILUR";
/// Not raised.
inline constexpr const char* DOWNLOAD_ASSET_START = "DOWNLOAD_ASSET_START";
/// Not raised.
inline constexpr const char* DOWNLOAD_ASSET_SUCCESS = "DOWNLOAD_ASSET_SUCCESS";
/// The picked file's bytes.
inline constexpr const char* OPEN_FILE_COMPLATED = "OPEN_FILE_COMPLATED";
/// The new part record's JSON, or the empty text when the upload failed.
inline constexpr const char* UPLOAD_ELEMENT_ASSET_COMPLATED = "UPLOAD_ELEMENT_ASSET_COMPLATED";
/// Not raised.
inline constexpr const char* UPLOAD_ELEMENT_ASSET_FAIL = "UPLOAD_ELEMENT_ASSET_FAIL";
/// An error text for the page (ErrorInfo).
inline constexpr const char* ERROR_MESSAGE_NOTICE = "ERROR_MESSAGE_NOTICE";
/// The layer's name.
inline constexpr const char* CREATE_LAYER_COMPLETED = "CREATE_LAYER_COMPLETED";
/// The part drawing.
inline constexpr const char* GRAFFITI_INITIALIZED_COMPLETED = "GRAFFITI_INITIALIZED_COMPLETED";
inline constexpr const char* NOTICE_SAVED_GRAFFITI_DATA = "NOTICE_SAVED_GRAFFITI_DATA";
inline constexpr const char* IMPORT_GRAFFITI_TEXTURE_COMPLETED = "IMPORT_GRAFFITI_TEXTURE_COMPLETED";
inline constexpr const char* IMPORT_GRAFFITI_DATA_COMPLETED = "IMPORT_GRAFFITI_DATA_COMPLETED";
/// The part record's JSON, or the empty text.
inline constexpr const char* SAVED_GRAFFITI_DATA_COMPLETED = "SAVED_GRAFFITI_DATA_COMPLETED";
/// The layer's name.
inline constexpr const char* DELETE_LAYER_COMPLETED = "DELETE_LAYER_COMPLETED";
/// The part record's JSON, or the empty text.
inline constexpr const char* PUBLISHING_GRAFFITI_COMPLETED = "PUBLISHING_GRAFFITI_COMPLETED";
/// Not raised.
inline constexpr const char* PUBLISHING_GRAFFITI_FAIL = "PUBLISHING_GRAFFITI_FAIL";
/// The empty text.
inline constexpr const char* SORT_LAYER_SUCCESSFLY = "SORT_LAYER_SUCCESSFLY";

}  // namespace Tavrin::Avatar::EventNames
