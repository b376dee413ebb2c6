// My info on the dev game server: the update keeps what the screen changed, and the next connect
// brings it back into the player model.

#include "LobbyEndToEnd.h"
#include "engine/text/Label.h"
#include "lobby/MyInfoLayer.h"
#include "lobby/ProfileChangePopup.h"

namespace zolt::test {
namespace {

// Changes the region, birth year, gender and picture on the my-info screen, confirms, and checks
// that a second login returns the same values. The data goes from the layer through the server's
// stored profile back into a fresh player model, so the steps depend on their order.
class MyInfoDevServerTest : public LobbyEndToEndBase {};

TEST_F(MyInfoDevServerTest, TheUpdateComesBackAtTheNextConnect) {
    ASSERT_TRUE(login());
    bi::UserInfo* user = UserInfo::instance()->user_info();
    ASSERT_NE(user, nullptr);
    // A seeded player has set nothing yet.
    EXPECT_FALSE(user->has_gender());
    EXPECT_FALSE(user->has_region());
    EXPECT_EQ(user->photo_profile().photo_type(), bi::kPhotoTypeDefault);
    const int64_t uid = user->uid();

    SceneManager::instance()->ChangeScene(SCENE_MY_INFO);
    ASSERT_TRUE(stepUntilScene(SCENE_MY_INFO));
    MyInfoLayer* layer = screen<MyInfoLayer>();
    ASSERT_NE(layer, nullptr);
    layer->SetSelectValue(bi::kMyInfoSelectRegionType, "Hunan");
    layer->SetSelectValue(bi::kMyInfoSelectYearType, "1985");
    layer->ChangeGenderButtonClick(layer->woman_box());
    layer->OpenChangeProfile(nullptr);
    ProfileChangePopup* popup = screen<ProfileChangePopup>();
    ASSERT_NE(popup, nullptr);
    popup->SetCurrentPosition(8);
    popup->ConfirmButtonClick(nullptr);
    layer->ConfirmButtonClick(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    devserver::Profile stored;
    // The hub can be on screen before the server has handled the update, so the stored profile is
    // read again until the photo is there.
    ASSERT_TRUE(stepUntil([&] {
        dev().WithState([&](devserver::DevState& s) { stored = s.FindProfile(uid); });
        return stored.has_photo;
    }));

    // With the old model gone, the values checked below can only come from the second login.
    ClearPlayerModel();
    ASSERT_TRUE(login());
    user = UserInfo::instance()->user_info();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->region(), "Hunan");
    EXPECT_EQ(user->birth_year(), 1985);
    // An unset gender also reads as false, the value for woman, so its presence is checked first.
    ASSERT_TRUE(user->has_gender());
    EXPECT_FALSE(user->gender());
    EXPECT_EQ(user->photo_profile().default_num(), 8);
    EXPECT_EQ(user->photo_thumbnail().default_num(), 8);
}

}  // namespace
}  // namespace zolt::test
