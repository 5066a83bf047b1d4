#pragma once

#include <memory>
#include <string>

namespace engine {
class Object;
}

namespace game {

/// The device's own services. This class fixes what the game hands over; a port fills in the bodies.
class platform_common {
public:
    virtual ~platform_common() = default;

    virtual void init(engine::Object& /*receiver*/) { cancel_notify(); }
    virtual void create_notify(const std::string& /*title*/, const std::string& /*text*/,
                               const std::string& /*ticker*/, int /*secondsFromNow*/) {}
    virtual void cancel_notify() {}
    virtual void copy(const std::string& /*text*/) {}
    virtual void do_save_photo_platform(const std::string& /*file_name*/, const std::string& /*jpeg*/) {}
    virtual void platform_login_success(const std::string& /*s*/) {}
    virtual void platfrom_logout_success(const std::string& /*s*/) {}
    /// `login_params` is "guid|server id|name|level"; `is_new` is 1 for a player who enters the tutorial.
    virtual void on_game_login(const std::string& /*login_params*/, int /*is_new*/) {}
    virtual void on_game_user_upgrade(int /*level*/) {}
    /// A port must verify the package's signature before it installs it.
    virtual void game_install(const std::string& /*path*/) {}
    virtual int get_language() { return 0; }
    /// The store that installed the application; a desktop build has none.
    virtual std::string get_bundle_name() { return {}; }
    virtual std::string get_platform_id() { return {}; }
    virtual std::string get_platform_isbn() { return {}; }
    virtual void share_init() {}
    /// Whether `share` reaches an application that shares; a desktop has none.
    virtual bool can_share() { return false; }
    virtual void share(const std::string& /*plat*/, const std::string& /*title*/, const std::string& /*text*/,
                       const std::string& /*url*/, const std::string& /*imageurl*/) {}
    virtual void on_purchase(const std::string& /*orderId*/, double /*currencyAmount*/,
                             double /*virtualCurrencyAmount*/) {}
};

/// The bridge of this build.
class platform : public platform_common {
public:
    /// The bridge in use, created on first access.
    static platform_common& _instance();
    /// Puts another bridge in its place; none restores the default.
    static void Install(std::unique_ptr<platform_common> bridge);
};

/// The store's purchase service; a port fills in the bodies.
class platform_recharge_common {
public:
    virtual ~platform_recharge_common() = default;

    virtual void init() {}
    virtual void recharge_done(const std::string& /*s*/) {}
    virtual void recharge_cancel(const std::string& /*s*/) {}
    virtual void recharge_product(const std::string& /*s*/) {}
    virtual void recharge_onOderNo(const std::string& /*s*/) {}
};

/// The payment bridge of this build, which starts no purchase.
class platform_recharge : public platform_recharge_common {
public:
    static platform_recharge& _instance();

    /// `huodong` is a promotion; the two ids name it and its entry.
    void do_buy(const std::string& /*recharge_param*/, int /*huodongMid*/, int /*huodongEid*/) {}
    void do_pay(const std::string& /*param*/) {}
};

}  // namespace game
