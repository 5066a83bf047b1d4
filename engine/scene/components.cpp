/*
 * Registers the scene's component types with Templates in a single call.
 */
#include "engine/scene/components.h"

#include "engine/core/templates.h"
#include "engine/scene/animator.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/camera.h"
#include "engine/scene/falling_body.h"
#include "engine/scene/lighting.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/trail_renderer.h"

namespace engine {

void RegisterSceneComponents() {
    // A new component type needs its header included above and a place in this list before
    // templates can name it.
    Templates::Register<Animator, AudioListener, AudioSource, Camera, FallingBody, Lighting, MeshRenderer,
                        ParticleSystem, SkinnedMeshRenderer, TrailRenderer>();
}

}  // namespace engine
