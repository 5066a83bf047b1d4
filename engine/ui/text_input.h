#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/ui/label.h"
#include "engine/ui/listener.h"

namespace engine::ui {

/// One line of text that the player edits. It shows in a label, whose own text is the placeholder.
class TextInput : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "TextInput";

    std::string value() const;
    /// Drops control characters and whatever exceeds the limit.
    void SetValue(std::string_view value);
    /// In characters; 0 is none.
    void SetLimit(int limit);
    void SetMasked(bool masked);
    Label& label() const { return *label_; }

    bool focused() const { return static_cast<bool>(caret_mark_); }
    void Focus();
    void Blur();

    /// Whoever changed the value.
    Event<> on_change;
    /// The player pressed Return.
    Event<> on_submit;
    /// The input lost the focus: Return, a press elsewhere, or it was hidden.
    Event<> on_end_edit;

    void OnPress(bool down) override;
    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override { map.Apply(label_); }

private:
    void OnCreate() override;
    void OnDisable() override { Blur(); }
    void OnLateUpdate() override;

    void Dispatch(const InputEvent& event);
    void HandleKey(Key key);
    /// Replaces `count` characters at `first`, and leaves the caret after what was put in.
    void Replace(size_t first, size_t count, std::string_view text);
    void MoveCaret(size_t index);
    void Show();
    /// The part of `text` that fits the label with the character `caret` in view.
    std::u32string_view ScrollTo(std::u32string_view text, size_t caret);

    Ref<Label> label_;
    std::u32string value_;
    size_t limit_ = 0;
    bool masked_ = false;
    bool wraps_ = false;

    std::u32string composition_;
    size_t caret_ = 0;
    size_t first_shown_ = 0;
    NotCloned<Ref<Widget>> caret_mark_;
    double caret_moved_at_ = 0;

    std::string placeholder_;
    std::optional<std::string>
        shown_;  ///< What this input put in the label; empty while the placeholder shows.
};

}  // namespace engine::ui
