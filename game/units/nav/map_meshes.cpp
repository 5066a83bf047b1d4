/*
 * Loads a map's two meshes and the global path finder graph together, and hands out the pair that
 * the battle should ask. After a complete load it keeps a pristine copy with the source texts, so
 * loading the same map again costs two reads and some copying. Current gives the pair that last
 * called Serve, or a static pair when none is serving.
 */
#include "game/units/nav/map_meshes.h"

#include <optional>

#include "game/units/nav/nav_graph.h"

namespace game {

struct MapMeshes::Built {
    std::string name;
    std::string units_text;
    std::string effects_text;
    navMeshInfo units;
    navMeshInfo effects;
    std::vector<NavTriangle> triangles;
    // The lists hold shared pointers, so a copy refers to the same polygons, while the triangles
    // are copied one by one.
    std::vector<NavUtil::NavPolygons> block_polygons;
};

namespace {

/// The pair of a world that runs without the map manager.
class OwnMeshes final : public MapMeshes {
public:
    ~OwnMeshes() = default;
};

MapMeshes* serving = nullptr;

}  // namespace

MapMeshes& MapMeshes::Current() {
    static OwnMeshes own;
    return serving ? *serving : own;
}

MapMeshes::MapMeshes() = default;

MapMeshes::~MapMeshes() {
    // A pair that has already been replaced must not unseat its successor.
    if (serving == this) serving = nullptr;
}

void MapMeshes::Serve() { serving = this; }

void MapMeshes::load_nmi(const std::string& name) {
    std::optional<std::string> units_text = navMeshInfo::ReadNav(name + "_nav");
    std::optional<std::string> effects_text = navMeshInfo::ReadNav(name + "_nav1");
    // The texts are compared too, so a file changed under the same name is built anew.
    if (last_ && units_text && effects_text && last_->name == name && last_->units_text == *units_text &&
        last_->effects_text == *effects_text) {
        // The graph's triangles keep the state of the searches made on them; the copy starts as built.
        m_nmi1 = last_->units;
        m_nmi2 = last_->effects;
        NavUtil::navList = last_->triangles;
        NavUtil::meshPolys = last_->block_polygons;
        return;
    }
    // Dropped before building, so a load that throws leaves no copy behind.
    last_.reset();
    m_nmi1 = {};
    m_nmi1.load_nav(name + "_nav", units_text);
    m_nmi2 = {};
    m_nmi2.load_nav(name + "_nav1", effects_text);
    NavUtil::InitNavTriInfoFromNavMesh(m_nmi1);
    // Without both texts a later load would have nothing to compare with.
    if (!units_text || !effects_text) return;
    last_ = std::make_unique<const Built>(Built{name, std::move(*units_text), std::move(*effects_text),
                                                m_nmi1, m_nmi2, NavUtil::navList, NavUtil::meshPolys});
}

void MapMeshes::clear_nmi() {
    NavUtil::Clear();
    m_nmi1.clear();
    m_nmi2.clear();
}

}  // namespace game
