/*
 * Keeps a list's cloned rows between listings: after HideAll, each Take shows one again and clones
 * only what is lacking.
 */
#include "game/lobby/widgets/row_pool.h"

#include "game/shell/lua_helper.h"

namespace game {

void RowPool::HideAll() {
    for (const Ref<Object>& row : rows_) row->SetActive(false);
}

// Taking index 3 from an empty pool clones four rows.
Object& RowPool::Take(std::size_t index, const Object& model, Object& parent) {
    while (rows_.size() <= index) rows_.emplace_back(LuaHelper::Instantiate(model, parent));
    Object& row = *rows_[index];
    row.SetLocalScale(Vec3(1));
    row.SetActive(true);
    return row;
}

}  // namespace game
