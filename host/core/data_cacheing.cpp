#include "host/core/data_cacheing.h"

#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/frame_hub.h"
#include "host/core/real_now.h"

namespace Tavrin {

bool DataCacheing::CacheObject::HasUnload() const {
    return AppConfig::GetAssetCacheTime() <= RealNow() - time;
}
void DataCacheing::CacheObject::Refresh() { time = RealNow(); }
void DataCacheing::CacheObject::Dispose() {
    if (context) context->Dispose();
    context = nullptr;
}

DataCacheing::DataCacheing() { FrameHub::AddUpdate(FrameHub::Callback(this, &DataCacheing::OnUpdate)); }

void DataCacheing::Enqueue(std::shared_ptr<IDatable> object) {
    for (CacheObject& entry : _cacheDataList) {
        if (entry.context && entry.context->name() == object->name()) {
            entry.Refresh();
            return;
        }
    }
    _cacheDataList.push_back({RealNow(), std::move(object)});
}

void DataCacheing::OnUpdate() {
    for (std::size_t i = _cacheDataList.size(); i-- > 0;) {
        if (i >= _cacheDataList.size() || !_cacheDataList[i].HasUnload()) continue;
        CacheObject expired = std::move(_cacheDataList[i]);
        _cacheDataList.erase(_cacheDataList.begin() + static_cast<std::ptrdiff_t>(i));
        expired.Dispose();
    }
}

void DataCacheing::LogDequeue(const std::string& name) {
    Client::Console::WriteLine("[DEQUEUE CACHE]" + name);
}

void DatableManager::SetUserDatable(const std::string& key, const std::string& text) {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    settings.Remove(key);
    settings.SetString(key, text);
}

std::string DatableManager::GetUserDatable(const std::string& key) const {
    return engine::io::Device::Current().settings().GetString(key, "");
}

}  // namespace Tavrin
