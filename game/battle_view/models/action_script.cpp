/*
 * Reads a model's XML script into plain lists of timed actions and outfit parts. Load opens the
 * document and runs two readers over its root: ReadActions, which builds each entry through
 * ReadEntry and the layout of its type, and ReadParts. A missing attribute throws, and Load
 * catches and logs it, so callers get whatever was stored before the fault.
 */
#include "game/battle_view/models/action_script.h"

#include <map>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "game/units/body_radius.h"

namespace game {
namespace {

/// The attributes of one type of entry, in the order of its lists.
struct Layout {
    std::vector<const char*> strings;
    std::vector<const char*> floats;
    std::vector<std::pair<const char*, int>> ints;  ///< Optional, with their defaults.
};

// The order here fixes the index of each value in the entry's lists. An "entity_bone" without its
// optional attributes gets m_ints of 1 and 0, for "follow" and "common".
Layout LayoutOf(const std::string& type) {
    static const Layout kNamed{.strings = {"name"}};
    static const Layout kAtModel{{"name"}, {"remove_time"}, {{"common", 0}}};
    static const Layout kAtBone{{"name", "bone"}, {"remove_time"}, {{"follow", 1}, {"common", 0}}};
    static const std::map<std::string, Layout> kLayouts = {
        {"anim", kNamed},
        {"anim1", kNamed},
        {"action", kNamed},
        {"entity", kAtModel},
        {"target_entity", kAtModel},
        {"copy_effect_object", kAtModel},
        {"copy_effect_object_ex", kAtModel},
        {"entity_bone", kAtBone},
        {"target_entity_bone", kAtBone},
        {"target_copy_effect_object", kAtBone},
        {"entity_link", {.strings = {"name", "bone"}, .floats = {"remove_time"}}},
        {"entity_cast",
         {.strings = {"name", "bone", "effect"}, .floats = {"speed", "cast_remove_time", "remove_time"}}},
        {"sound", {.strings = {"sound"}}},
        {"shake_cam", {.floats = {"shake"}}},
    };
    // An unknown type is no error: its entry holds just the time and the type.
    const auto found = kLayouts.find(type);
    return found == kLayouts.end() ? Layout() : found->second;
}

std::string Text(const pugi::xml_node& element, const char* name) {
    // Only an absent attribute throws. One that is present but empty returns an empty string,
    // which ReadParts relies on for "bone".
    if (const pugi::xml_attribute attribute = element.attribute(name)) return attribute.value();
    throw std::invalid_argument(fmt::format("<{}> lacks \"{}\"", element.name(), name));
}

template <class T>
T Number(const pugi::xml_node& element, const char* name) {
    return engine::ParseNumber<T>(Text(element, name));
}

int IntegerOr(const pugi::xml_node& element, const char* name, int fallback) {
    return element.attribute(name) ? Number<int>(element, name) : fallback;
}

s_action ReadEntry(const pugi::xml_node& element) {
    s_action entry{.m_time = Number<float>(element, "time"), .m_type = Text(element, "type")};
    const Layout layout = LayoutOf(entry.m_type);
    for (const char* name : layout.strings) entry.m_string.push_back(Text(element, name));
    for (const char* name : layout.floats) entry.m_floats.push_back(Number<float>(element, name));
    for (const auto& [name, fallback] : layout.ints)
        entry.m_ints.push_back(IntegerOr(element, name, fallback));
    // "loop" has no default, so a sound's m_floats is empty when the attribute is absent.
    if (entry.m_type == "sound" && element.attribute("loop"))
        entry.m_floats.push_back(Number<float>(element, "loop"));
    return entry;
}

void ReadActions(const pugi::xml_node& root, ActionScript& script) {
    script.m_round = BodyRadius(root);
    for (const pugi::xml_node& element : root.children("actions")) {
        s_action_set set{.m_name = Text(element, "name")};
        // The format spells it so.
        for (const pugi::xml_node& entry : element.children("atcion"))
            set.m_actions.push_back(ReadEntry(entry));
        // A set is stored only once all its entries are read. A fault in the third set loses that
        // set and those after it, but keeps the first two.
        script.m_actions.push_back(std::move(set));
    }
}

void ReadParts(const pugi::xml_node& root, ActionScript& script) {
    // The sets are flattened: each mesh becomes a part that carries its set's name, and a set
    // without meshes leaves nothing.
    for (const pugi::xml_node& set : root.children("part")) {
        for (const pugi::xml_node& mesh : set.children("mesh")) {
            ScriptPart part{.set_name = Text(set, "name"),
                            .type = Text(mesh, "type"),
                            .pack = Text(mesh, "pack"),
                            .bone = Text(mesh, "bone")};
            // "part" is required only when "bone" is empty; otherwise it is not read, even if
            // present.
            if (part.bone.empty()) part.part = Text(mesh, "part");
            script.parts.push_back(std::move(part));
        }
    }
}

}  // namespace

ActionScript ActionScript::Load(const std::string& model_name) {
    // The nodes are handles into this document, so it must outlive both readers.
    pugi::xml_document document;
    const pugi::xml_node root = ReadActionScript(model_name, document);
    ActionScript script;
    script.has_root = static_cast<bool>(root);
    if (!script.has_root) return script;
    // Each reader has its own try, so a fault among the actions does not cost the model its parts.
    for (const auto read : {ReadActions, ReadParts}) {
        try {
            read(root, script);
        } catch (const std::invalid_argument& error) {
            engine::Log::Error("the action script {}: {}", ActionScriptPath(model_name), error.what());
        }
    }
    return script;
}

}  // namespace game
