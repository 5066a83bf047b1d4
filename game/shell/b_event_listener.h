#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/proto/codec.h"
#include "game/net/proto/opcodes.h"
#include "game/shell/s_message.h"
#include "game/shell/widget_binder.h"
#include "game/shell/widget_target.h"

namespace game {

/// The base of every screen:
///
///     void MailPanel::OnInit() {
///         title_ = Get<Label>("top/title");
///         OnClick("get_all_btn", &MailPanel::CollectAll);
///         OnReply(opclient_t::SMSG_POST_GET_ALL, &MailPanel::SMSG_POST_GET_ALL);
///     }
///
/// A `handler` is a member function of the panel or a lambda, and may leave out leading arguments that it
/// does not need. Whatever is registered here falls silent when the panel closes and is undone with it.
class BEventListener : public WidgetBinder {
public:
    /// Once, when the panel has been built and before GUIRoot lists it.
    virtual void OnInit() {}
    /// On each show that passes arguments.
    virtual void OnParam(const Params& /*param*/) {}

    // Where AddButtonEvent sends a widget's events.
    virtual void OnHover(Object& /*go*/, bool /*isOver*/) {}
    virtual void OnClick(Object& /*go*/) {}
    virtual void OnPress(Object& /*go*/, bool /*state*/) {}
    virtual void OnDrag(Object& /*go*/, Vec2 /*delta*/) {}
    virtual void OnDragFinished(Object& /*go*/) {}

    /// "click", "hover", "press", "drag" or "onDragFinished"; other names bind nothing.
    void AddButtonEvent(WidgetTarget go, std::string_view eventname);
    void AddButtonSoundEvent(WidgetTarget go, std::string_view eventname, const std::string& sound);

    // Widgets. A path that the template lacks is an error that names the file.

    Object& Child(std::string_view path) const { return object().Child(path); }
    template <class T>
    T& Get(std::string_view path = {}) const {
        return object().Get<T>(path);
    }

    /// An empty object, or one without a label, is ignored.
    void SetText(WidgetTarget label, std::string text) const;
    /// Shows the script text of that key.
    void SetTextKey(WidgetTarget label, std::string_view key) const;
    void SetActive(WidgetTarget obj, bool active) const;
    void PlaySound(const std::string& name) override;

    /// Destroys the panel. Its widgets are gone at once, so do this last.
    void CloseSelf();

    // Widget events, through the panel's gate.

    /// `handler(Object& widget)`, after the sound if one is named.
    void OnClick(WidgetTarget widget, auto handler, const std::string& sound = {}) {
        RegisterOnClick(widget.Resolve(object()), Bind<Object&>(handler), sound);
    }
    /// `handler(Object& widget, bool is_over)`.
    void OnHover(WidgetTarget widget, auto handler) {
        RegisterOnHover(widget.Resolve(object()), Bind<Object&, bool>(handler));
    }
    /// `handler(Object& widget, bool down)`.
    void OnPress(WidgetTarget widget, auto handler) {
        RegisterOnPress(widget.Resolve(object()), Bind<Object&, bool>(handler));
    }
    /// `handler(Object& widget, Vec2 delta)`.
    void OnDrag(WidgetTarget widget, auto handler) {
        RegisterOnDrag(widget.Resolve(object()), Bind<Object&, Vec2>(handler));
    }
    /// `handler()`, when a drag of the scroll view ends.
    void OnDragFinished(WidgetTarget view, auto handler) {
        RegisterOnDragFinished(view.Resolve(object()), Bind(handler));
    }
    /// `handler(Object& input)`.
    void OnSubmit(WidgetTarget input, auto handler) {
        RegisterOnSubmit(input.Resolve(object()), Bind<Object&>(handler));
    }
    /// `handler(Object& widget)`, of a slider, popup list or text input.
    void OnChange(WidgetTarget widget, auto handler) {
        RegisterOnChange(widget.Resolve(object()), Bind<Object&>(handler));
    }

    // Messages.

    /// Decodes the server's message into the type that the method takes.
    template <class Screen, class Body>
    void OnReply(opclient_t opcode, void (Screen::*method)(const Body&)) {
        OnReply<Body>(opcode, Bind<const Body&>(method));
    }
    /// The same for a lambda, with the type named: `OnReply<smsg_rank>(opcode, [this](const auto& rank)
    /// {...})`.
    template <std::derived_from<google::protobuf::Message> Body>
    void OnReply(opclient_t opcode, std::function<void(const Body&)> handler) {
        ListenToServer(opcode, {this, [handler](std::string_view body) { handler(Decode<Body>(body)); }});
    }
    /// `handler()`, for a reply whose body does not matter.
    void OnReply(opclient_t opcode, auto handler) {
        ListenToServer(opcode, {this, [action = Bind(handler)](std::string_view) { action(); }});
    }
    /// `handler(const s_message&)`.
    void OnMessage(const std::string& name, auto handler) { Listen(name, Bind<const s_message&>(handler)); }
    /// Keeps any other registration for as long as the panel lives.
    void Hold(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

    // The game's named timers (see TimerManager).

    void AddTimer(const std::string& name, auto handler, float time) {
        StartTimer(name, Bind(handler), time);
    }
    void AddRepeatTimer(const std::string& name, auto handler, float time, float rep) {
        StartRepeatTimer(name, Bind(handler), time, rep);
    }
    static void RemoveTimer(const std::string& name);
    static void RemoveRepeatTimer(const std::string& name);

    /// The handler as a callback owned by the panel; with no type arguments, an Action.
    template <class... Args, class Handler>
    Callback<void(Args...)> Bind(Handler handler) {
        return {this, [function = AsFunction(handler)](Args... args) { CallWithLast(function, args...); }};
    }

private:
    template <class Screen, class Method>
    auto AsFunction(Method Screen::*method) {
        return std::bind_front(method, static_cast<Screen*>(this));
    }
    static auto AsFunction(auto function) { return function; }

    static void CallWithLast(const auto& function) { function(); }
    static void CallWithLast(const auto& function, auto& first, auto&... rest) {
        if constexpr (requires { function(first, rest...); }) {
            function(first, rest...);
        } else {
            CallWithLast(function, rest...);
        }
    }

    void Listen(const std::string& name, Callback<void(const s_message&)> handler);
    void ListenToServer(opclient_t opcode, Callback<void(std::string_view)> handler);
    static void StartTimer(const std::string& name, Action action, float time);
    static void StartRepeatTimer(const std::string& name, Action action, float time, float rep);

    std::vector<Subscription> subscriptions_;
};

}  // namespace game
