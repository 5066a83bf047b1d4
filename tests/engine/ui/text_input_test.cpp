/*
 * Types, pastes and clicks into input fields and compares the value, which is what code gets, with
 * the label, which may show a placeholder, a mask or just a part. Text arrives as text events and
 * editing keys as key events, both through the real input path, so a field has to have the focus
 * first.
 */
#include "engine/ui/text_input.h"

#include "tests/engine/ui/interface_test.h"

namespace engine::ui {
namespace {

class TextInputTest : public InterfaceTest {
protected:
    void Type(std::string text) { Push(TextEvent{std::move(text)}); }
    const std::string& Shown() const { return input_.label().text(); }

    /// Its label has room for ten letters.
    Object& screen_ = Build(R"(
        {"name": "name", "use": "ui/style/input", "with": {"text": "Your name", "size": [148, 88], "font_size": 20}},
        {"name": "other", "use": "ui/style/input", "position": [0, 200]})");
    // Has to be declared after screen_, since members are initialised in that order. It must not
    // be used once a test has destroyed the screen.
    TextInput& input_ = screen_.Get<TextInput>("name");
};

TEST_F(TextInputTest, EditsByCharacterWhileFocusedAndSubmits) {
    std::string submitted;
    input_.on_submit.Add({kForever, [&] { submitted += input_.value(); }});
    // No field has the focus yet, so this text must not turn up in the value.
    Type("lost");
    Click({0, 0});
    EXPECT_TRUE(Input::Current().text_entry);
    Type("a雪c");
    // The caret is now before "c", so Backspace removes the whole three-byte character. After "b"
    // the value is "abc"; Backspace at the start does nothing, and Delete takes the "a".
    Press(Key::kLeft);
    Press(Key::kBackspace);
    Type("b");
    Press(Key::kHome);
    Press(Key::kBackspace);
    Press(Key::kDelete);
    Press(Key::kReturn);
    EXPECT_EQ(submitted, "bc");
    EXPECT_FALSE(Input::Current().text_entry);
}

TEST_F(TextInputTest, FocusLeavesOnAPressElsewhereOrWithTheObject) {
    Click({0, 0});
    Click({0, 200});
    Type("x");
    EXPECT_EQ(input_.value(), "");
    EXPECT_EQ(screen_.Get<TextInput>("other").value(), "x");
    screen_.Destroy();
    Type("y");
    EXPECT_FALSE(Input::Current().text_entry);
}

TEST_F(TextInputTest, PastedTextIsCleanedAndCutToTheLimit) {
    int changes = 0;
    input_.on_change.Add({kForever, [&] { ++changes; }});
    input_.SetLimit(4);
    // The line break and the tab are dropped, then the rest is cut to four characters. The limit
    // does not count bytes, of which the result has eight.
    Input::Current().read_clipboard = [] { return "雪\n球\tabc"; };
    input_.Focus();
    // Control is pressed without a release, so it is still down when V arrives.
    Push(KeyEvent{Key::kControl, true});
    Press(Key::kV);
    Type("z");
    EXPECT_EQ(input_.value(), "雪球ab");
    EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, AnInputMethodsTextShowsButCountsOnlyOnceCommitted) {
    input_.Focus();
    Type("a");
    // The flag marks text that is still being composed. Backspace then leaves both the label and
    // the value alone, and the committed character replaces the composed letters.
    Push(TextEvent{"xue", true});
    Press(Key::kBackspace);
    EXPECT_EQ(Shown(), "axue");
    EXPECT_EQ(input_.value(), "a");
    Type("雪");
    EXPECT_EQ(Shown(), "a雪");
}

TEST_F(TextInputTest, TheLabelShowsThePlaceholderTheMaskOrThePartWithTheCaret) {
    input_.SetValue("0123456789abc");
    EXPECT_EQ(Shown(), "0123456789");
    input_.Focus();
    // With the focus, the caret stands at the end, so the label shows the last ten of thirteen
    // letters.
    EXPECT_EQ(Shown(), "3456789abc");
    Press(Key::kBackspace);
    EXPECT_EQ(Shown(), "23456789ab");
    // The shown text starts at x = -50 with letters 10 wide, so -30 is behind its second letter,
    // the "3".
    Click({-30, 0});
    Type("_");
    EXPECT_EQ(input_.value(), "0123_456789ab");

    input_.SetMasked(true);
    input_.SetValue("key");
    EXPECT_EQ(Shown(), "•••");
    input_.SetValue("");
    EXPECT_EQ(Shown(), "Your name");
    // Text set on the label itself, while the placeholder shows, becomes the new placeholder.
    input_.label().SetText("Password");
    input_.SetValue("key");
    input_.SetValue("");
    EXPECT_EQ(Shown(), "Password");
}

}  // namespace
}  // namespace engine::ui
