/*
 * Turns host names into numeric addresses, either while the caller waits or on a detached thread
 * that answers through an event loop. The look-up, its thread and the posted handler share one
 * State, whose mutex guards the loop pointer and the callback. Resolving happens without that
 * mutex; it is taken to post the answer and again to deliver it. The destructor clears both
 * fields, which stops a late answer at either step.
 */
#include "engine/io/endpoint.h"

#include <netdb.h>

#include <array>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/io/event_loop.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

// Accepts 0 to 65535. The casts to 16 bits rely on this: 65536 would turn into port 0.
void CheckPort(const std::string& host, int port) {
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max()) {
        throw IoError("cannot reach " + host + ": there is no port " + std::to_string(port));
    }
}

}  // namespace

std::vector<Endpoint> Resolve(const std::string& host, int port) {
    CheckPort(host, port);
    // With no socket type given, getaddrinfo may list one address several times, once for each
    // type.
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &first)) {
        throw IoError("cannot resolve \"" + host + "\": " + gai_strerror(error));
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> cleanup(first, freeaddrinfo);

    std::vector<Endpoint> endpoints;
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
        std::array<char, NI_MAXHOST> text;
        // An address that cannot be written as a number is left out, so the list may come back
        // empty without an error.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0,
                        NI_NUMERICHOST) == 0) {
            endpoints.push_back({text.data(), static_cast<std::uint16_t>(port)});
        }
    }
    return endpoints;
}

struct HostLookup::State {
    // Held while `done` runs, so that a look-up destroyed on another thread waits for it; recursive, as
    // `done` may destroy the look-up itself.
    std::recursive_mutex mutex;
    EventLoop* loop;  ///< None once the look-up is gone.
    Done done;
};

HostLookup::HostLookup(EventLoop& loop, const std::string& host, int port, Done done)
    : state_(std::make_shared<State>()) {
    CheckPort(host, port);
    state_->loop = &loop;
    state_->done = std::move(done);
    // Holds the state and not `this`, as the thread may outlive the look-up. The resolver is
    // copied here, on the caller's thread, so replacing it later does not affect a look-up under
    // way.
    const auto ask = [state = state_, host, port, resolve = resolver] {
        std::vector<Endpoint> endpoints;
        std::string error;
        try {
            endpoints = resolve(host, port);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // Held across the post as well, so that the look-up, and after it the loop, cannot go
        // between the check and the use of the pointer.
        const std::lock_guard lock(state->mutex);
        if (!state->loop) return;
        state->loop->Post([state, endpoints = std::move(endpoints), error = std::move(error)]() mutable {
            const std::lock_guard lock(state->mutex);
            if (!state->done) return;
            // Moved out first: `done` may destroy the look-up, whose destructor clears the stored
            // function, and that must not be the one running.
            const Done done = std::exchange(state->done, nullptr);
            done(std::move(endpoints), error);
        });
    };
    try {
        std::thread(ask).detach();
    } catch (const std::system_error& error) {
        throw IoError("cannot resolve \"" + host + "\": " + error.what());
    }
}

HostLookup::~HostLookup() {
    const std::lock_guard lock(state_->mutex);
    state_->loop = nullptr;
    state_->done = nullptr;
}

}  // namespace engine::io
