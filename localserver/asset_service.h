#pragma once

#include <functional>
#include <string>

namespace engine::io {
class EventLoop;
}

namespace httplib {
class Server;
}

namespace localserver {

class Services;

/// The launcher's files: resource downloads under "assets/android/", the matter upload service under
/// "avatar/resource/v1/matter/" and an object store under "store/". Uploaded bytes live on disk by their MD5,
/// so no name a client sends becomes a path.
void ServeAssets(httplib::Server& http, engine::io::EventLoop& loop, Services& services,
                 std::function<std::string()> base_url);

/// Whether a request may carry a body larger than a form: only uploads may.
bool TakesLargeBody(const std::string& method, const std::string& path);

}  // namespace localserver
