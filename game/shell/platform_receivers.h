#pragma once

// The components on the root's "Tool" object, through which a platform port reports back to the game.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/shell/platform.h"

namespace game {

class platform_object : public engine::Component {
public:
    void platform_login_success(const std::string& s) { platform::_instance().platform_login_success(s); }
    void platform_login_fail(const std::string& /*s*/) {}
    void platform_logout(const std::string& s) { platform::_instance().platfrom_logout_success(s); }

private:
    void OnStart() override { platform::_instance().init(object()); }
};

class platform_recharge_object : public engine::Component {
public:
    void recharge_done(const std::string& s) { platform_recharge::_instance().recharge_done(s); }
    void recharge_cancel(const std::string& s) { platform_recharge::_instance().recharge_cancel(s); }
    void recharge_onOderNo(const std::string& s) { platform_recharge::_instance().recharge_onOderNo(s); }
    void recharge_product(const std::string& s) { platform_recharge::_instance().recharge_product(s); }
};

/// Rewarded videos. A desktop has none to show, which the hall takes as a video watched.
class AdsHelper : public engine::Component {
public:
    static bool IsInitialized() { return true; }
    static bool IsReady(std::string_view /*placement*/) { return false; }
    static void Show(std::string_view /*placement*/) {}
};

class Ianalytics {
public:
    virtual ~Ianalytics() = default;

    virtual void onPurchase(const std::string& orderId, double currencyAmount,
                            double virtualCurrencyAmount) = 0;
    virtual void onGameLogin(const std::string& login_param, int is_new) = 0;
    virtual void onGameUserUpgrade(int level) = 0;
};

/// Install attribution. This build reports nothing.
class Appsflyer_management : public engine::Component, public Ianalytics {
public:
    void onPurchase(const std::string&, double, double) override {}
    void onGameLogin(const std::string&, int) override {}
    void onGameUserUpgrade(int) override {}
};

/// Slots for a port's analytics service.
struct analytics_management {
    static inline std::function<void(const std::string&, double, double)> m_onPurchase;
    static inline std::function<void(const std::string&, int)> m_onGameLogin;
    static inline std::function<void(int)> m_onGameUserUpgrade;

    static void analytics_config() {}
};

}  // namespace game
