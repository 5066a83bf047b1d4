#pragma once

#include <memory>
#include <string>

#include "engine/io/http_client.h"

namespace Tavrin::Web {

/// A client of an object store: one object is PUT to {endpoint}/{bucket}/{key}, signed with the access key's
/// secret, which itself never travels.
class ObjectStore {
public:
    ObjectStore(std::string endpoint, std::string key_id, std::string secret);

    /// The PUT of the bytes as the object, unsent.
    engine::io::HttpCall PutObject(const std::string& bucket, const std::string& key,
                                   std::shared_ptr<const std::string> bytes) const;

private:
    std::string endpoint_;
    std::string key_id_;
    std::string secret_;
};

}  // namespace Tavrin::Web
