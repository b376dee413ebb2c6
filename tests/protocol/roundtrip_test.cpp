// Packets as the client builds them and replies as it takes them apart: what goes on the wire,
// what comes back after a parse, and the hand-over of sub-records out of a parsed reply.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema_test_util.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace {

using schema_test::WireFieldNumbers;

// Session tokens and passwords are raw bytes: zeros and high bytes included.
const std::string kToken("\x00\x01\xFF\x7F\x80tok\x00en\xFE\x10\x20\x30\x40\x50\x60\x70\x00", 20);

TEST(RoundTrip, ConnectRequestCarriesOnlyWhatTheClientSets) {
  bp::PmRequestConnect connect;
  connect.set_game_id(bi::kLomariZolt);
  connect.set_user_id("player01");
  // The length 4 keeps the zero byte and the two letters after it; built from the bare literal,
  // the string would end after "p".
  connect.set_password(std::string("p\x00ss", 4));
  connect.set_pg_type(bi::kChannelAlipay);
  connect.set_login_type(bi::kChannelGeneral);
  connect.set_device_type(bi::kDeviceAndroid);

  // The packet builder sizes its buffer from ByteSizeLong and serialises into exactly that.
  const size_t size = connect.ByteSizeLong();
  // The message must not change between sizing and serialising, since SerializeToArray fails when
  // the buffer is too small for the encoding. The casts are there because the array calls take an
  // int.
  std::vector<char> buffer(size);
  ASSERT_TRUE(connect.SerializeToArray(buffer.data(), static_cast<int>(size)));
  const std::string body(buffer.begin(), buffer.end());
  // Both ways of serialising have to give the same bytes, so the buffer holds neither padding nor
  // a cut-off field.
  EXPECT_EQ(body, connect.SerializeAsString());
  // Six setters give six numbers, in ascending order as the serializer writes them; the unset
  // phone number adds none. WireFieldNumbers returns {-1} for a malformed body, which would fail
  // the comparison too.
  EXPECT_EQ(WireFieldNumbers(body), (std::vector<int>{3, 5, 6, 7, 8, 9}));

  bp::PmRequestConnect parsed;
  ASSERT_TRUE(parsed.ParseFromArray(buffer.data(), static_cast<int>(size)));
  EXPECT_FALSE(parsed.has_phone_number());
  EXPECT_EQ(parsed.password(), std::string("p\x00ss", 4));
  EXPECT_EQ(parsed.pg_type(), bi::kChannelAlipay);
  EXPECT_EQ(parsed.device_type(), bi::kDeviceAndroid);
}

TEST(RoundTrip, SignUpAlwaysCarriesItsAccountFields) {
  bp::PmRequestSignup signup;
  // A new message has no field set, so it counts as incomplete until each required one has been
  // given a value.
  EXPECT_FALSE(signup.IsInitialized());
  signup.set_game_id(bi::kLomariZolt);
  // An empty number is still sent: the setter marks it present, which both the completeness check
  // and the list of five field numbers below depend on.
  signup.set_phone_number("");
  signup.set_user_id("id");
  signup.set_password("pw");
  // Two characters of three UTF-8 bytes each, so the name takes six bytes on the wire.
  signup.set_name("\xE6\x98\xB5\xE7\xA7\xB0");
  EXPECT_TRUE(signup.IsInitialized());
  EXPECT_EQ(WireFieldNumbers(signup.SerializeAsString()), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST(RoundTrip, ProfileUpdateCarriesOnlyTheChangedFields) {
  bp::PmRequestUserInfoUpdate gender_only;
  gender_only.set_game_id(bi::kLomariZolt);
  gender_only.set_uid(1234);
  // False is an explicit choice here, not an omission: the field is present and goes out as number
  // 7.
  gender_only.set_is_man(false);
  EXPECT_EQ(WireFieldNumbers(gender_only.SerializeAsString()), (std::vector<int>{3, 4, 7}));

  // The copy is independent, so the changes below leave `gender_only` as it was.
  bp::PmRequestUserInfoUpdate picture = gender_only;
  // Setting false would still send field 7; only clearing takes it off the wire.
  picture.clear_is_man();
  // The first mutable call creates the photo and the next returns the same one. The photo type has
  // to be set although it is the default, because a photo without it makes the whole request fail
  // to parse.
  picture.mutable_user_photo()->set_photo_type(bi::kPhotoTypeDefault);
  picture.mutable_user_photo()->set_default_num(3);
  bp::PmRequestUserInfoUpdate parsed;
  ASSERT_TRUE(parsed.ParseFromString(picture.SerializeAsString()));
  EXPECT_EQ(WireFieldNumbers(picture.SerializeAsString()), (std::vector<int>{3, 4, 8}));
  EXPECT_EQ(parsed.user_photo().default_num(), 3);
}

TEST(RoundTrip, AddressBookAndInvitationCarryPhoneNumbersOnly) {
  bp::PmRequestSyncFriends sync;
  sync.set_game_id(bi::kLomariZolt);
  sync.set_uid(5);
  // The new element belongs to `sync`; the returned pointer is only used to fill it.
  sync.add_contact_list()->set_number("+82 10-1234-5678");
  sync.add_contact_list()->set_number("01099998888");
  // A contact with nothing but a number encodes as field 2 alone, so no other contact detail is
  // sent.
  EXPECT_EQ(WireFieldNumbers(sync.contact_list(0).SerializeAsString()), (std::vector<int>{2}));
  bp::PmRequestSyncFriends parsed_sync;
  ASSERT_TRUE(parsed_sync.ParseFromString(sync.SerializeAsString()));
  // Stops the test before index 1 is read from a list that came back shorter.
  ASSERT_EQ(parsed_sync.contact_list_size(), 2);
  EXPECT_EQ(parsed_sync.contact_list(1).number(), "01099998888");

  bp::PmRequestInviteSend invite;
  invite.set_uid(5);
  invite.set_game_id(bi::kLomariZolt);
  invite.set_phonenumber("01099998888");
  // The order of the setters does not matter: uid is set before game_id, yet the fields leave in
  // ascending number order.
  EXPECT_EQ(WireFieldNumbers(invite.SerializeAsString()), (std::vector<int>{3, 4, 5}));
}

// Builds an accepted login with the required fields of each record it adds, so that it parses
// again. The animal ranking, the profile photo and the photo of the ranking row are left out on
// purpose: the hand-over test checks that they come back absent.
bp::PmBasicInfo LoginReply() {
  bp::PmBasicInfo reply;
  reply.set_success(true);
  reply.set_sync_time(1700000000);
  reply.set_secure_token(kToken);
  bi::BasicInfo* info = reply.mutable_basic_info();
  bi::UserInfo* user = info->mutable_user_info();
  user->set_uid(4242);
  user->set_id("acc");
  user->set_name("nick");
  user->set_phone_number("010");
  user->set_cash(120);
  // Required even at its default value; without it the thumbnail, and with it the whole reply,
  // would be refused.
  user->mutable_photo_thumbnail()->set_photo_type(bi::kPhotoTypeDefault);
  user->mutable_photo_thumbnail()->set_default_num(2);
  bi::GameInfo* game = info->mutable_game_info();
  game->set_game_id(bi::kLomariZolt);
  game->set_level(7);
  game->set_exp(900);
  game->set_money(35);
  game->set_heart(3);
  game->set_last_energy_inc_time(1699999000);
  game->set_weekly_league_id(100000017);
  game->set_last_login_time(1699990000);
  info->mutable_friend_list()->add_friend_uids(1001);
  info->mutable_friend_list()->add_friend_uids(1002);
  bi::RankingInfo* row = info->mutable_ranking_info_list()->add_ranking_info_list();
  row->set_uid(1001);
  row->set_score(5000);
  row->set_number("0105550000");
  // The fields of a ranking row are optional, so a row with only a uid is complete.
  info->mutable_weekly_ranking_info_list()->add_ranking_info_list()->set_uid(2002);
  info->mutable_heart_message_list()->add_heart_message_list()->set_uid(1002);
  bi::PrideMessage* pride = info->mutable_pride_message_list()->add_pride_message_list();
  pride->set_sender_uid(1001);
  pride->set_type(1);
  pride->set_score(6000);
  pride->set_recv_time(1699999999);
  bi::PriceInfo* price = info->mutable_price_info_list()->add_gold_list();
  price->set_type(1);
  price->set_amount(10);
  price->set_price(1000);
  info->set_need_last_week(true);
  info->set_event_url("https://example.invalid/event");
  return reply;
}

TEST(RoundTrip, LoginReplyRoundTripsAndHandsItsRecordsOver) {
  const std::string body = LoginReply().SerializeAsString();
  bp::PmBasicInfo parsed;
  ASSERT_TRUE(parsed.ParseFromString(body));
  // Equal bytes after parsing and serialising again show that no field was lost, added or changed,
  // including those not checked one by one below.
  EXPECT_EQ(parsed.SerializeAsString(), body);
  EXPECT_EQ(parsed.secure_token(), kToken);
  EXPECT_EQ(parsed.secure_token().size(), 20u);
  EXPECT_EQ(parsed.sync_time(), 1700000000);

  // The player model takes the records out of the reply and owns them from then on.
  std::unique_ptr<bi::BasicInfo> info(parsed.release_basic_info());
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(parsed.has_basic_info());
  // Each release detaches the record from its parent and passes ownership to the caller, so a
  // unique_ptr has to take it. The releases must come before the parents are cleared, which would
  // delete whatever they still hold.
  std::unique_ptr<bi::UserInfo> user(info->release_user_info());
  std::unique_ptr<bi::GameInfo> game(info->release_game_info());
  std::unique_ptr<bi::FriendList> friends(info->release_friend_list());
  std::unique_ptr<bi::RankingInfoList> ranking(info->release_ranking_info_list());
  // Unlike the getter, which returns a default instance for an absent record, release returns
  // null, so the taker has to check.
  std::unique_ptr<bi::RankingInfoList> animals(info->release_animal_ranking_info());
  EXPECT_EQ(animals, nullptr);  // absent sub-record: nothing to take over
  // Destroying the payload and clearing the reply first proves that the checks below read records
  // that no longer depend on either.
  info.reset();
  parsed.Clear();

  EXPECT_EQ(user->uid(), 4242);
  EXPECT_EQ(user->cash(), 120);
  EXPECT_EQ(user->photo_thumbnail().default_num(), 2);
  EXPECT_FALSE(user->has_photo_profile());
  EXPECT_EQ(game->heart(), 3);
  EXPECT_EQ(game->weekly_league_id(), 100000017);
  EXPECT_EQ(friends->friend_uids_size(), 2);
  ASSERT_EQ(ranking->ranking_info_list_size(), 1);
  EXPECT_EQ(ranking->ranking_info_list(0).number(), "0105550000");
  EXPECT_FALSE(ranking->ranking_info_list(0).has_photo());
}

TEST(RoundTrip, RefusedLoginParsesWithoutPayload) {
  bp::PmBasicInfo refused;
  // The flag has to be set explicitly: left unset it would also read false, but the reply would be
  // refused for lacking a required field.
  refused.set_success(false);
  // A refused login still needs a token, because the field is required whatever the outcome.
  refused.set_secure_token(std::string(20, '\0'));
  bp::PmBasicInfo parsed;
  ASSERT_TRUE(parsed.ParseFromString(refused.SerializeAsString()));
  EXPECT_FALSE(parsed.success());
  EXPECT_FALSE(parsed.has_basic_info());
  // The chain runs through default instances and ends at 0. A uid of 0 therefore does not tell a
  // missing payload from a present one; has_basic_info does.
  EXPECT_EQ(parsed.basic_info().user_info().uid(), 0);
  EXPECT_EQ(parsed.secure_token(), std::string(20, '\0'));
}

TEST(RoundTrip, RepliesOfThePlayAndShopRequests) {
  bp::PmResponseLastWeek last_week;
  last_week.set_success(true);
  // The ranking list is a required sub-record, created by this first mutable access; its row in
  // turn needs a score.
  bi::LastRankingInfo* row = last_week.mutable_ranking_list()->add_ranking_info_list();
  row->set_uid(9);
  row->set_score(77);
  bp::PmResponseLastWeek parsed_week;
  ASSERT_TRUE(parsed_week.ParseFromString(last_week.SerializeAsString()));
  EXPECT_EQ(parsed_week.ranking_list().ranking_info_list(0).score(), 77);

  bp::PmResponseGameMoneyPurchase money;
  // Both calls reach the same result record. Only cash and money are set, so the heart count
  // checked below reads its default of 0.
  money.mutable_purchase_result()->set_cash(10);
  money.mutable_purchase_result()->set_money(40);
  bp::PmResponseGameMoneyPurchase parsed_money;
  ASSERT_TRUE(parsed_money.ParseFromString(money.SerializeAsString()));
  EXPECT_EQ(parsed_money.purchase_result().cash(), 10);
  EXPECT_EQ(parsed_money.purchase_result().money(), 40);
  EXPECT_EQ(parsed_money.purchase_result().heart(), 0);

  bp::PmResponseGashaSelect gasha;
  gasha.mutable_gasha_result()->set_game_item_type(bi::kGameItemPanda);
  gasha.mutable_gasha_result()->set_cash(3);
  bp::PmResponseGashaSelect parsed_gasha;
  ASSERT_TRUE(parsed_gasha.ParseFromString(gasha.SerializeAsString()));
  EXPECT_EQ(parsed_gasha.gasha_result().game_item_type(), bi::kGameItemPanda);

  bp::PmResponseEnergyMessageList hearts;
  // The version is required even when no messages follow, while the message list may be absent.
  hearts.set_version(12);
  hearts.mutable_heart_message_list()->add_heart_message_list()->set_uid(33);
  bp::PmResponseEnergyMessageList parsed_hearts;
  ASSERT_TRUE(parsed_hearts.ParseFromString(hearts.SerializeAsString()));
  EXPECT_EQ(parsed_hearts.version(), 12);
  EXPECT_EQ(parsed_hearts.heart_message_list().heart_message_list(0).uid(), 33);
}

}  // namespace
