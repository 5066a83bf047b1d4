#include "host/avatar/avatar_assets.h"

#include <optional>
#include <stdexcept>

#include "engine/core/templates.h"
#include "engine/desktop/image_decode.h"
#include "host/boot/client_resource.h"
#include "host/core/client_console.h"
#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/file_names.h"
#include "host/core/runnable_extension.h"
#include "host/services/web/web_service.h"

namespace Tavrin::Avatar::AvatarAssets {
namespace {

template <class Task>
std::shared_ptr<Task> NewTask() {
    std::shared_ptr<Task> task;
    Client::Running::TryGetOrCreate(Execute::NewGuidText(), task);
    return task;
}

template <class Task, class Make>
engine::Routine Download(std::shared_ptr<Task> task, std::string address,
                         std::optional<std::uint64_t> largest, Make make) {
    const auto download = Web::WebService::DownloadAssetBytes(address, largest);
    engine::Routine wait = download->Waitting();
    co_await wait;
    try {
        if (download->exception()) std::rethrow_exception(download->exception());
        task->SetResult(make(std::string(download->result().begin(), download->result().end())));
    } catch (...) {
        task->SetResult(std::current_exception());
    }
}

/// A task that downloads the address, up to `largest` bytes, and completes with what `make` makes of the
/// bytes, or with why the download or `make` failed.
template <class Task, class Make>
std::shared_ptr<Task> Downloaded(const std::string& address, std::optional<std::uint64_t> largest,
                                 Make make) {
    auto task = NewTask<Task>();
    // The step holds its task weakly: the task holds its steps, and a task the closing program never started
    // would otherwise keep itself alive for good.
    Execute::RunnableExtension::Execute(task, [address, largest, make](std::shared_ptr<Task> self) {
        return Download(self, address, largest, make);
    });
    return task;
}

engine::Routine InstantiateModel(std::shared_ptr<ModelTask> task, std::string address, std::uint32_t version,
                                 std::uint32_t crc) {
    const auto load = Client::Resource::LoadNetworkAssetAsync<ModelAsset>(address, "", nullptr, version, crc);
    engine::Routine wait = load->Waitting();
    co_await wait;
    // The resource manager ends a bundle it could not load with no result and, at times, no failure.
    const std::shared_ptr<ModelAsset> model = load->result();
    if (!model) {
        task->SetResult(load->exception() ? load->exception()
                                          : std::make_exception_ptr(
                                                std::runtime_error(Resource::ResourceManager::kLoadFailure)));
        co_return;
    }
    try {
        engine::Object& instance = engine::Templates::Instantiate(model->description(), model->name());
        // The instance holds its model, whose bundle is released once the last instance is gone.
        Client::Tools::DestroyCallback(&instance, [model] {});
        task->SetResult(engine::Ref<engine::Object>(&instance));
    } catch (...) {
        task->SetResult(std::current_exception());
    }
}

}  // namespace

std::string FileStem(const std::string& address) {
    return FileStemOf(std::string_view(address).substr(0, address.find_first_of("?#")));
}

std::shared_ptr<engine::Texture> DecodeTexture(const std::string& bytes, std::string name) {
    std::string error;
    auto image = engine::desktop::DecodeImage(bytes, &error);
    if (!image) throw std::invalid_argument(error);
    return std::make_shared<engine::Texture>(std::move(*image), std::move(name));
}

std::shared_ptr<BytesTask> LoadBytes(const std::string& address) {
    return Downloaded<BytesTask>(address, std::nullopt, [](std::string bytes) {
        return std::shared_ptr<const std::string>(std::make_shared<std::string>(std::move(bytes)));
    });
}

// The one signature of every kind of asset, though a model only reads the bytes.
std::shared_ptr<ModelAsset> ModelAsset::FromBytes(
    const std::string& path,
    std::string bytes) {  // NOLINT(performance-unnecessary-value-param)
    try {
        return std::make_shared<ModelAsset>(FileStemOf(path), engine::Data::Parse(bytes, path));
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        return nullptr;
    }
}

std::shared_ptr<ModelTask> LoadModel(const std::string& address, std::uint32_t version, std::uint32_t crc) {
    auto task = NewTask<ModelTask>();
    Execute::RunnableExtension::Execute(task, [address, version, crc](std::shared_ptr<ModelTask> self) {
        return InstantiateModel(self, address, version, crc);
    });
    return task;
}

std::shared_ptr<TextureTask> LoadTexture(const std::string& address) {
    return Downloaded<TextureTask>(
        address, kLargestPicture,
        [name = FileStem(address)](const std::string& bytes) { return DecodeTexture(bytes, name); });
}

}  // namespace Tavrin::Avatar::AvatarAssets
