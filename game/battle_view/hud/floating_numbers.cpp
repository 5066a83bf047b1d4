/*
 * Queues texts per unit and shows them as cloned labels pinned to where the unit stood. `add_text`
 * only fills the queue under the unit's guid. Each `Update` first ages and removes the labels on
 * screen, then has `Release` pass waiting texts to `add_text1`, which builds the label. Calling
 * `add_text1` directly skips the queue and its spacing.
 */
#include "game/battle_view/hud/floating_numbers.h"

#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"

namespace game {
namespace {

constexpr double kLifeSeconds = 1;
constexpr double kSecondsApart = 0.2;

const char* LabelOf(FloatingText style) {
    switch (style) {
        case FloatingText::kDamage:
            return "con/text";
        case FloatingText::kCritical:
            return "con/text_cri";
        case FloatingText::kHeal:
            return "con/text_re";
        case FloatingText::kKill:
            return "con/text_s";
        default:
            return "con/text_t";
    }
}

}  // namespace

FloatingNumbers::FloatingNumbers(BattlePanel& hud)
    : pool_(hud.pool()), num_panel_(hud.Child("bottomleft/num_panel")), sh_num_(num_panel_->Child("sh")) {}

void FloatingNumbers::add_text(const BattleAnimal& bp, const std::string& text, FloatingText style) {
    if (!BattlePlayers::jiasu) sh_player_list_[bp.animal.guid].list.push_back({text, style});
}

void FloatingNumbers::add_text1(const BattleAnimal& bp, const std::string& text, FloatingText style) {
    if (!IsModelVisible(bp)) return;
    const Vec3 point = Battle::scene().ViewOf(bp)->model->get_accept_pos();

    Object& widget = sh_num_->Clone(num_panel_);
    const int objid = pool_.add(widget);
    pool_.set_type2(objid, point);
    // This frame's follow pass is over.
    pool_.set_WorldToScreenPoint(objid, point);
    widget.Get<Panel>().SetDepth(sh_depth_.Take());
    widget.SetActive(true);

    Label& label = widget.Get<Label>(LabelOf(style));
    label.SetText(text);
    label.object().SetActive(true);
    sh_nums_.push_back({widget, objid, kLifeSeconds});
}

void FloatingNumbers::Update() {
    for (util_info& number : sh_nums_) number.time -= Time::delta();
    // Labels all get the same life and join at the back, so the front one runs out first and the
    // loop can stop at the first with time left.
    for (; !sh_nums_.empty() && sh_nums_.front().time < 0; sh_nums_.pop_front()) {
        pool_.remove(sh_nums_.front().objid);
        sh_nums_.front().obj->Destroy();
    }
    for (auto& [guid, queue] : sh_player_list_) Release(guid, queue);
}

void FloatingNumbers::Release(const std::string& guid, sh_player_info& queue) {
    if (queue.tm > 0) queue.tm -= Time::delta();
    // Adding to `tm` keeps the overrun: at -0.05 one text comes out and leaves 0.15 to wait, at
    // -0.25 two come out in one frame. A text whose unit is gone or not visible is dropped, but
    // still uses up its turn.
    for (; queue.tm <= 0 && !queue.list.empty(); queue.list.pop_front()) {
        queue.tm += kSecondsApart;
        if (const BattleAnimal* bp = BattlePlayers::FindUnit(guid)) {
            add_text1(*bp, queue.list.front().num, queue.list.front().t);
        }
    }
}

}  // namespace game
