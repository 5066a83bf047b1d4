#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/json_includes.h"
#include "host/avatar/bridge/page_channel.h"
#include "host/core/event_system.h"

namespace Tavrin::Bridge {

/// What the hosting page calls, by name with at most one argument, and what hands it the editor's events.
/// Each call goes on to the avatar or the drawing section of the facade; picked files reach the editor here.
class WebGLAvatar : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WebGLAvatar";
    enum class Argument { None, Text, Integer, Number };

    /// The page speaks over this channel from now on: a line {"call": name, "arg": value} is a call, and
    /// every editor event goes back as {"event": name, "data": value}.
    void Listen(std::unique_ptr<PageChannel> channel);
    /// One line from the page. A line that is no call, names no method or brings the wrong argument is
    /// answered with ERROR_MESSAGE_NOTICE and changes nothing.
    void Receive(const std::string& line);
    /// A call as the page makes it.
    void Call(const std::string& method, const engine::Json& argument);

    void OpenFileCallback(const std::string& address);
    void Initialized(const std::string& options);
    void SetSceneControllerType(int state);
    void ClearElement(int element);
    void ShowInView(int element);
    void ExportConfig(const std::string& name);
    void GetElementData(int element);
    void ImportConfig(const std::string& config);
    void SetElementData(const std::string& list);
    void Combine();
    void UploadAsset(int element);
    void PreviewAsset(int element);
    void DisableElement(int element);
    void EnableElement(int element);
    void ElementGraffiti(const std::string& record);
    void Save(const std::string& name);
    void PublishGraffiti(const std::string& name);
    void SetPaintbrushType(int brush);
    void SetPaintbrushColor(const std::string& colour);
    void SetPaintbrushWidth(float width);
    void ImportGraffitiTexture();
    void NewLayer(const std::string& name);
    void SelectionLayer(const std::string& name);
    void DeleteLayer();
    void SetLayerAlpha(float alpha);
    void SetLayerSize(float size);
    /// Non-zero redoes.
    void Undo(int redo);
    void SetSort(int index);

    void Load(const engine::Data& data) override;

    /// Whether the launcher's log is on while the editor runs, set with the scene; each page call and each
    /// event sent back is written to it too.
    bool openLog = false;

    struct Method {
        Argument argument;
        std::function<void(WebGLAvatar&, const engine::Json&)> run;
    };

private:
    static const std::map<std::string, Method, std::less<>>& Methods();

    void OnCreate() override;

    std::shared_ptr<PageChannel> channel_;
};

/// The event handle through which the editor's events reach the page: each goes out on the channel that the
/// page speaks over, when there is one. Its other operations do nothing.
class WebGLEventSubscribe : public Event::IEventHandle {
public:
    void Register(const std::string&, bool, Event::EventCallback) override {}
    void Unregister(const std::string&, const Event::EventCallback&) override {}
    void Notify(const std::string& name, const Value& data) override;
    void Clear(const std::string&) override {}
    void Dispose() override { channel.reset(); }

    std::weak_ptr<PageChannel> channel;
    bool log = false;
};

}  // namespace Tavrin::Bridge
