#include "game/data/tables/guide_tables.h"

#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, t_guide> GuideTables::t_guides;
int GuideTables::max_guide_step = 0;
OrderedMap<int, std::vector<t_guide_init>> GuideTables::t_guide_inits;
OrderedMap<int, std::vector<t_guide_condition>> GuideTables::t_guide_conditions;
OrderedMap<int, t_guide_btn_path> GuideTables::t_guide_btn_paths;
OrderedMap<int, std::vector<t_preguide>> GuideTables::t_preguides;

const std::vector<t_guide_init>* GuideTables::get_t_guide_init(int id) { return t_guide_inits.Find(id); }
const std::vector<t_guide_condition>* GuideTables::get_t_guide_condition(int id) {
    return t_guide_conditions.Find(id);
}
const std::vector<t_preguide>* GuideTables::get_t_preguide(int guide_id) {
    return t_preguides.Find(guide_id);
}

const std::string* GuideTables::get_t_guide_btn_path(int id) {
    const t_guide_btn_path* button = t_guide_btn_paths.Find(id);
    return button ? &button->path : nullptr;
}

OrderedMap<int, guide_step> GuideTables::ArrangeGuideSteps() {
    std::vector<t_guide> guides;
    for (const auto& [id, guide] : t_guides) guides.push_back(guide);
    std::ranges::sort(guides, {}, [](const t_guide& guide) { return std::pair(guide.step_id, guide.id); });

    OrderedMap<int, guide_step> steps;
    for (const t_guide& guide : guides) {
        if (guide.step_id < 1) continue;
        guide_step& step = steps[guide.step_id];
        step.guide_id = guide.step_id;
        guide_step_info& info = step.steps[guide.step_child_id] = {};  // Of two rows, the later holds.
        if (const auto* inits = get_t_guide_init(guide.id)) info.inits = *inits;
        if (const auto* conditions = get_t_guide_condition(guide.id)) info.conditions = *conditions;
    }
    return steps;
}

void GuideTables::parse_t_guide(const TableSource& source) {
    t_guides.Clear();
    max_guide_step = 0;
    for (const Row& row : Table(source, "t_guide")) {
        t_guide& guide = row.AddTo(t_guides);
        guide.id = row.Int(0);
        guide.step_id = row.Int(1);
        guide.step_child_id = row.Int(2);
        max_guide_step = std::max(max_guide_step, guide.step_id);
    }
}

void GuideTables::parse_t_guide_init(const TableSource& source) {
    t_guide_inits.Clear();
    for (const Row& row : Table(source, "t_guide_init")) {
        t_guide_init& action = t_guide_inits[row.Int(1)].emplace_back();
        action.id = row.Int(0);
        action.guide_id = row.Int(1);
        action.type = row.Int(2);
        action.param_int = row.Int(3);
        action.param1 = row.Int(4);
        action.param2 = row.Int(5);
        action.param3 = row.Int(6);
        action.param_string = row.Text(7);
        action.offset_x = row.Int(8);
        action.offset_y = row.Int(9);
    }
}

void GuideTables::parse_t_guide_condition(const TableSource& source) {
    t_guide_conditions.Clear();
    for (const Row& row : Table(source, "t_guide_condition")) {
        t_guide_condition& condition = t_guide_conditions[row.Int(1)].emplace_back();
        condition.id = row.Int(0);
        condition.guide_id = row.Int(1);
        condition.type = row.Int(2);
        condition.type_child_id = row.Int(3);
        condition.param_int = row.Int(4);
        condition.param1 = row.Int(5);
        condition.param2 = row.Int(6);
        condition.param3 = row.Int(7);
        condition.param_string = row.Text(8);
    }
}

void GuideTables::parse_t_guide_btn_path(const TableSource& source) {
    t_guide_btn_paths.Clear();
    for (const Row& row : Table(source, "t_guide_btn_path")) {
        t_guide_btn_path& button = row.AddTo(t_guide_btn_paths);
        button.id = row.Int(0);
        button.path = row.Text(1);
    }
}

void GuideTables::parse_t_preguide(const TableSource& source) {
    t_preguides.Clear();
    for (const Row& row : Table(source, "t_preguide")) {
        t_preguide& action = t_preguides[row.Int(1)].emplace_back();
        action.id = row.Int(0);
        action.guide_id = row.Int(1);
        action.type = row.Int(2);
        action.offset_x = row.Int(3);
        action.offset_y = row.Int(4);
        action.param_int = row.Int(5);
        action.param1 = row.Int(6);
        action.param2 = row.Int(7);
        action.param3 = row.Int(8);
    }
}

}  // namespace game
