// What a model wears and holds.

#include "engine/core/log.h"
#include "engine/scene/mesh_renderer.h"
#include "game/battle_view/models/optional_content.h"
#include "game/battle_view/models/unit.h"

namespace game {
namespace {

using engine::SkinnedMeshRenderer;

/// Gives `bone` copies, named `type`, of what hangs on its namesakes in the pack.
void CopyAttachments(const Object& pack, Object& bone, const std::string& type) {
    // A bone that already has a child of this name is left alone, so a bone listed twice in a skin
    // gets one set of copies.
    if (bone.Find(type)) return;
    pack.Visit(engine::Search::kActive, [&](const Object& namesake) {
        if (namesake.name() != bone.name()) return;
        // The copies take the type as their name, which is how remove_part finds them later.
        for (const Ref<Object>& child : namesake.children()) child->Clone(bone).SetName(type);
    });
}

}  // namespace

std::vector<ScriptPart> unit::PartsOf(const std::string& name) {
    load_xml();
    if (!script_->has_root) engine::Log::Warning("无角色脚本");
    // Works on a copy, so the filtering leaves the shared script untouched. An unknown outfit
    // gives an empty list.
    std::vector<ScriptPart> parts = script_->parts;
    std::erase_if(parts, [&](const ScriptPart& part) { return part.set_name != name; });
    return parts;
}

void unit::change_part(const std::string& name) {
    if (!object().active_in_hierarchy()) return;
    for (const ScriptPart& part : PartsOf(name)) {
        // A part without a bone is a skin, bound to the whole skeleton; the others hang on one
        // bone.
        if (part.bone.empty()) {
            change_skin_part(part.type, part.pack, part.part);
        } else {
            change_static_part(part.type, part.pack, part.bone);
        }
    }
}

void unit::remove_part_name(const std::string& name) {
    // Goes by type alone, so a part of the same type from another outfit comes off too.
    for (const ScriptPart& part : PartsOf(name)) remove_part(part.type);
}

void unit::change_static_part(const std::string& type, const std::string& pack,
                              const std::string& bone_name) {
    // The old part goes first, so if the bone or the pack is missing the model is left with
    // nothing of this type.
    remove_part(type);
    const Ref<Object> bone = get_bone(bone_name);
    if (!bone) return engine::Log::Warning("找到不到骨骼{}", bone_name);
    const Ref<const Object> source = FindTemplate("unit/avatar/" + pack);
    if (!source) return;

    Object& part = source->Clone();
    // Keeping the world pose preserves the part's size under a scaled bone; the two lines below
    // then snap it onto the bone.
    part.SetParent(bone, engine::Keep::kWorldPose);
    part.SetLocalPosition({});
    part.SetLocalRotation({});
    // The clone keeps its own name, so it is recorded here for remove_part to find.
    m_parts.push_back({type, part});
}

void unit::change_skin_part(const std::string& type, const std::string& pack, const std::string& part) {
    remove_part(type);
    const Ref<const Object> source = FindTemplate("unit/" + pack + "/" + pack);
    const Ref<Object> holder = source ? source->Find(part) : nullptr;
    const Ref<SkinnedMeshRenderer> skin = holder ? holder->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!skin) return engine::Log::Warning("the pack {} has no skin at \"{}\"", pack, part);

    // Every bone is found before anything is copied, so that no copy passes for one.
    std::vector<Ref<Object>> bones;
    for (const Ref<Object>& bone : skin->bones())
        bones.push_back(bone ? object().FindDescendant(bone->name()) : nullptr);
    for (Ref<Object>& bone : bones) {
        if (bone) {
            CopyAttachments(*source, *bone, type);
        } else {
            // The root stands in for a missing bone. If the skin wants a spine and a tail and the
            // model has no tail, the list becomes spine, root.
            bone = object();
        }
    }

    // Named after the type and placed directly under the model, so that remove_part can find it by
    // name.
    auto& renderer = Object::Create(type, object()).AddComponent<SkinnedMeshRenderer>();
    renderer.SetSkin(skin->mesh(), std::move(bones));
    renderer.material() = skin->material();
    // The copied material brings the pack's alpha, and the fade writes its own only while it is
    // under way.
    renderer.material().SetFloat("_alpha", m_alpha);
}

void unit::remove_part(const std::string& type) {
    std::vector<Ref<Object>> doomed;
    for (const Ref<Object>& child : object().children()) {
        child->Visit(engine::Search::kActive, [&](Object& below) {
            // Matches any active object whose name contains the type, so "hat" also takes
            // "hat_big". An empty type would match them all, so callers must pass a real one.
            if (below.name().find(type) != std::string::npos) doomed.emplace_back(below);
        });
    }
    for (const s_part& part : m_parts) {
        if (part.type == type) doomed.push_back(part.obj);
    }
    std::erase_if(m_parts, [&](const s_part& part) { return part.type == type; });
    // Destroys only after the search, so the tree does not change while it is walked. A part may
    // already have gone along with its parent, hence the check.
    for (const Ref<Object>& part : doomed) {
        if (part) part->Destroy();
    }
}

}  // namespace game
