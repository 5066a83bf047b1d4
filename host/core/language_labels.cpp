/*
 * Pairs each label found below a root with the number of its text, passes the label references
 * through a clone map, and writes the looked-up texts into the labels that still exist.
 */
#include "host/core/language_labels.h"

#include "engine/core/object.h"
#include "host/core/language_setting.h"

namespace Tavrin {

void LanguageLabels::Load(const engine::Object& root, const engine::Data& texts) {
    labels_.clear();
    for (const auto& [path, text] : texts.Members())
        labels_.emplace_back(&root.Get<engine::ui::Label>(path), text.As<int>());
}

void LanguageLabels::Remap(const engine::CloneMap& map) {
    for (auto& [label, text] : labels_) map.Apply(label);
}

void LanguageLabels::Show() const {
    for (const auto& [label, text] : labels_) {
        if (label) label->SetText(Client::Language::Get(text));
    }
}

}  // namespace Tavrin
