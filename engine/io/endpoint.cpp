#include "engine/io/endpoint.h"

#include <netdb.h>

#include <array>
#include <limits>
#include <memory>

#include "engine/io/io_error.h"

namespace engine::io {

std::vector<Endpoint> Resolve(const std::string& host, int port) {
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max()) {
        throw IoError("cannot reach " + host + ": there is no port " + std::to_string(port));
    }
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &first)) {
        throw IoError("cannot resolve \"" + host + "\": " + gai_strerror(error));
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> cleanup(first, freeaddrinfo);

    std::vector<Endpoint> endpoints;
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
        std::array<char, NI_MAXHOST> text;
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0,
                        NI_NUMERICHOST) == 0) {
            endpoints.push_back({text.data(), static_cast<std::uint16_t>(port)});
        }
    }
    return endpoints;
}

}  // namespace engine::io
