#pragma once

#include <string>
#include <string_view>

#include "game/shell/singleton.h"

namespace game {

class BEventListener;

/// Builds and destroys panels under the interface root, and relates screen pixels to interface units.
class PanelManager : public SceneSingleton<PanelManager> {
public:
    /// Adds a panel's own component to its object.
    using Factory = BEventListener& (*)(Object&);

    /// Empty when the panel has no template.
    Ref<Object> CreateGUI(const std::string& name, Factory factory);
    Ref<Object> StartCreateGUI(const std::string& name, Factory factory);
    void CloseGUI(const std::string& name);

    static void RemoveAllChild(Ref<Object> obj, std::string_view name);
    static void RemoveAllChild(Ref<Object> obj);

    /// The screen's aspect ratio.
    float get_wh() const;
    /// The screen in interface units.
    float get_w() const;
    float get_h() const;
    /// Screen pixels per interface unit; 1 until the first panel is built, and then kept up with the window.
    float get_whscale() const;

private:
    bool m_start = false;
};

}  // namespace game
