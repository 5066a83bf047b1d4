/*
 * Edits text and draws it through a label, with a caret and an input method's unfinished
 * composition. Dispatch routes typed text to Replace and keys to HandleKey; edits end in
 * MoveCaret, which clamps the caret and has Show refill the label. The caret mark's existence is
 * the focus state, so Focus creates it and Blur destroys it. Indices count decoded characters of
 * the value, while the label counts from first_shown_.
 */
#include "engine/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/data.h"
#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/ui/pointers.h"
#include "engine/ui/root.h"
#include "engine/ui/solid.h"

namespace engine::ui {
namespace {

constexpr char32_t kMask = U'•';
constexpr float kPlaceholderAlpha = 0.5f;
constexpr float kCaretWidth = 3;
constexpr double kBlinkSeconds = 1;
/// Bounds what a stray paste can put into an input that has no limit of its own.
constexpr size_t kMostCharacters = 4096;

}  // namespace

std::string TextInput::value() const { return EncodeUtf8(value_); }

void TextInput::SetValue(std::string_view value) { Replace(0, value_.size(), value); }

void TextInput::SetLimit(int limit) {
    // Setting the value again sends it through Replace, which cuts what is now too long: abcdef
    // under a limit of 4 becomes abcd, and on_change fires. A negative limit becomes 0 before it
    // is stored unsigned.
    limit_ = std::max(limit, 0);
    SetValue(value());
}

void TextInput::SetMasked(bool masked) {
    masked_ = masked;
    Show();
}

void TextInput::Focus() {
    if (focused() || !IsRunning()) return;
    // This takes the focus from any other input.
    Pointers::Current().on_any_press.Emit(object());
    Solid& mark = Object::Create("caret", label_->object()).AddComponent<Solid>();
    mark.SetSize({kCaretWidth, label_->font_size()});
    mark.SetColor(label_->color());
    caret_mark_ = Ref<Widget>(mark);
    MoveCaret(value_.size());
}

void TextInput::Blur() {
    if (!focused()) return;
    // The mark and the composition go before MoveCaret redraws, so the label shows the bare value,
    // and listeners run last, when focused() is already false.
    caret_mark_->object().Destroy();
    caret_mark_ = Ref<Widget>();
    composition_.clear();
    Input::Current().text_entry.reset();
    MoveCaret(0);
    on_end_edit.Emit();
}

void TextInput::OnPress(bool down) {
    if (!down) return;
    const std::optional<Vec2> pixel = Pointers::position();
    if (!focused() || !pixel) return Focus();
    const Vec2 point = label_->object().PointToLocal({Root::ScreenToInterface(*pixel), 0});
    const auto distance = [&](size_t index) { return glm::distance(label_->CaretPosition(index), point); };
    size_t nearest = 0;
    for (size_t i = 1; first_shown_ + i <= value_.size(); ++i) {
        if (distance(i) < distance(nearest)) nearest = i;
    }
    MoveCaret(first_shown_ + nearest);
}

void TextInput::Load(const Data& data) {
    label_ = object().Get<Label>(data["label"].Or<std::string>("Label"));
    limit_ = std::max(data["limit"].Or(0), 0);
    data.Read("masked", masked_);
    data.Read("wraps", wraps_);
}

void TextInput::OnCreate() {
    Input::Current().on_event.Add({this, &TextInput::Dispatch});
    // Focus emits this event with its own object as target, which the comparison spares. A null
    // target is unequal too, and ends the edit.
    Pointers::Current().on_any_press.Add({this, [this](Ref<Object> target) {
                                              if (target.get() != &object()) Blur();
                                          }});
    Show();
}

void TextInput::OnLateUpdate() {
    if (!focused()) return;
    Object& mark = caret_mark_->object();
    mark.SetLocalPosition(
        {label_->CaretPosition(shown_ ? caret_ + composition_.size() - first_shown_ : 0), 0});
    // The phase counts from the last caret move, so the mark is lit for the first half second
    // after each edit or step.
    caret_mark_->SetAlpha(
        std::fmod(Time::real_now() - caret_moved_at_, kBlinkSeconds) < kBlinkSeconds / 2 ? 1 : 0);
    Input::Current().text_entry = Root::InterfaceToScreen(mark.position());
}

void TextInput::Dispatch(const InputEvent& event) {
    if (!focused()) return;
    if (const auto* typed = std::get_if<TextEvent>(&event)) {
        composition_ = typed->composing ? DecodeUtf8(typed->text) : U"";
        // Composing text inserts nothing, yet the call still redraws with the new composition and
        // leaves on_change silent. For committed text the composition is already cleared, so it is
        // not drawn twice.
        Replace(caret_, 0, typed->composing ? "" : typed->text);
    }
    // While an input method is composing, the keys are its own.
    const auto* key = std::get_if<KeyEvent>(&event);
    if (key && key->down && composition_.empty()) HandleKey(key->key);
}

void TextInput::HandleKey(Key key) {
    const Input& input = Input::Current();
    // At index 0 this stays 0 instead of wrapping round, so Backspace erases nothing and Left
    // stays put.
    const size_t before = caret_ > 0 ? caret_ - 1 : 0;
    switch (key) {
        case Key::kBackspace:
            return Replace(before, caret_ - before, "");
        case Key::kDelete:
            return Replace(caret_, 1, "");
        case Key::kLeft:
            return MoveCaret(before);
        case Key::kRight:
            return MoveCaret(caret_ + 1);
        case Key::kHome:
            return MoveCaret(0);
        case Key::kEnd:
            return MoveCaret(value_.size());
        case Key::kEscape:
            return Blur();
        case Key::kReturn:
            Blur();
            return on_submit.Emit();
        case Key::kV:
            if (input.modifiers().control && input.read_clipboard) Replace(caret_, 0, input.read_clipboard());
            return;
        default:
            return;
    }
}

void TextInput::Replace(size_t first, size_t count, std::string_view text) {
    std::u32string edited = value_;
    edited.erase(first, count);
    std::u32string inserted = DecodeUtf8(text);
    std::erase_if(inserted, [](char32_t code) { return code < U' ' || code == 0x7F; });
    const size_t limit = limit_ > 0 ? limit_ : kMostCharacters;
    // Room is counted after the erasure: with a limit of 10, 8 characters left and 5 pasted, the
    // first 2 go in. The inner min keeps the unsigned subtraction from passing below zero.
    inserted.resize(std::min(inserted.size(), limit - std::min(limit, edited.size())));
    edited.insert(first, inserted);

    const bool changed = std::exchange(value_, edited) != edited;
    MoveCaret(focused() ? first + inserted.size() : 0);
    if (changed) on_change.Emit();
}

void TextInput::MoveCaret(size_t index) {
    caret_ = std::min(index, value_.size());
    caret_moved_at_ = Time::real_now();
    Show();
}

void TextInput::Show() {
    if (!label_) return;  // The input is being destroyed.
    std::u32string text = value_;
    text.insert(caret_, composition_);
    if (masked_) text.assign(text.size(), kMask);
    label_->SetMarkup(text.empty());
    label_->SetColor(label_->color().WithAlpha(text.empty() ? kPlaceholderAlpha : 1));

    const bool shows_placeholder = shown_ != label_->text();
    // Label text that this input did not put there counts as the placeholder, so text set from
    // outside becomes the new one.
    if (shows_placeholder) placeholder_ = label_->text();
    if (text.empty()) {
        if (!shows_placeholder) label_->SetText(placeholder_);
        shown_.reset();
        first_shown_ = 0;
        return;
    }
    shown_ = EncodeUtf8(wraps_ ? text : ScrollTo(text, caret_ + composition_.size()));
    label_->SetText(*shown_);
}

// The window moves only when the caret leaves it or room opens at the end. Say five equal letters
// fit, the text has 10 and first_shown_ is 5: a caret at 7 keeps 5 to 10, and a caret at 2 shows 2
// to 7. If the text shrinks to 8 with the caret at 7, the start slides back to 3.
std::u32string_view TextInput::ScrollTo(std::u32string_view text, size_t caret) {
    if (label_->overflow() == Label::Overflow::kResize) return text;
    const auto fits = [&](size_t first, size_t end) {
        return label_->MeasureWidth(EncodeUtf8(text.substr(first, end - first))) <= label_->size().x;
    };
    // Leftwards from the caret: as far as before, or further if the rest of the text would leave room.
    size_t first = caret;
    while (first > 0 && fits(first - 1, first > first_shown_ ? caret : text.size())) --first;
    first_shown_ = first;
    size_t end = caret;
    while (end < text.size() && fits(first, end + 1)) ++end;
    return text.substr(first, end - first);
}

}  // namespace engine::ui
