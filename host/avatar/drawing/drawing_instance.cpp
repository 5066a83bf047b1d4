/*
 * Opens, runs and closes one painting at a time. ElementGraffiti enters by one of two paths: a
 * draft is downloaded and unpacked, while another record is first set on the avatar and painted
 * from an empty layer. Both paths meet in Generate and Executed, put the drawing on its part
 * through InitializedDrawing, and end with GRAFFITI_INITIALIZED_COMPLETED, which carries the
 * drawing to OnInitialized. Until that event the drawing member stays null, so Ready refuses the
 * layer, save and undo calls. ExitGraffiti undoes the entry.
 */
#include "host/avatar/drawing/drawing_instance.h"

#include <exception>
#include <stdexcept>

#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/binary_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "host/core/parallel_runnable.h"
#include "host/core/runnable_manager.h"
#include "host/core/string_extension.h"
#include "host/services/web/web_service.h"

namespace Tavrin::Paint {
namespace {

using Avatar::ControllerState;
using Avatar::Element;
using Avatar::ElementData;
namespace EventNames = Avatar::EventNames;
namespace ErrorInfo = Avatar::ErrorInfo;
namespace Events = Client::Events;

// The number added is the count of layers at that moment, which is 0 where this is used, so the
// first layer is named "layer_0".
constexpr const char* kFirstLayer = "layer_";
constexpr const char* kNoRecordToEnter = "Not find the element data With Entry Graffitu";
constexpr const char* kNoPartToPaint = "Not find the element data With Initialized";

using Avatar::RaiseNotice;

// Shared by the synchronous part of the entry and by the draft's coroutine, where no caller is
// left to catch an exception; both turn the error into a log line and a notice.
void EntryFailed(const std::exception& error) {
    Client::Console::WriteError(error.what());
    RaiseNotice(Client::Console::Format(ErrorInfo::INITIALIZED_GRAFFITI_FAIL, {std::string(error.what())}));
}

Avatar::CameraCtrl& Camera() { return Avatar::CameraCtrl::instance(); }

// ElementDrawing::OnUpdate paints only while the camera's state is Pen, so commands that lead back
// to painting end with this lock. ExitGraffiti replaces it with a lock on None.
void PenLock() { Camera().LockControllerType(ControllerState::Pen); }

/// A record from JSON: none for "null"; throws on malformed text.
std::shared_ptr<ElementData> ParseRecord(const std::string& text) {
    const engine::Json json = engine::Json::parse(text);
    // DraftBytes writes "null" for a part without a record, so a draft can bring this case too.
    if (json.is_null()) return nullptr;
    if (!json.is_object()) throw std::invalid_argument("a part record must be a JSON object");
    return std::make_shared<ElementData>(json.get<ElementData>());
}

}  // namespace

// The avatar is checked before the painting, so a caller gets the notice for the first thing that
// is absent, not both.
bool DrawingInstance::Ready() {
    if (!Client::Avatar::EnsureInitializedAvatarBuilded()) return false;  // it has told the page
    if (!drawing) {
        RaiseNotice(ErrorInfo::NOT_INITIALIZED_DRAWING);
        return false;
    }
    return true;
}

// A painting with unsaved changes is not dropped: this call asks for a save, and the same text
// comes in again once the save has answered. By then Save has set the state to Saved, and the
// entry goes on. If nothing could be stored the state is WaitSave again, and the save is asked for
// once more.
void DrawingInstance::ElementGraffiti(const std::string& text) {
    Client::Console::WriteLine(" 进入部件涂鸦步骤：ElementGraffiti");
    if (drawing && drawing->changed != Changed::Saved) {
        // Listens before it asks, so that an answer given at once is not missed. The text is
        // copied, as the caller's string may be gone by then.
        Events::Once(EventNames::SAVED_GRAFFITI_DATA_COMPLETED,
                     Events::PlainCallback(this, [this, text] { ElementGraffiti(text); }));
        Events::Notify(EventNames::NOTICE_SAVED_GRAFFITI_DATA);
        return;
    }
    try {
        // The old painting is closed before the new record is read, so a null or malformed record
        // leaves no painting open.
        ExitGraffiti();
        const std::shared_ptr<ElementData> record = ParseRecord(text);
        if (!record) return RaiseNotice(kNoRecordToEnter);
        // For a draft, the texture field leads to the bytes that ElementDrawing::Save uploaded, a
        // whole saved painting and not a picture.
        if (record->publish_status == static_cast<int>(Avatar::PublishState::Drafts)) {
            const auto download = Web::WebService::DownloadAssetBytes(Avatar::Str(record->texture));
            // The lambda takes its values as parameters and captures nothing: parameters are kept
            // in the coroutine's frame, while captures would go with the temporary lambda at the
            // first suspension.
            Client::Tools::StartCoroutine([](DrawingInstance* self, std::shared_ptr<Web::BytesTask> task,
                                             std::shared_ptr<ElementData> record) -> engine::Routine {
                co_await task->Waitting();
                Events::Once(EventNames::GRAFFITI_INITIALIZED_COMPLETED,
                             Events::Callback(self, [self](Value data) { self->OnInitialized(data); }));
                // A failed download leaves this unset, and Executed then takes the path without a
                // draft. The slot is passed as None because a draft names its own, which
                // DecompressDrawingData reads.
                std::optional<std::string> bytes;
                if (!task->exception()) bytes.emplace(task->result().begin(), task->result().end());
                Generate(Avatar::Str(record->id), Element::None, std::move(bytes));
            }(this, download, record));
            return;
        }
        EnterAfresh(record);
    } catch (const std::exception& error) {
        EntryFailed(error);
    }
}

void DrawingInstance::EnterAfresh(std::shared_ptr<ElementData> record) {
    // Read before the next line moves the record away and leaves the pointer null.
    const Element element = record->element;
    const std::vector<std::shared_ptr<ElementData>> list = {std::move(record)};
    // Set first, as the parts' announcement comes frames later: a refusal, without an avatar or its
    // skeleton, leaves no listener behind for the parts that someone sets later.
    Client::Avatar::SetElementData(&list);
    if (!Avatar::AvatarInstance::instance().avatar) return;
    Events::Once(EventNames::SET_ELEMENT_DATA_COMPLATED, Events::PlainCallback(this, [this, element] {
                     Events::Once(EventNames::GRAFFITI_INITIALIZED_COMPLETED,
                                  Events::Callback(this, [this](Value data) { OnInitialized(data); }));
                     // The empty id marks a painting with no stored draft behind it; the drawing
                     // keeps it and hands it on when it is saved or published.
                     Generate(std::string(), element, std::nullopt);
                 }));
}

// The finished drawing becomes the current one here, and from now on Ready lets the operations
// through. An event that carries something else leaves no current drawing.
void DrawingInstance::OnInitialized(const Value& data) {
    drawing =
        data.Is<std::shared_ptr<ElementDrawing>>() ? data.As<std::shared_ptr<ElementDrawing>>() : nullptr;
    Camera().Show(ControllerState::Pen);
    PenLock();
}

// The avatar is asked for again because a draft's download may have taken many frames since the
// entry began.
void DrawingInstance::Generate(const std::string& id, Element element, std::optional<std::string> bytes) {
    if (!Client::Avatar::EnsureInitializedAvatarBuilded()) return;
    Camera().SetControllrtType(ControllerState::Pen);
    Client::Tools::StartCoroutine(Executed(id, element, std::move(bytes)));
}

// The parameters are taken by value because the coroutine can outlive its caller's strings. With a
// draft, DecompressDrawingData takes over the remaining steps, its own completion event included.
engine::Routine DrawingInstance::Executed(std::string id, Element element, std::optional<std::string> bytes) {
    auto drawing = std::make_shared<ElementDrawing>();
    drawing->element = element;
    if (bytes) {
        co_await DecompressDrawingData(std::move(id), drawing, std::move(*bytes));
        co_return;
    }
    if (!InitializedDrawing(id, drawing, element)) co_return;
    // Comes after InitializedDrawing, as NewLayer takes its size from the original texture that is
    // set there.
    if (drawing->layers.empty()) drawing->NewLayer(kFirstLayer + std::to_string(drawing->layers.size()));
    Events::Notify(EventNames::GRAFFITI_INITIALIZED_COMPLETED, drawing);
}

// Checks come first and changes after: until the collider is in place, a refusal leaves the
// drawing without a part and the part with its own texture. From there on the order counts, since
// each step uses what the one before has set.
bool DrawingInstance::InitializedDrawing(const std::string& id,
                                         const std::shared_ptr<ElementDrawing>& drawing, Element element) {
    // While a skeleton picked anew loads, it has no parts yet.
    const auto& avatar = Avatar::AvatarInstance::instance().avatar;
    const auto component = avatar && avatar->gameObject
                               ? Client::Avatar::GetElementComponent(static_cast<int>(element))
                               : nullptr;
    // A part that is hidden, or shows no texture, cannot be painted either.
    const auto texture = component ? component->GetElementTexture() : nullptr;
    if (!texture) {
        RaiseNotice(kNoPartToPaint);
        return false;
    }
    // The pointer's rays meet the part through a collider of its mesh, which it keeps while it is painted.
    try {
        GameObjectExtension::GenericMeshCollider(component->gameObject);
    } catch (const std::exception& error) {
        Client::Console::WriteError(error.what());
        RaiseNotice(kNoPartToPaint);
        return false;
    }
    drawing->component = component;
    drawing->id = id;
    // Keeps the part's own texture for Dispose to give back and creates the render target, so it
    // must run before the part is handed the painted texture.
    drawing->SetOriginal(texture);
    component->SetElementTexture(drawing->render());
    Client::Avatar::DisableElement(static_cast<int>(Element::None));
    for (const Element shown : Avatar::AvatarSetting::defaultElements)
        Client::Avatar::EnableElement(static_cast<int>(shown));
    // Switched on last and by itself, so the painted part shows even when its slot is not among
    // the defaults.
    Client::Avatar::EnableElement(static_cast<int>(element));
    GameObjectExtension::ToCameraCenter(component->gameObject);
    Camera().SetTarget(component->gameObject);
    drawing->Attach();
    drawing->Apply();
    return true;
}

// Reads the draft, sets its part on the avatar, waits for that to finish, and then adds the saved
// layers. Each failure on the way returns without the completion event, so no drawing becomes
// current.
engine::Routine DrawingInstance::DecompressDrawingData(std::string id,
                                                       std::shared_ptr<ElementDrawing> drawing,
                                                       std::string bytes) {
    Client::Console::WriteLine("DecompressDrawingData");
    // The whole draft is read first: bytes that are no draft change nothing at all.
    SavedPainting painting;
    std::shared_ptr<ElementData> record;
    try {
        painting = SavedPainting::Read(
            std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        record = ParseRecord(painting.part);
    } catch (const std::exception& error) {
        EntryFailed(error);
        co_return;
    }
    drawing->element = static_cast<Element>(painting.element);
    // A painting begun afresh was saved without an identifier, which no task may be keyed by.
    const std::string key = id.empty() ? Execute::NewGuidText() : id;
    std::shared_ptr<Execute::ParallelRunnable> task;
    // True when a task under this key was there already. If setting the part fails, a task created
    // here is taken out again, while one that was found is left to whoever started it.
    const bool shared = Client::Running::TryGetOrCreate(key, task);
    try {
        Client::Avatar::SetElementData(task, record);
    } catch (const std::exception& error) {
        // A skeleton picked anew is not in place until it has loaded: the part cannot be set before.
        if (!shared) Execute::RunnableManager::instance().Remove(key);
        EntryFailed(error);
        co_return;
    }
    // Until its finishing steps have run too, which announce the part.
    while (task->state() != Execute::RunState::Completed && task->state() != Execute::RunState::Canceled)
        co_await engine::NextFrame();
    // A cancelled task gets here as well, and the check for a paintable part then decides. The
    // drawing receives the draft's own id, even an empty one; a generated key serves the task
    // alone.
    if (!InitializedDrawing(id, drawing, drawing->element)) co_return;
    Client::Console::WriteLine(static_cast<int>(painting.layers.size()));
    for (auto& layer : painting.layers) {
        // Appended directly, since NewLayer inserts at the front and clears the layer: saved
        // layers a, b stay a, b, where NewLayer would turn them into b, a with nothing on them.
        drawing->layers.push_back(layer);
        Events::Notify(EventNames::CREATE_LAYER_COMPLETED, layer->name());
    }
    if (drawing->layers.empty()) drawing->NewLayer(kFirstLayer + std::to_string(0));
    drawing->SelectionLayer(drawing->layers.back()->name());
    drawing->Apply();
    // Sent before the import event, so the drawing is announced before the news that its draft is
    // in.
    Events::Notify(EventNames::GRAFFITI_INITIALIZED_COMPLETED, drawing);
    Events::Notify(EventNames::IMPORT_GRAFFITI_DATA_COMPLETED);
}

// Does not look at unsaved changes, which are lost with the drawing; ElementGraffiti asks for a
// save before it calls this.
void DrawingInstance::ExitGraffiti() {
    if (!drawing) return;
    drawing->Dispose();
    drawing = nullptr;
    Camera().Hide(ControllerState::Pen);
    Camera().LockControllerType(ControllerState::None);
}

// The outcome comes with SAVED_GRAFFITI_DATA_COMPLETED, not with the return of this call.
void DrawingInstance::Save(const std::string& name) {
    if (!Ready()) return;
    Client::Console::WriteLine("保存" + name);
    drawing->Save(name);
    Client::Console::WriteLine("通知保存完成" + name);
}

void DrawingInstance::PublishGraffiti(const std::string& name) {
    if (Ready()) drawing->Publishing(name);
}

// Brush type, colour and width live in DrawingSetting and not in the drawing, so they are stored
// even when none is open and carry over to the next painting.
void DrawingInstance::SetPaintbrushType(int brush) {
    Ready();
    DrawingSetting::instance().paintBrush = static_cast<PaintBrush>(brush);
    PenLock();
}

void DrawingInstance::SetPaintbrushColor(const std::string& text) {
    Ready();
    DrawingSetting::instance().SetPaintbrushColor(StringExtension::ToColor(text));
    PenLock();
}

void DrawingInstance::SetPaintbrushWidth(float width) {
    Ready();
    DrawingSetting::instance().paintWidth = width;
    PenLock();
}

void DrawingInstance::ImportGraffitiTexture() {
    if (!Ready()) return;
    // The painting may have been closed while the file window was open, so the drawing is checked
    // again when the file arrives. Text and byte arrays are both taken as the file's raw bytes.
    Events::Once(EventNames::OPEN_FILE_COMPLATED, Events::Callback(this, [this](Value data) {
                     if (!drawing) return RaiseNotice(ErrorInfo::NOT_INITIALIZED_DRAWING);
                     if (const auto* text = data.TryGet<std::string>()) {
                         drawing->ImportTexture(*text);
                     } else if (const auto* bytes = data.TryGet<BinaryExtension::Bytes>()) {
                         drawing->ImportTexture(std::string(bytes->begin(), bytes->end()));
                     } else {
                         return RaiseNotice(ErrorInfo::NOT_AN_IMAGE);
                     }
                     PenLock();
                 }));
    Client::File::OpenFileWindow();
}

void DrawingInstance::NewLayer(const std::string& name) {
    if (!Ready()) return;
    drawing->NewLayer(name);
    PenLock();
}

void DrawingInstance::SelectionLayer(const std::string& name) {
    if (!Ready()) return;
    drawing->SelectionLayer(name);
    PenLock();
}

void DrawingInstance::DeleteLayer() {
    if (Ready()) drawing->DeleteLayer();
}

// With no layer selected the drawing throws std::logic_error, which passes through here, as it
// does from DeleteLayer and SetLayerSize.
void DrawingInstance::SetLayerAlpha(float alpha) {
    if (Ready()) drawing->SetLayerAlpha(alpha);
}

void DrawingInstance::SetLayerSize(float size) {
    if (Ready()) drawing->ResizeLayer(size);
}

void DrawingInstance::Undo(bool redo) {
    if (!Ready()) return;
    if (redo) {
        DrawingRecord::Forwad();
    } else {
        DrawingRecord::Backup();
    }
    // The history steps are taken on the layers' own textures, so the part shows the result once
    // the composite is made again.
    drawing->Apply();
}

// The index is the place the selected layer shall have in the list, counted from 0.
void DrawingInstance::SetSort(int index) {
    if (Ready()) drawing->ChangeLayer(index);
}

}  // namespace Tavrin::Paint
