#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "localserver/server.h"

namespace fuzz {

/// A server that runs in this process, on a folder of its own that goes with it. Every refusal is logged,
/// which would drown the fuzzer's own lines: only errors are shown, and every line is handed to `heard`.
class ServerInProcess {
public:
    using Heard = std::function<void(std::string_view)>;

    explicit ServerInProcess(const std::string& name, Heard heard = {}) : folder_(MakeFolder(name)) {
        previous_sink_ =
            engine::Log::SetSink([heard = std::move(heard)](engine::LogLevel level, std::string_view line) {
                if (level == engine::LogLevel::kError)
                    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
                if (heard) heard(line);
            });
        server_.emplace(localserver::Settings{.data_dir = folder_, .robots = 2});
    }
    ~ServerInProcess() {
        server_.reset();
        engine::Log::SetSink(previous_sink_);
        std::filesystem::remove_all(folder_);
    }
    ServerInProcess(const ServerInProcess&) = delete;
    ServerInProcess& operator=(const ServerInProcess&) = delete;

    /// With the ports in use.
    const localserver::Settings& settings() const { return server_->settings(); }
    const std::string& folder() const { return folder_; }

private:
    static std::string MakeFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-fuzz-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

    std::string folder_;
    engine::Log::Sink previous_sink_;
    std::optional<localserver::Server> server_;
};

}  // namespace fuzz
