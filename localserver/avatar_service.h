#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace localserver {

/// The avatar editor's files, which the build makes: skeletons, part models, their textures and icons under
/// "avatar/files/android/", and the list of published parts of a skeleton group under
/// "avatar/api/v1/items/base?model_name=".
void ServeAvatars(httplib::Server& http, std::function<std::string()> base_url);

}  // namespace localserver
