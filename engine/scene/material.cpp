/*
 * Fills a material from data, and sets single fields by the names used there. Read takes its
 * fields either from the data itself or from the resource it names, and in the latter case keeps
 * that name through Interned.
 */
#include "engine/scene/material.h"

#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/core/data.h"

namespace engine {
namespace {

/// One lasting copy of each name, whose views stay valid.
std::string_view Interned(const std::string& name) {
    static std::mutex lock;
    static std::unordered_set<std::string> names;
    const std::scoped_lock hold(lock);
    // Inserting a name already present yields the stored copy, and the set never moves its strings
    // as it grows, so earlier views hold.
    return *names.insert(name).first;
}

}  // namespace

void Material::Read(const Data& data) {
    const Data fields = data.IsString() ? Data::Load(data.As<std::string>()) : data;
    if (data.IsString()) shader = Interned(data.As<std::string>());
    fields.Read("lit", lit);
    fields.Read("blend", blend,
                {{"opaque", Blend::kOpaque}, {"alpha", Blend::kAlpha}, {"additive", Blend::kAdditive}});
    fields.Read("_TintColor", tint);
    fields.Read("_alpha", alpha);
    fields.Read("_white", white);
    fields.Read("rim", rim);
    fields.Read("two_sided", two_sided);
    fields.Read("depth_test", depth_test);
    fields.Read("order", order);
    // Has to follow all the reads: a new field must be read above this line or it counts as
    // unread.
    fields.RejectUnread();
}

bool Material::SetFloat(std::string_view name, float value) {
    // An unknown name gives null, so nothing is written and the caller is told false.
    float* const field = name == "_alpha" ? &alpha : name == "_white" ? &white : nullptr;
    if (field) *field = value;
    return field != nullptr;
}

bool Material::SetColor(std::string_view name, Color value) {
    if (name != "_TintColor") return false;
    tint = value;
    return true;
}

}  // namespace engine
