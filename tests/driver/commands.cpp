/*
 * Turns one line of text into a call on the Driver. RunCommand takes the first word as the command
 * and reads what follows through Arguments, a cursor that moves on with each read, so the order of
 * the reads is the order of the words. Commands that act on an object share RunOnPath. Only `text`
 * and `tree` return output; a malformed line throws a DriverError before the driver is called.
 */
#include "tests/driver/commands.h"

#include <iomanip>
#include <sstream>

namespace test {
namespace {

class Arguments {
public:
    explicit Arguments(const std::string& line) : stream_(line) {}

    // Skips blanks to look ahead, which costs the later reads nothing. It holds too when the last
    // word ran up to the end of the line.
    bool empty() { return (stream_ >> std::ws).eof(); }

    std::string Word() {
        std::string word;
        // In double quotes a word may hold blanks; without them it ends at the next blank.
        if (!(stream_ >> std::quoted(word))) throw DriverError("an argument is missing");
        return word;
    }

    float Number() {
        float number = 0;
        if (!(stream_ >> number)) throw DriverError("expected a number");
        return number;
    }

    // Keeps quotes and inner or trailing blanks as they are. With nothing left it is empty, so
    // `type PATH` alone clears the input.
    std::string Rest() {
        std::string rest;
        std::getline(stream_ >> std::ws, rest);
        return rest;
    }

    engine::Vec2 Pair() {
        const float x = Number();
        return {x, Number()};
    }

    bool IsDown() {
        const std::string word = Word();
        if (word != "down" && word != "up") throw DriverError("expected down or up");
        return word == "down";
    }

private:
    std::istringstream stream_;
};

void RunOnPath(Driver& driver, const std::string& command, Arguments& arguments) {
    // The path is read before the command is known: a lone `jump` reports a missing argument,
    // `jump X` an unknown command.
    const std::string path = arguments.Word();
    if (command == "wait")
        return driver.Wait(path, arguments.empty() ? Driver::kPatience : arguments.Number());
    if (command == "gone")
        return driver.WaitGone(path, arguments.empty() ? Driver::kPatience : arguments.Number());
    if (command == "click") return driver.Click(path);
    if (command == "drag") return driver.Drag(path, arguments.Pair());
    if (command == "type") return driver.Type(path, arguments.Rest());
    throw DriverError("unknown command");
}

}  // namespace

const char kCommandHelp[] =
    R"(Commands, one a line on standard input. Paths start below UIRoot; quote one that has blanks.
  wait PATH [SECONDS]   step until the object is active
  gone PATH [SECONDS]   step until it is not
  click PATH
  drag PATH DX DY       in interface units, y up
  type PATH TEXT        replace an input's text
  key NAME down|up
  mouse down|up X Y     in pixels from the bottom left
  step FRAMES           of 1/30 s each
  text PATH             print a label or input
  tree [PATH]           print the active objects, their texts and whether they take clicks
  shot FILE             save a PNG)";

std::string RunCommand(Driver& driver, const std::string& line) {
    Arguments arguments(line);
    // A comment needs its `#` in the first column.
    if (arguments.empty() || line.starts_with('#')) return {};
    const std::string command = arguments.Word();
    if (command == "text") return driver.Text(arguments.Word()) + "\n";
    if (command == "tree") return driver.Tree(arguments.empty() ? "" : arguments.Word());

    if (command == "step") {
        // Clamped before the cast, since a float beyond the range of int has no defined result. -3
        // becomes no frames, 2.9 becomes two.
        driver.Step(static_cast<int>(engine::Clamp(arguments.Number(), 0.0f, 1e9f)));
    } else if (command == "shot") {
        driver.Shot(arguments.Rest());
    } else if (command == "key") {
        const std::optional<engine::Key> key = engine::KeyNamed(arguments.Word());
        if (!key) throw DriverError("unknown key");
        driver.SetKey(*key, arguments.IsDown());
    } else if (command == "mouse") {
        using Phase = engine::PointerEvent::Phase;
        const Phase phase = arguments.IsDown() ? Phase::kDown : Phase::kUp;
        driver.Point(phase, arguments.Pair());
    } else {
        RunOnPath(driver, command, arguments);
    }
    return {};
}

}  // namespace test
