#include "game/units/nav/map_meshes.h"

#include "game/units/nav/nav_graph.h"

namespace game {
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

MapMeshes::~MapMeshes() {
    if (serving == this) serving = nullptr;
}

void MapMeshes::Serve() { serving = this; }

void MapMeshes::load_nmi(const std::string& name) {
    m_nmi1 = {};
    m_nmi1.load_nav(name + "_nav");
    m_nmi2 = {};
    m_nmi2.load_nav(name + "_nav1");
    NavUtil::InitNavTriInfoFromNavMesh(m_nmi1);
}

void MapMeshes::clear_nmi() {
    NavUtil::Clear();
    m_nmi1.clear();
    m_nmi2.clear();
}

}  // namespace game
