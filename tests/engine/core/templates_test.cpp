/*
 * Writes small JSON descriptions into a temporary asset folder and checks the object trees that
 * Templates builds from them, or the ContentError they raise. The fixture registers the Pointer
 * component and leaves a button.json that several tests include through "use". A description goes
 * through expansion of includes, parameters and repeats, is built into a prototype, and is then
 * cloned into the world. The scene tests take the same path through world_.LoadScene, whose result
 * shows only after a Step.
 */
#include "engine/core/templates.h"

#include <gmock/gmock.h>

#include "engine/core/json_includes.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Holds a plain value, a colour and a reference into its own tree, so that loading, overriding and
// cloning can each be observed on one component.
struct Pointer : Component {
    static constexpr std::string_view kTypeName = "Pointer";

    void Load(const Data& data) override {
        data.Read("text", text);
        data.Read("color", color);
        // The path is looked up from the component's own object, so the children it names must
        // already be built when Load runs. A path that leads nowhere is an error, as the "a/b"
        // case below expects.
        if (const Data path = data["target"]) target = object().Child(path.As<std::string>());
    }
    // Without this, a clone's target would still point into the tree it was copied from.
    void Remap(const CloneMap& map) override { map.Apply(target); }

    std::string text;
    Color color;
    Ref<Object> target;
};

class TemplatesTest : public test::WorldTest {
protected:
    TemplatesTest() {
        // Must come before any description with a "Pointer" key is read, or the key would be
        // refused like "Wobble" below.
        Templates::Register<Pointer>();
        assets.Write("button.json",
                     R"({"params": {"text": "OK"}, "Pointer": {"target": "face/label"}, "children": [
            {"name": "face", "children": [{"name": "label", "Pointer": {"text": "<${text}>", "color": "#FF000080"}}]}]})");
    }

    test::TempAssets assets;
};

TEST_F(TemplatesTest, IncludesMergeAndEachCloneRefersToItself) {
    // The index counts from 1, so the copies are b1 and b2, and "$i" hands each its number as the
    // button's text. The nested entry "face/label" adds no child: it merges into the label
    // inherited from the button, overriding its colour and activity.
    assets.Write("bar.json", R"({"children": [
        {"repeat": {"count": 2, "step": [80, 0]}, "name": "b${i}", "use": "button", "with": {"text": "$i"},
         "children": [{"name": "face/label", "active": false, "Pointer": {"color": "night/0.5"}}]}]})");
    const Object& bar = Templates::Instantiate("bar").Clone();

    // The second of two copies lies one step of 80 along.
    EXPECT_EQ(bar.Child("b2").local_position(), Vec3(80, 0, 0));
    const Pointer& label = bar.Get<Pointer>("b2/face/label");
    // The label's "<${text}>" with the argument 2 filled in, in place of the default "OK".
    EXPECT_EQ(label.text, "<2>");
    EXPECT_EQ(label.color, Color::Rgb(0x16294A).WithAlpha(0.5f));
    EXPECT_FALSE(label.IsRunning());
    // Compared by address: the target must be the label of this very clone, neither b1's nor the
    // prototype's.
    EXPECT_EQ(bar.Get<Pointer>("b2").target.get(), &label.object());
}

// With no name to match, an entry cannot merge into an inherited child, so both stay, the
// inherited one first.
TEST_F(TemplatesTest, AChildWithoutANameIsAppendedEvenBesideAnother) {
    assets.Write("one.json", R"({"children": [{"position": [1, 0]}]})");
    assets.Write("two.json", R"({"use": "one", "children": [{"position": [2, 0]}]})");
    const Object& two = Templates::Instantiate("two");
    ASSERT_EQ(two.child_count(), 2);
    EXPECT_EQ(two.child(0).local_position().x, 1);
}

TEST_F(TemplatesTest, BadContentIsNamedByFileAndPlace) {
    // Each pair is a file's content and a piece of the message it must raise. 1e39 is beyond the
    // largest float, about 3.4e38. The last case puts a quote inside a comment and an escaped one
    // inside a name before its 100000 brackets, so a depth count that misread either would mistake
    // where strings end.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"children": [)", "parse error"},
        {R"([1])", "expected an object"},
        {R"({"children": [{"name": "a", "Pointer": {"txet": ""}}]})", R"([a]/Pointer: unknown field "txet")"},
        {R"({"Wobble": {}})", R"(unknown component or field "Wobble")"},
        {R"({"position": [1, "up"]})", "/position: expected 3 numbers"},
        {R"({"Pointer": {"color": "puce"}})", "not a colour"},
        {R"({"Pointer": {"target": "a/b"}})", R"(has no child "a/b")"},
        {R"({"use": "bad"})", "includes itself"},
        {R"({"use": "nowhere"})", "nowhere.json: no such file"},
        {R"({"use": "../button"})", "no such file"},
        {R"({"use": "button", "with": {"txet": 1}})", R"(no parameter "txet")"},
        {R"({"use": "button", "children": [{"name": "face/lable"}]})", "nothing was inherited"},
        {R"({"use": "button", "children": [7]})", "number"},
        {R"({"position": [1e39, 0]})", "too large"},
        {R"({"children": [{"repeat": {"count": 2000000000}}]})", "too large"},
        {R"({"children": [{"repeat": {"count": 9999}, "children": [{"repeat": {"count": 9999}, "children": [{"repeat": {"count": 9999}}]}]}]})",
         "more than 100000 values"},
        {R"({"name": /* " */ "\"", "tag": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested too deeply"},
    };
    for (const auto& [json, problem] : cases) {
        // The same file is overwritten each round, so a failed build must leave nothing behind
        // under its name. The name also matters to the case that includes "bad", itself.
        assets.Write("bad.json", json);
        EXPECT_THAT([] { Templates::Find("bad"); },
                    ThrowsMessage<ContentError>(testing::AllOf(HasSubstr("bad.json"), HasSubstr(problem))))
            << problem;
    }
    // A missing file asked for directly gives an empty reference, while one missing behind a "use"
    // throws.
    EXPECT_FALSE(Templates::Find("nowhere"));
}

/// `count` copies of `item`, comma-separated.
std::string Times(int count, const std::string& item) {
    // Starts with one copy, so the loop adds count - 1 more, and a count below one still gives
    // one.
    std::string list = item;
    for (int i = 1; i < count; ++i) list += ", " + item;
    return list;
}

// Each file of a chain multiplies what the one before gave it, a hundredfold: through a whole argument, an
// include, or an argument spelled out in a text. Four such files of a kilobyte each came to tens of
// megabytes.
TEST_F(TemplatesTest, CopiesMultipliedThroughFilesMeetTheBoundOfRepeats) {
    // Passes on a list of 100 copies of its own argument. From "leaf", argument2 makes 100 values,
    // argument3 10000, and the list in argument4 would hold 1000000, past the bound of 100000.
    const auto multiplying = [](const std::string& next) {
        return R"({"params": {"v": 0}, "use": ")" + next + R"(", "with": {"v": [)" + Times(100, R"("$v")") +
               "]}}";
    };
    assets.Write("argument1.json", R"({"use": "argument2", "with": {"v": "leaf"}})");
    assets.Write("argument2.json", multiplying("argument3"));
    assets.Write("argument3.json", multiplying("argument4"));
    assets.Write("argument4.json", R"({"params": {"v": 0}, "list": [)" + Times(100, R"("$v")") + "]}");

    // Three levels of 100 includes come to 1000000 leaves.
    const auto includes = [](const std::string& next) {
        return R"({"children": [)" + Times(100, R"({"use": ")" + next + R"("})") + "]}";
    };
    assets.Write("include1.json", includes("include2"));
    assets.Write("include2.json", includes("include3"));
    assets.Write("include3.json", includes("leaf"));
    assets.Write("leaf.json", R"({"name": "leaf"})");

    // Here the bytes meet the bound, not the number of values: 7000 characters become 700198 with
    // the separators, then 70019998, while 64 MiB is 67108864.
    assets.Write("text1.json", R"({"use": "text2", "with": {"t": ")" + std::string(7000, 't') + R"("}})");
    assets.Write("text2.json",
                 R"({"params": {"t": ""}, "use": "text3", "with": {"t": ")" + Times(100, "${t}") + R"("}})");
    assets.Write("text3.json", R"({"params": {"t": ""}, "name": ")" + Times(100, "${t}") + R"("})");

    for (const char* top : {"argument1", "include1", "text1"}) {
        EXPECT_THAT(
            [top] { LoadExpandedJson(top); },
            ThrowsMessage<ContentError>(testing::AllOf(HasSubstr(std::string(top) + ".json: "),
                                                       HasSubstr("copy more than 100000 values or 64 MiB"))))
            << top;
    }
    // A chain that multiplies less stays well within the bound.
    assets.Write("argument4.json", R"({"params": {"v": 0}, "list": "$v"})");
    // Now argument4 passes its list on unmultiplied, so 10000 strings remain, in 100 lists of 100.
    // The rewritten file must be read afresh for this to hold.
    EXPECT_EQ(LoadExpandedJson("argument1")["list"].size(), 100u);
}

TEST_F(TemplatesTest, ASceneArrivesNextFrameAndReplacesWhatIsNotKept) {
    assets.Write("scenes/pond.json", R"({"children": [{"name": "ice", "tag": "Floor"}]})");
    const Ref<Object> old = Object::Create("old");
    const Ref<Object> kept = Object::Create("kept");
    kept->KeepAcrossScenes();

    // Only asks for the scene: nothing is replaced until the next frame.
    const auto load = world_.LoadScene("pond");
    EXPECT_FALSE(load->done);
    EXPECT_TRUE(world_.scene_load_waiting()) << "the window shows its last frame before a load holds it up";
    Step();
    EXPECT_EQ(load->progress, 1);
    EXPECT_FALSE(world_.scene_load_waiting());
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    // The scene's children arrive as roots, with no object for the scene itself above them.
    EXPECT_FALSE(world_.FindByTag("Floor")->parent());

    const test::LogCapture log;
    world_.LoadScene("nowhere");
    Step();
    EXPECT_FALSE(world_.scene_load_waiting()) << "a load that failed waits no more";
    EXPECT_THAT(log.text(), HasSubstr("scenes/nowhere.json"));
    // A failed load leaves the scene that was there standing.
    EXPECT_TRUE(world_.FindByName("ice"));
    expected_exceptions_ = 1;
}

TEST_F(TemplatesTest, AScenesPrototypeGoesOnceTheSceneArrivesAndIsBuiltAgainForTheNextVisit) {
    assets.Write("scenes/pond.json", R"({"children": [{"name": "ice", "tag": "Floor"}]})");
    // Built ahead, as a loading screen does.
    const Ref<const Object> prototype = Templates::Find("scenes/pond");
    ASSERT_TRUE(prototype);
    // The second visit finds the prototype gone and must build it from the file again.
    for (int visit = 1; visit <= 2; ++visit) {
        world_.LoadScene("pond");
        Step();
        EXPECT_TRUE(world_.FindByTag("Floor")) << visit;
    }
    // The reference does not keep the prototype alive; it turns empty once the scene has taken it.
    EXPECT_FALSE(prototype);
}

TEST_F(TemplatesTest, DescriptionsThatAreNoFileBuildTreesOfTheirOwn) {
    const Data data =
        Data::Parse(R"({"Pointer": {"target": "face"}, "children": [{"name": "face"}]})", "sent");
    Object& made = Templates::Instantiate(data, "sent");
    // The description has no "name", so the root takes the label passed beside it.
    EXPECT_EQ(made.name(), "sent");
    // An empty path means the object itself.
    EXPECT_EQ(made.Get<Pointer>("").target, made.Find("face"));
    EXPECT_FALSE(Templates::Find("sent")) << "nothing is kept";
    EXPECT_THROW(Templates::Instantiate(Data::Parse(R"({"Nothing": {}})", "bad"), "bad"), ContentError);
}

}  // namespace
}  // namespace engine
