/*
 * Loads the tutorial's tables and joins three of them into a script on request. Actions and
 * conditions are stored in lists under the guide id in their second column, and
 * `ArrangeGuideSteps` attaches them to the `t_guide` row with that id. It therefore needs
 * `t_guide`, `t_guide_init` and `t_guide_condition` parsed first, while the parse functions
 * themselves can run in any order. No parse checks ids against another table: a list whose id has
 * no `t_guide` row is simply not picked up.
 */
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
    // Points into the stored row, so the path is gone once the table is parsed again.
    return button ? &button->path : nullptr;
}

OrderedMap<int, guide_step> GuideTables::ArrangeGuideSteps() {
    std::vector<t_guide> guides;
    for (const auto& [id, guide] : t_guides) guides.push_back(guide);
    // Sorted by step, then by row id, so the result does not depend on table order. Rows 7 and 3
    // of step 2 and row 5 of step 1 come out as 5, 3, 7.
    std::ranges::sort(guides, {}, [](const t_guide& guide) { return std::pair(guide.step_id, guide.id); });

    OrderedMap<int, guide_step> steps;
    for (const t_guide& guide : guides) {
        // Steps count from 1; rows with a lower number stay in `t_guides` but take no part in the
        // script.
        if (guide.step_id < 1) continue;
        guide_step& step = steps[guide.step_id];
        step.guide_id = guide.step_id;
        // The later row is the one with the higher id. The reset also drops the earlier row's
        // actions and conditions, so the two are not mixed when the later row has none of its own.
        guide_step_info& info = step.steps[guide.step_child_id] = {};  // Of two rows, the later holds.
        // Looked up by the row's `id`, not by its step number. The lists are copied, so a running
        // tutorial keeps its script even if the tables are loaded again.
        if (const auto* inits = get_t_guide_init(guide.id)) info.inits = *inits;
        if (const auto* conditions = get_t_guide_condition(guide.id)) info.conditions = *conditions;
    }
    return steps;
}

void GuideTables::parse_t_guide(const TableSource& source) {
    constexpr Columns columns{&t_guide::id, &t_guide::step_id, &t_guide::step_child_id};
    t_guides.Clear();
    max_guide_step = 0;
    for (const Row& row : Table(source, "t_guide")) {
        t_guide& guide = row.AddTo(t_guides);
        row.Read(guide, columns);
        // The highest step number, not a count: steps 1, 2 and 5 give 5. It stays 0 when no row
        // has a positive step.
        max_guide_step = std::max(max_guide_step, guide.step_id);
    }
}

void GuideTables::parse_t_guide_init(const TableSource& source) {
    constexpr Columns columns{&t_guide_init::id,        &t_guide_init::guide_id,     &t_guide_init::type,
                              &t_guide_init::param_int, &t_guide_init::param1,       &t_guide_init::param2,
                              &t_guide_init::param3,    &t_guide_init::param_string, &t_guide_init::offset_x,
                              &t_guide_init::offset_y};
    t_guide_inits.Clear();
    for (const Row& row : Table(source, "t_guide_init")) {
        // The key is read straight from column 1, ahead of `Read`, because the list must be known
        // before there is an element to fill. It has to stay the column of `guide_id` above. Rows
        // with guide ids 4, 9, 4 give two actions under 4, in table order, and one under 9.
        t_guide_init& action = t_guide_inits[row.Int(1)].emplace_back();
        row.Read(action, columns);
    }
}

void GuideTables::parse_t_guide_condition(const TableSource& source) {
    constexpr Columns columns{&t_guide_condition::id,          &t_guide_condition::guide_id,
                              &t_guide_condition::type,        &t_guide_condition::type_child_id,
                              &t_guide_condition::param_int,   &t_guide_condition::param1,
                              &t_guide_condition::param2,      &t_guide_condition::param3,
                              &t_guide_condition::param_string};
    t_guide_conditions.Clear();
    for (const Row& row : Table(source, "t_guide_condition")) {
        // Grouped like the actions, so a sub-step may have several conditions; column 1 must again
        // be `guide_id`.
        t_guide_condition& condition = t_guide_conditions[row.Int(1)].emplace_back();
        row.Read(condition, columns);
    }
}

void GuideTables::parse_t_guide_btn_path(const TableSource& source) {
    constexpr Columns columns{&t_guide_btn_path::id, &t_guide_btn_path::path};
    t_guide_btn_paths.Clear();
    for (const Row& row : Table(source, "t_guide_btn_path")) {
        t_guide_btn_path& button = row.AddTo(t_guide_btn_paths);
        row.Read(button, columns);
    }
}

void GuideTables::parse_t_preguide(const TableSource& source) {
    constexpr Columns columns{&t_preguide::id,       &t_preguide::guide_id, &t_preguide::type,
                              &t_preguide::offset_x, &t_preguide::offset_y, &t_preguide::param_int,
                              &t_preguide::param1,   &t_preguide::param2,   &t_preguide::param3};
    t_preguides.Clear();
    for (const Row& row : Table(source, "t_preguide")) {
        // Keyed by column 1 as well, but here that id is a step number, so these lists must not be
        // looked up with the `id` of a `t_guide` row.
        t_preguide& action = t_preguides[row.Int(1)].emplace_back();
        row.Read(action, columns);
    }
}

}  // namespace game
