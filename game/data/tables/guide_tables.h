#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// One sub-step of the tutorial.
struct t_guide {
    int id = 0;
    int step_id = 0;
    int step_child_id = 0;
};

/// An action that sets a sub-step up.
struct t_guide_init {
    int id = 0;
    int guide_id = 0;
    int type = 0;
    int param_int = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
    std::string param_string;
    int offset_x = 0;
    int offset_y = 0;
};

/// Something that completes a sub-step.
struct t_guide_condition {
    int id = 0;
    int guide_id = 0;
    int type = 0;
    int type_child_id = 0;
    int param_int = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
    std::string param_string;
};

/// A widget that the tutorial points at or unlocks.
struct t_guide_btn_path {
    int id = 0;
    std::string path;
};

/// Something that a step places on the field; `guide_id` is the step's number.
struct t_preguide {
    int id = 0;
    int guide_id = 0;
    int type = 0;
    int offset_x = 0;
    int offset_y = 0;
    int param_int = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
};

struct guide_step_info {
    std::vector<t_guide_init> inits;
    std::vector<t_guide_condition> conditions;
};

struct guide_step {
    int guide_id = 0;                        ///< The step's number.
    OrderedMap<int, guide_step_info> steps;  ///< By `step_child_id`.
};

/// The tutorial's script.
class GuideTables {
public:
    static OrderedMap<int, t_guide> t_guides;
    static int max_guide_step;
    static OrderedMap<int, std::vector<t_guide_init>> t_guide_inits;
    static OrderedMap<int, std::vector<t_guide_condition>> t_guide_conditions;
    static OrderedMap<int, t_guide_btn_path> t_guide_btn_paths;
    static OrderedMap<int, std::vector<t_preguide>> t_preguides;

    static const std::vector<t_guide_init>* get_t_guide_init(int id);
    static const std::vector<t_guide_condition>* get_t_guide_condition(int id);
    static const std::string* get_t_guide_btn_path(int id);
    static const std::vector<t_preguide>* get_t_preguide(int guide_id);

    /// A copy of the script, arranged by step number, for one run of the tutorial.
    static OrderedMap<int, guide_step> ArrangeGuideSteps();

protected:
    static void parse_t_guide(const TableSource& source);
    static void parse_t_guide_init(const TableSource& source);
    static void parse_t_guide_condition(const TableSource& source);
    static void parse_t_guide_btn_path(const TableSource& source);
    static void parse_t_preguide(const TableSource& source);
};

}  // namespace game
