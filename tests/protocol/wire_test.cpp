// Wire properties of the schema that the server relies on: packed and unpacked lists, the
// ten-byte encoding of negative enumeration values, gaps in field numbers, unknown values.
#include <gtest/gtest.h>

#include <string>

#include "schema_test_util.h"
#include "protocol_zolt/db_data.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace {

using schema_test::VarintField;
using schema_test::WireFieldNumbers;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(Wire, FriendUidListsArePacked) {
  bi::FriendList friends;
  EXPECT_EQ(friends.SerializeAsString(), "");
  friends.add_friend_uids(1);
  friends.add_friend_uids(2);
  friends.add_friend_uids(300);
  // One length-delimited field 1 holding the three varints.
  EXPECT_EQ(friends.SerializeAsString(), Bytes({0x0A, 0x04, 0x01, 0x02, 0xAC, 0x02}));

  dd::OneSideFriendList one_side;
  one_side.add_friend_uids(1);
  one_side.add_friend_uids(2);
  one_side.add_friend_uids(300);
  EXPECT_EQ(one_side.SerializeAsString(), friends.SerializeAsString());

  // A reader still accepts the unpacked form of the same list.
  bi::FriendList parsed;
  ASSERT_TRUE(parsed.ParseFromString(VarintField(1, 5) + VarintField(1, 6)));
  ASSERT_EQ(parsed.friend_uids_size(), 2);
  EXPECT_EQ(parsed.friend_uids(1), 6);
}

TEST(Wire, PrideMessageListsAreOneTagPerElement) {
  bp::PmRequestSendPrideMessage pride;
  pride.set_uid(1);
  pride.set_game_id(bi::kLomariZolt);
  pride.set_score(2);
  pride.add_friend_uid_list(7);
  pride.add_type_list(1);
  pride.add_friend_uid_list(8);
  pride.add_type_list(2);
  EXPECT_EQ(pride.SerializeAsString(),
            VarintField(3, 1) + VarintField(4, 0) + VarintField(5, 2) + VarintField(6, 7) +
                VarintField(6, 8) + VarintField(7, 1) + VarintField(7, 2));

  dd::FriendInfoListPerGame per_game;
  per_game.add_friend_info_list()->set_uid(4);
  per_game.add_friend_info_list()->set_uid(5);
  EXPECT_EQ(WireFieldNumbers(per_game.SerializePartialAsString()), (std::vector<int>{1, 1}));
}

TEST(Wire, NegativeEnumerationValuesTakeTenBytes) {
  // An unset field of an enumeration whose first value is -1 reads -1 and travels not at all.
  bi::PurchaseResult purchase;
  EXPECT_EQ(purchase.game_id(), bi::kGameAll);
  EXPECT_EQ(purchase.ByteSizeLong(), 0u);
  purchase.set_game_id(bi::kGameAll);
  EXPECT_EQ(purchase.SerializeAsString(),
            Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
  purchase.set_game_id(bi::kLomariZolt);
  EXPECT_EQ(purchase.SerializeAsString(), Bytes({0x08, 0x00}));

  bi::LastConnectInfo connect;
  EXPECT_EQ(connect.pg_type(), bi::kChannelAll);
  EXPECT_EQ(connect.login_type(), bi::kChannelAll);
  EXPECT_EQ(connect.device_type(), bi::kDevicePC);
  connect.set_login_type(bi::kChannelAll);
  EXPECT_EQ(connect.ByteSizeLong(), 11u);

  bi::PurchaseResult parsed;
  ASSERT_TRUE(parsed.ParseFromString(VarintField(1, static_cast<uint64_t>(int64_t{-1}))));
  EXPECT_TRUE(parsed.has_game_id());
  EXPECT_EQ(parsed.game_id(), bi::kGameAll);
}

TEST(Wire, FieldNumberGapsKeepUnknownFields) {
  // bi::LastRankingInfo has no field 2; score is field 3.
  bi::LastRankingInfo rank;
  ASSERT_TRUE(rank.ParseFromString(VarintField(1, 9) + VarintField(2, 123) + VarintField(3, 500)));
  EXPECT_EQ(rank.uid(), 9);
  EXPECT_EQ(rank.score(), 500);
  ASSERT_EQ(rank.GetReflection()->GetUnknownFields(rank).field_count(), 1);
  EXPECT_EQ(rank.GetReflection()->GetUnknownFields(rank).field(0).number(), 2);
  // The unknown field travels on when the record is sent again.
  EXPECT_EQ(WireFieldNumbers(rank.SerializeAsString()), (std::vector<int>{1, 3, 2}));

  // bi::RequestPrideMessageList carries uid as field 3; a field 1 is not its uid.
  bi::RequestPrideMessageList list;
  ASSERT_TRUE(list.ParseFromString(VarintField(1, 11) + VarintField(3, 22) + VarintField(4, 0) +
                                   VarintField(5, 3)));
  EXPECT_EQ(list.uid(), 22);
  EXPECT_EQ(list.GetReflection()->GetUnknownFields(list).field(0).number(), 1);

  bi::LastConnectInfo connect;
  connect.set_pg_type(bi::kChannel91);
  EXPECT_EQ(connect.SerializeAsString(), VarintField(2, 1));
}

TEST(Wire, OutOfRangeEnumerationValuesBecomeUnknownFields) {
  // A received value outside the enumeration is not a value of the field: the getter reads the
  // default and the number is kept aside, unchanged when the message is encoded again.
  bp::PmResponseSyncFriends reply;
  ASSERT_TRUE(reply.ParseFromString(VarintField(1, 7) + VarintField(2, 99)));
  EXPECT_FALSE(reply.has_packet_type());
  EXPECT_FALSE(reply.has_command());
  EXPECT_EQ(reply.packet_type(), pt::TO_CLIENT);
  EXPECT_EQ(reply.command(), pt::RESPONSE_SYNC_FRIEND);
  EXPECT_EQ(reply.SerializeAsString(), VarintField(1, 7) + VarintField(2, 99));

  bi::PurchaseResult purchase;
  ASSERT_TRUE(purchase.ParseFromString(VarintField(1, 5)));
  EXPECT_FALSE(purchase.has_game_id());
  EXPECT_EQ(purchase.game_id(), bi::kGameAll);

  // For a required enumeration field the value does not count as present.
  bi::Photo photo;
  EXPECT_FALSE(photo.ParseFromString(VarintField(1, 0)));
  EXPECT_TRUE(photo.ParseFromString(VarintField(1, 2)));
  EXPECT_EQ(photo.photo_type(), bi::kPhotoTypeUserThumbnail);
}

TEST(Wire, TheGameMasterCommandTravelsUnchanged) {
  std::string typed(5000, 'a');
  typed += "\xED\x95\x9C / gold 100";
  bp::PmRequestGmCommand gm;
  gm.set_gm_command(typed);
  gm.set_uid(3);
  gm.set_game_id(bi::kLomariZolt);
  bp::PmRequestGmCommand parsed;
  ASSERT_TRUE(parsed.ParseFromString(gm.SerializeAsString()));
  EXPECT_EQ(parsed.gm_command(), typed);
}

}  // namespace
