#pragma once

#include <memory>
#include <string>

#include "game/units/nav/nav_mesh.h"

namespace game {

/// The map's two navigation meshes: where units may walk, and where effects may fly. In the game the map
/// manager holds them; a world that runs without one, as the server's referee and the world's own tests do,
/// keeps a pair of its own. The battle's grid asks whichever pair is current.
class MapMeshes {
public:
    MapMeshes();
    MapMeshes(const MapMeshes&) = delete;
    MapMeshes& operator=(const MapMeshes&) = delete;

    /// The pair that the battle loads and asks.
    static MapMeshes& Current();

    /// Replaces both meshes with those of the map, then builds the path finder's graph from the unit mesh.
    /// A missing file is logged and leaves its mesh empty. Loading the map of the last load again, with the
    /// same files, copies the meshes and the graph as they were first built instead of building them anew.
    void load_nmi(const std::string& name);
    /// Drops the path finder's graph and both meshes: nothing is walkable until the next load.
    void clear_nmi();
    /// On the unit mesh, in world units.
    bool can_move(int x, int y) const { return m_nmi1.can_move(x, y); }
    /// On the effect mesh.
    bool can_move1(int x, int y) const { return m_nmi2.can_move(x, y); }

    navMeshInfo m_nmi1;  ///< The units'.
    navMeshInfo m_nmi2;  ///< The effects'.

protected:
    ~MapMeshes();

    /// Makes this pair the current one, until it is destroyed or another takes over.
    void Serve();

private:
    struct Built;
    /// The last map's meshes and graph as they were built, kept over clear_nmi.
    std::unique_ptr<const Built> last_;
};

}  // namespace game
