/*
 * Checks how a unit wears effects and exchangeable parts, how it flashes and fades together with
 * them, and how effects and on-screen widgets depend on the camera. UnitTest works on a doll from
 * MakeDoll and looks at its bones and renderers after a few frames. OnCameraTest adds a camera to
 * the map manager, which the visibility and projection checks need. Effects come from a shared
 * pool, so state left by one wearer must be gone when the next takes the object.
 */
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "game/battle_view/models/bobjpool.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "tests/game/battle_view/models/model_test.h"

namespace game {
namespace {

using UnitTest = test::ModelTest;

engine::Renderer& RendererOf(const Object& object) { return object.Get<engine::Renderer>(); }

TEST_F(UnitTest, FlashesAndFadesWithWhatItWears) {
    unit& doll = MakeDoll();
    const engine::Renderer& body = RendererOf(doll.object().Child("body"));
    const Ref<Object> worn = doll.Attach("", "spark", true);
    EXPECT_EQ(worn->position(), doll.get_accept_pos());
    // The chest bone has a scale of 2, so the effect has to be scaled back to keep its own size.
    EXPECT_EQ(worn->world_scale(), Vec3(1));
    // Off the origin, so that an effect standing in the scene cannot be mistaken for one on the
    // doll.
    doll.object().SetPosition({3, 0, 2});
    const Ref<Object> boneless = doll.Attach("no such bone", "spark", true);
    EXPECT_FALSE(boneless->parent()) << "it stands in the scene";
    EXPECT_EQ(boneless->position(), Vec3());
    EXPECT_FALSE(doll.Attach1("no such bone", "spark"));
    const Ref<Object> left = doll.Attach1("", "spark");
    EXPECT_EQ(left->parent(), UnitRoot());
    EXPECT_EQ(left->position(), doll.get_accept_pos()) << "where the chest was";

    doll.white();
    EXPECT_EQ(body.material().white, 1);
    EXPECT_EQ(RendererOf(*worn).material().white, 0);
    Step(4);
    EXPECT_EQ(body.material().white, 0);

    // A fade runs over frames: half is gone after three, and after seven the renderers are
    // switched off, including those of worn effects.
    doll.set_alpha(0);
    Step(3);
    EXPECT_NEAR(body.material().alpha, 0.5f, 1e-4f);
    Step(4);
    EXPECT_FALSE(doll.is_vis() || body.enabled() || RendererOf(*worn).enabled());
    // An unseen doll takes no new effect, except where the last argument of Attach is true; that
    // one is hung on, but not drawn.
    EXPECT_FALSE(doll.Attach("", "spark", false) || doll.Attach1("", "spark"));
    EXPECT_FALSE(RendererOf(*doll.Attach("", "spark", true)).enabled());

    ReleaseEffect(worn);
    Step(40);
    // The same object must come back, or the two checks below would look at a fresh effect and
    // prove nothing about the reset.
    ASSERT_EQ(TakeEffect("spark"), worn);
    EXPECT_TRUE(RendererOf(*worn).enabled());
    EXPECT_EQ(RendererOf(*worn).material().alpha, 1) << "its last wearer's fade is undone";
}

TEST_F(UnitTest, APartReplacesTheOneOfItsType) {
    assets_.Write("unit/coat/coat.json", R"({"children": [
        {"name": "skin", "SkinnedMeshRenderer": {"mesh": {"shapes": [
            {"shape": "sphere", "bone": "Bone001"}, {"shape": "sphere", "bone": "Tail"}]}}},
        {"name": "Bone001", "children": [{"name": "cuff"}]}, {"name": "Tail"}]})");
    unit& doll = MakeDoll(R"(<part name="winter">
        <mesh type="weapon" pack="stick" bone="Bone001"/><mesh type="coat" pack="coat" bone="" part="skin"/></part>)");
    const Object& hand = *doll.get_bone("Bone001");

    doll.change_part("winter");
    // Repeated on purpose: wearing the same part again must replace the pieces and not add a
    // second weapon or cuff.
    doll.change_part("winter");
    EXPECT_EQ(hand.child_count(), 2) << "one weapon and one cuff";
    const auto& bones = doll.object().Get<engine::SkinnedMeshRenderer>("coat").bones();
    // The skin is bound to the doll's bones by name. The doll has no "Tail", so that place falls
    // to the doll's own object.
    EXPECT_EQ(bones, (std::vector<Ref<Object>>{doll.get_bone("Bone001"), doll.object()}));

    // The old weapon leaves the hand even though the new bone does not exist, and the unknown pack
    // changes nothing, so the cuff is what remains.
    doll.change_static_part("weapon", "stick", "no such bone");
    doll.change_skin_part("hat", "no such pack", "");
    EXPECT_EQ(hand.child_count(), 1);
    doll.remove_part_name("winter");
    EXPECT_EQ(hand.child_count(), 0);
    EXPECT_FALSE(doll.object().Find("coat"));
}

class OnCameraTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Object& eye = Object::Create("eye");
        eye.SetPosition({0, 0, -10});
        LuaHelper::GetMapManager()->m_cam = eye.AddComponent<engine::Camera>();
    }

    static Vec3 Projected(const Vec3& point) { return LuaHelper::GetMapManager()->WorldToScreenPoint(point); }
};

TEST_F(OnCameraTest, AnEffectIsDrawnOnlyOnScreen) {
    Object& spark = *TakeEffect("spark");
    // The last position comes back into view, to show that an effect switched off at 100 is
    // switched on again.
    for (const auto& [x, drawn] : {std::pair{0, true}, {100, false}, {1, true}}) {
        spark.SetPosition({x, 0, 0});
        Step(11);
        EXPECT_EQ(RendererOf(spark).enabled(), drawn) << x;
    }
}

TEST_F(OnCameraTest, ThePoolKeepsWidgetsOverTheScene) {
    Object& holder = Object::Create("holder");
    Object& bar = Object::Create("bar");
    bobjpool pool;
    const int model = pool.add(Object::Create("model", holder));
    const int follower = pool.add(bar);
    const int number = pool.add(Object::Create("number"));
    // The widget's height is 1 plus 1.5 times the model's scale, which the holder makes 2: 1 + 3 =
    // 4.
    pool.set_type1(follower, model, 1, 1.5f);
    pool.set_type2(number, {2, 0, 0});
    holder.SetLocalScale(Vec3(2));

    pool.update();
    EXPECT_EQ(bar.local_position(), Projected({0, 4, 0}));
    EXPECT_EQ(pool.get_localPosition(number), Projected({2, 0, 0}));

    // Takes the model, its child, along. The follower keeps its last place, and the scale of the
    // vanished model reads as zero.
    holder.Destroy();
    pool.update();
    EXPECT_EQ(bar.local_position(), Projected({0, 4, 0})) << "it stays where it was";
    EXPECT_EQ(pool.get_localScale(model), Vec3());
}

}  // namespace
}  // namespace game
