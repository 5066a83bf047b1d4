/*
 * Turns the page's JSON lines into calls on the editor, and the editor's events into JSON lines
 * for the page. Receive parses a line and gives it to Call, which finds the method in a table,
 * checks the kind of its argument and runs it; the methods then hand the work to the facade, the
 * camera or a file read. Refusals and exceptions become notices. In the other direction
 * WebGLEventSubscribe::Notify lets a fixed list of events through to the channel, which the
 * component owns once Listen has been called.
 */
#include "host/avatar/bridge/web_gl_avatar.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/core/data.h"
#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/drawing/client_drawing.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/core/binary_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_tools.h"
#include "host/core/frame_hub.h"
#include "host/services/web/client_web.h"

namespace Tavrin::Bridge {
namespace {

namespace EventNames = Avatar::EventNames;
using Json = engine::Json;

/// The largest file a page may hand over, read or downloaded.
constexpr std::uintmax_t kMostFileBytes = 64 << 20;
constexpr std::string_view kFileScheme = "file://";

/// The events that go back to the page.
constexpr std::array kPageEvents = {
    EventNames::INITIALIZED_COMPLATED_EVENT,
    EventNames::SET_ELEMENT_DATA_COMPLATED,
    EventNames::EXPORT_AVATAR_CONFIG_COMPLATED,
    EventNames::GET_ELEMENT_DATA,
    EventNames::COMBINE_AVATAR_COMPLATED,
    EventNames::PREVIEW_COMPLATED,
    EventNames::CLEAR_ELMENT_DATA_COMPLATED,
    EventNames::IMPORT_CONFIG_COMPLATED,
    EventNames::DOWNLOAD_ASSET_FAILUR,
    EventNames::DOWNLOAD_ASSET_START,
    EventNames::DOWNLOAD_ASSET_SUCCESS,
    EventNames::OPEN_FILE_COMPLATED,
    EventNames::UPLOAD_ELEMENT_ASSET_COMPLATED,
    EventNames::UPLOAD_ELEMENT_ASSET_FAIL,
    EventNames::ERROR_MESSAGE_NOTICE,
    EventNames::CREATE_LAYER_COMPLETED,
    EventNames::GRAFFITI_INITIALIZED_COMPLETED,
    EventNames::NOTICE_SAVED_GRAFFITI_DATA,
    EventNames::IMPORT_GRAFFITI_TEXTURE_COMPLETED,
    EventNames::IMPORT_GRAFFITI_DATA_COMPLETED,
    EventNames::SAVED_GRAFFITI_DATA_COMPLETED,
    EventNames::DELETE_LAYER_COMPLETED,
    EventNames::PUBLISHING_GRAFFITI_COMPLETED,
    EventNames::PUBLISHING_GRAFFITI_FAIL,
    EventNames::SORT_LAYER_SUCCESSFLY,
};

using Avatar::RaiseNotice;

/// Event data as the page reads it: texts and numbers as they are, bytes by their count, objects by name.
Json PageData(const Value& data) {
    // An event without data still gets a "data" member, holding null.
    if (!data) return nullptr;
    if (const auto* text = data.TryGet<std::string>()) return *text;
    if (const auto* number = data.TryGet<int>()) return *number;
    // The contents stay in the editor: 2048 bytes reach the page as {"bytes": 2048}.
    if (const auto* bytes = data.TryGet<BinaryExtension::Bytes>()) return Json{{"bytes", bytes->size()}};
    if (const auto* object = data.TryGet<engine::Ref<engine::Object>>()) {
        // The value may hold a reference that refers to nothing, so it is tested before the name
        // is read.
        return *object ? Json((*object)->name()) : Json(nullptr);
    }
    return data.ToText();
}

/// The path of a file: address, or none for any other address. A '%' that two hexadecimal digits do not
/// follow throws std::invalid_argument: such an address names no file for certain.
std::optional<std::filesystem::path> FilePath(const std::string& address) {
    if (!address.starts_with(kFileScheme)) return std::nullopt;
    std::string path;
    for (std::size_t i = kFileScheme.size(); i < address.size(); ++i) {
        if (address[i] != '%') {
            path += address[i];
            continue;
        }
        // For a '%' at the very end, i + 1 equals the size, which substr accepts, giving an empty
        // text.
        const auto byte = engine::io::ByteFromHex(std::string_view(address).substr(i + 1, 2));
        if (!byte) throw std::invalid_argument("the address has a broken escape: " + address);
        path += static_cast<char>(*byte);
        // Leaves i on the second digit; the loop's own step then moves past it.
        i += 2;
    }
    return std::filesystem::path(path);
}

/// Hands a picked file's download to whoever waits for the file, or tells the page that it failed.
engine::Routine Downloaded(std::shared_ptr<Web::BytesTask> download) {
    // The task is a by-value parameter, so the routine itself keeps it alive while it is suspended
    // here.
    co_await download->Waitting();
    // The failure has to be ruled out before the result is read.
    if (download->exception()) {
        RaiseNotice(Client::Console::Format(Avatar::ErrorInfo::LOAD_FILE_FAIL,
                                            {Avatar::FailureText(download->exception())}));
        co_return;
    }
    // The same event as for a file read from disk, so a listener need not know where the bytes
    // came from.
    Client::Events::Notify(EventNames::OPEN_FILE_COMPLATED, download->result());
}

BinaryExtension::Bytes ReadFile(const std::string& address) {
    const auto path = FilePath(address);
    // A broken escape has already thrown inside FilePath; this covers addresses with another
    // scheme.
    if (!path) throw std::invalid_argument("only file: addresses can be opened, not " + address);
    return BinaryExtension::GetBytes(engine::io::ReadFile(path->string(), kMostFileBytes));
}

const char* Describe(WebGLAvatar::Argument argument) {
    switch (argument) {
        case WebGLAvatar::Argument::None:
            return "no argument";
        case WebGLAvatar::Argument::Text:
            return "a text";
        case WebGLAvatar::Argument::Integer:
            return "an integer";
        case WebGLAvatar::Argument::Number:
            return "a number";
    }
    return "";
}

bool Fits(WebGLAvatar::Argument argument, const Json& value) {
    switch (argument) {
        case WebGLAvatar::Argument::None:
            // A call without an argument accepts whatever the page sends along, and PlainCall
            // ignores it: Combine runs with "arg": 5 as well.
            return true;
        case WebGLAvatar::Argument::Text:
            return value.is_string();
        case WebGLAvatar::Argument::Integer:
            // Goes by how the number is written: 3 passes, 3.0 is held as a floating-point number
            // and is refused.
            return value.is_number_integer();
        case WebGLAvatar::Argument::Number:
            // Takes whole numbers too, so a width may be sent as 4 or as 4.5.
            return value.is_number();
    }
    return false;
}

template <class... Args>
WebGLAvatar::Method TextCall(void (WebGLAvatar::*method)(const std::string&)) {
    // Each of these helpers ties the kind that Call checks to the type the function reads from the
    // JSON value. The function makes no check of its own, so it must run only after Fits has
    // accepted the value.
    return {WebGLAvatar::Argument::Text,
            [method](WebGLAvatar& self, const Json& value) { (self.*method)(value.get<std::string>()); }};
}
WebGLAvatar::Method IntegerCall(void (WebGLAvatar::*method)(int)) {
    return {WebGLAvatar::Argument::Integer,
            [method](WebGLAvatar& self, const Json& value) { (self.*method)(value.get<int>()); }};
}
/// A number beyond a float's range is taken as the float nearest to it, which the conversion cannot make.
float NearestFloat(const Json& value) {
    constexpr double kMost = std::numeric_limits<float>::max();
    // The clamping is done in double, where the largest float is exact, and only then is the value
    // narrowed: 0.5 stays 0.5, while 1e39 becomes about 3.4e38.
    return static_cast<float>(std::clamp(value.get<double>(), -kMost, kMost));
}
WebGLAvatar::Method NumberCall(void (WebGLAvatar::*method)(float)) {
    return {WebGLAvatar::Argument::Number,
            [method](WebGLAvatar& self, const Json& value) { (self.*method)(NearestFloat(value)); }};
}
WebGLAvatar::Method PlainCall(void (WebGLAvatar::*method)()) {
    return {WebGLAvatar::Argument::None, [method](WebGLAvatar& self, const Json&) { (self.*method)(); }};
}

}  // namespace

// The table is built at the first call and shared from then on. Its keys are the names the page
// uses, so renaming a key breaks the page, and a member function without an entry cannot be
// reached by name.
const std::map<std::string, WebGLAvatar::Method, std::less<>>& WebGLAvatar::Methods() {
    static const std::map<std::string, Method, std::less<>> methods = {
        {"OpenFileCallback", TextCall(&WebGLAvatar::OpenFileCallback)},
        {"Initialized", TextCall(&WebGLAvatar::Initialized)},
        {"SetSceneControllerType", IntegerCall(&WebGLAvatar::SetSceneControllerType)},
        {"ClearElement", IntegerCall(&WebGLAvatar::ClearElement)},
        {"ShowInView", IntegerCall(&WebGLAvatar::ShowInView)},
        {"ExportConfig", TextCall(&WebGLAvatar::ExportConfig)},
        {"GetElementData", IntegerCall(&WebGLAvatar::GetElementData)},
        {"ImportConfig", TextCall(&WebGLAvatar::ImportConfig)},
        {"SetElementData", TextCall(&WebGLAvatar::SetElementData)},
        {"Combine", PlainCall(&WebGLAvatar::Combine)},
        {"UploadAsset", IntegerCall(&WebGLAvatar::UploadAsset)},
        {"PreviewAsset", IntegerCall(&WebGLAvatar::PreviewAsset)},
        {"DisableElement", IntegerCall(&WebGLAvatar::DisableElement)},
        {"EnableElement", IntegerCall(&WebGLAvatar::EnableElement)},
        {"ElementGraffiti", TextCall(&WebGLAvatar::ElementGraffiti)},
        {"Save", TextCall(&WebGLAvatar::Save)},
        {"PublishGraffiti", TextCall(&WebGLAvatar::PublishGraffiti)},
        {"SetPaintbrushType", IntegerCall(&WebGLAvatar::SetPaintbrushType)},
        {"SetPaintbrushColor", TextCall(&WebGLAvatar::SetPaintbrushColor)},
        {"SetPaintbrushWidth", NumberCall(&WebGLAvatar::SetPaintbrushWidth)},
        {"ImportGraffitiTexture", PlainCall(&WebGLAvatar::ImportGraffitiTexture)},
        {"NewLayer", TextCall(&WebGLAvatar::NewLayer)},
        {"SelectionLayer", TextCall(&WebGLAvatar::SelectionLayer)},
        {"DeleteLayer", PlainCall(&WebGLAvatar::DeleteLayer)},
        {"SetLayerAlpha", NumberCall(&WebGLAvatar::SetLayerAlpha)},
        {"SetLayerSize", NumberCall(&WebGLAvatar::SetLayerSize)},
        {"Undo", IntegerCall(&WebGLAvatar::Undo)},
        {"SetSort", IntegerCall(&WebGLAvatar::SetSort)},
    };
    return methods;
}

void WebGLAvatar::OnCreate() {
    Client::Console::WriteLine(std::string("Glimmock ") + GLIMMOCK_VERSION);
    Client::Events::Subscribe<WebGLEventSubscribe>().log = openLog;
    Paint::DrawingSetting::instance().Initialized();
    Client::Console::SetEnabled(openLog);
}

void WebGLAvatar::Load(const engine::Data& data) { data.Read("openLog", openLog); }

void WebGLAvatar::Listen(std::unique_ptr<PageChannel> channel) {
    // The page's lines arrive through the frame hub's main-thread queue, which runs only once it exists.
    FrameHub::instance();
    // The channel arrives already tied to its line handler, so nothing is connected to Receive
    // here. A second Listen replaces the former channel and releases this component's hold on it.
    channel_ = std::move(channel);
    WebGLEventSubscribe& events = Client::Events::Subscribe<WebGLEventSubscribe>();
    // The event handle holds the channel weakly; it does not keep the channel open after the
    // component has let go of it.
    events.channel = channel_;
    events.log = openLog;
}

void WebGLAvatar::Receive(const std::string& line) {
    if (openLog) Client::Console::WriteLine("page: " + line);
    // With exceptions turned off, text that is not JSON gives a discarded value. That is no
    // object, so it is refused by the same test as a wrong shape.
    Json json = Json::parse(line, nullptr, false);
    // The order matters: "call" is looked up only in an object, and read only once it is known to
    // be there.
    if (!json.is_object() || !json.contains("call") || !json["call"].is_string())
        return RaiseNotice("the page's line is no call: " + line.substr(0, 80));
    // A missing "arg" becomes null. {"call": "Combine"} therefore runs, while {"call": "Undo"} is
    // refused, because null is no integer.
    Call(json["call"].get<std::string>(), json.value("arg", Json()));
}

void WebGLAvatar::Call(const std::string& method, const Json& argument) {
    const auto found = Methods().find(method);
    if (found == Methods().end()) return RaiseNotice("the editor has no call " + method);
    // Checked before anything runs, so a wrong argument cannot stop a method halfway.
    if (!Fits(found->second.argument, argument))
        return RaiseNotice(method + " takes " + Describe(found->second.argument) + ", not " +
                           argument.dump());
    // Covers only what is thrown before the method returns. Work that goes on afterwards has to
    // report its own failure, as Downloaded does.
    try {
        found->second.run(*this, argument);
    } catch (const std::exception& error) {
        // What a call cannot do it reports, and it leaves everything as it was.
        Client::Console::WriteError(error.what());
        RaiseNotice(error.what());
    }
}

void WebGLAvatar::OpenFileCallback(const std::string& address) {
    // A file of this machine is read where it lies, which the web requests cannot do; any other address is
    // downloaded.
    if (!address.starts_with(kFileScheme)) {
        // Returns while the download is still under way; its outcome comes later, as an event or a
        // notice.
        Client::Tools::StartCoroutine(Downloaded(Client::Web::DownloadData(address, kMostFileBytes)));
        return;
    }
    BinaryExtension::Bytes bytes;
    // Caught here and not left to Call, so that an unreadable file gives the same LOAD_FILE_FAIL
    // notice as a failed download.
    try {
        bytes = ReadFile(address);
    } catch (const std::exception& error) {
        return RaiseNotice(
            Client::Console::Format(Avatar::ErrorInfo::LOAD_FILE_FAIL, {std::string(error.what())}));
    }
    // The editor's listeners get the bytes themselves; the page, for which this event is listed
    // too, gets their count.
    Client::Events::Notify(EventNames::OPEN_FILE_COMPLATED, std::move(bytes));
}

void WebGLAvatar::Initialized(const std::string& options) {
    // The options are JSON inside a text. The page must send them encoded as a string, since Fits
    // refuses a bare object for this call.
    Client::Avatar::Initialized(Avatar::FromJsonText<Avatar::AvatarOptions>(options));
}
void WebGLAvatar::SetSceneControllerType(int state) {
    // The page's number is the enumerator's own value, from -1 for None to 3 for Pen. Sending the
    // mode already in force goes back to Move, so 1 sent twice ends in Move.
    Avatar::CameraCtrl::instance().SetControllrtType(static_cast<Avatar::ControllerState>(state));
}
void WebGLAvatar::ClearElement(int element) { Client::Avatar::ClearElement(element); }
void WebGLAvatar::ShowInView(int element) { Client::Avatar::ShowInView(element); }
void WebGLAvatar::ExportConfig(const std::string& name) { Client::Avatar::ExportConfig(name); }
void WebGLAvatar::GetElementData(int element) { Client::Avatar::GetElementData(element); }
void WebGLAvatar::ImportConfig(const std::string& config) { Client::Avatar::ImportConfig(config); }
void WebGLAvatar::SetElementData(const std::string& list) {
    // The records live only until this method returns, so the pointer passed on must not be used
    // after that.
    const auto records = Avatar::ElementDataListFromJson(list);
    Client::Avatar::SetElementData(&records);
}
void WebGLAvatar::Combine() { Client::Avatar::Combine(); }
void WebGLAvatar::UploadAsset(int element) { Client::Avatar::UploadAsset(element); }
void WebGLAvatar::PreviewAsset(int element) { Client::Avatar::PreviewAsset(element); }
void WebGLAvatar::DisableElement(int element) { Client::Avatar::DisableElement(element); }
void WebGLAvatar::EnableElement(int element) { Client::Avatar::EnableElement(element); }
void WebGLAvatar::ElementGraffiti(const std::string& record) { Client::Drawing::ElementGraffiti(record); }
void WebGLAvatar::Save(const std::string& name) { Client::Drawing::Save(name); }
void WebGLAvatar::PublishGraffiti(const std::string& name) { Client::Drawing::PublishGraffiti(name); }
void WebGLAvatar::SetPaintbrushType(int brush) { Client::Drawing::SetPaintbrushType(brush); }
void WebGLAvatar::SetPaintbrushColor(const std::string& colour) {
    Client::Drawing::SetPaintbrushColor(colour);
}
void WebGLAvatar::SetPaintbrushWidth(float width) { Client::Drawing::SetPaintbrushWidth(width); }
void WebGLAvatar::ImportGraffitiTexture() { Client::Drawing::ImportGraffitiTexture(); }
void WebGLAvatar::NewLayer(const std::string& name) { Client::Drawing::NewLayer(name); }
void WebGLAvatar::SelectionLayer(const std::string& name) { Client::Drawing::SelectionLayer(name); }
void WebGLAvatar::DeleteLayer() { Client::Drawing::DeleteLayer(); }
void WebGLAvatar::SetLayerAlpha(float alpha) { Client::Drawing::SetLayerAlpha(alpha); }
void WebGLAvatar::SetLayerSize(float size) { Client::Drawing::SetLayerSize(size); }
// The flag travels as an integer: 0 passes false, while 1 and -1 both pass true.
void WebGLAvatar::Undo(int redo) { Client::Drawing::Undo(redo != 0); }
void WebGLAvatar::SetSort(int index) { Client::Drawing::SetSort(index); }

void WebGLEventSubscribe::Notify(const std::string& name, const Value& data) {
    // Holds the channel until the line has been sent, even if its owner lets go of it meanwhile.
    const auto page = channel.lock();
    // An event missing from the list stays inside the editor. A new event for the page needs an
    // entry there, or it is dropped here without a message.
    if (!page || std::find(kPageEvents.begin(), kPageEvents.end(), name) == kPageEvents.end()) return;
    // Written without indentation and with line feeds in texts escaped, so a text of several lines
    // still makes one line on the channel, as the protocol needs.
    const std::string line = Json{{"event", name}, {"data", PageData(data)}}.dump();
    if (log) Client::Console::WriteLine("to the page: " + line);
    page->Send(line);
}

}  // namespace Tavrin::Bridge
