#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace localserver {

/// The names that the server goes by, which tell its clients' requests from those that a web page of any
/// site the player visits can make the browser on his machine send to it.
struct OwnNames {
    std::string address;      ///< Where it listens.
    std::string public_host;  ///< What clients are told to connect to, when set.
};

/// Why a request is taken for another site's, or empty when it is not. While the server listens on this
/// machine alone, a request must name it, or this machine, in its Host: a page whose name a site's own
/// name server points at this machine names that site. A request that may change something must not
/// carry the Origin of a page other than one of the server's own, which a browser always adds and no
/// client of ours sends. A request without those headers is no browser's.
std::string_view OtherSiteRefusal(const OwnNames& names, std::string_view method,
                                  std::optional<std::string_view> host,
                                  std::optional<std::string_view> origin);

}  // namespace localserver
