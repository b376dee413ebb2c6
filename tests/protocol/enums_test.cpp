// Enumeration values are wire values shared with the server; the first one listed is what an
// unset field reads.
#include <gtest/gtest.h>

#include <string>

#include "schema_test_util.h"
#include "protocol_zolt/db_data.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace {

// Values in declaration order, "NAME=value" separated by spaces.
std::string Render(const google::protobuf::EnumDescriptor* e) {
  // The descriptor must not be null; the caller asserts that before calling. For bi.PhotoType the
  // result starts "kPhotoTypeDefault=1 kPhotoTypeUserThumbnail=2".
  std::string out;
  for (int i = 0; i < e->value_count(); ++i) {
    if (i > 0) out += ' ';
    // Name and number go into one string so that a rename, a renumbering, a reordering or an added
    // value each changes the text compared with the table.
    out += e->value(i)->name() + "=" + std::to_string(e->value(i)->number());
  }
  return out;
}

struct EnumRow {
  // Full name including the package, and for an enumeration nested in a message the message name
  // too, as in bi.RequestSendHeart.FriendType.
  const char* name;
  // Must match the output of Render character for character. Long rows are split into adjacent
  // literals, which the compiler joins without a separator, so each part but the last ends with
  // its own space.
  const char* values;
};

// pt.Command has its own table with the packets.
const EnumRow kEnums[] = {
    {"pt.PacketType", "TO_SERVER=0 TO_CLIENT=1 TO_GAME_SERVER_HAS_UID=2 FROM_GAME_SERVER_HAS_UID=3"},
    {"bi.Constant",
     "kEnergyIncTime=480 kEnergySendTerm=14400 kEnergyRefillMax=5 kMemberCountOfWeeklyLeague=30 "
     "kAdvanceWeeklyLeagueIdBase=100000000"},
    {"bi.GameId", "kGameAll=-1 kLomariZolt=0"},
    {"bi.ChannelType",
     "kChannelAll=-1 kChannelGeneral=0 kChannel91=1 kChannelAnzhi=2 kChannelDangle=3 kChannelUC=4 "
     "kChannelNdoo=5 kChannelAppChina=6 kChannelAlipay=7 kChannelUnionpay=8"},
    {"bi.DeviceType", "kDevicePC=0 kDeviceAndroid=1 kDeviceIos=2"},
    {"bi.PhotoType", "kPhotoTypeDefault=1 kPhotoTypeUserThumbnail=2 kPhotoTypeUserProfile=3"},
    {"bi.NoticeLayerType", "kNoticeDefault=0 kNoticeEvent=1"},
    {"bi.GameItemType",
     "kGameItemNull=0 kGameItemFocus=1 kGameItemTimer=2 kGameItemPaint=3 kGameItemBoom=4 "
     "kGameItemFever=5 kGameItemHyper=6 kGameItemShield=7 kGameItemPanda=8 GameItemTypeCount=9"},
    {"bi.NotificationType",
     "kNotificationTypeNotice=0 kNotificationTypeHeartRefill=1 kNotificationTypeHeartReceive=2 "
     "kNotificationTypeBeatYou=3 kNotificationTypeLastLeagueFinished=4 kNotificationTypeRequestHeart=5"},
    {"bi.MyInfoSelectType", "kMyInfoSelectRegionType=0 kMyInfoSelectYearType=1 kMyInfoGender=2"},
    {"bi.RequestCbCacheGet.Type", "kRead=0 kReadnWrite=1"},
    {"bi.RequestSendHeart.FriendType", "kReal=1 kWeeklyLeague=2"},
    {"bi.RequestIncVersion.Type", "kHeartMessageBox=1 kPrideMessageBox=2 kRanking=3 kWeeklyRanking=4"},
    {"bp.PmRequestHeartSendv1.FriendType", "kReal=1 kWeeklyLeague=2"},
    {"bp.PmRequestHeartSend.FriendType", "kReal=1 kWeeklyLeague=2"},
    {"tpt.PacketType", "TO_GAMESERVER=10 TO_TOOL=11"},
    {"tpt.Command",
     "REQUEST_BAN_USER=0 RESPONSE_BAN_USER=1 REQUEST_GET_DATA=2 RESPONSE_GET_DATA=3 "
     "REQUEST_SET_DATA=4 RESPONSE_SET_DATA=5 REQUEST_PUSH_WIDE_NOTI=6 RESPONSE_PUSH_WIDE_NOTI=7 "
     "REQUEST_SET_CASH=8 RESPONSE_SET_CASH=9"},
    {"dd.HeartMessage.CreateType", "kRealFriend=1 kWeeklyLeague=2 kPride=3 kEvent=4"},
};

// Declaration order matters besides the numbers: in proto2 a field without an explicit default
// reads the first declared value, so moving a value to the front changes what unset fields mean.
TEST(Enumerations, ValuesInDeclarationOrder) {
  for (const EnumRow& row : kEnums) {
    const auto* e = schema_test::FindEnum(row.name);
    // A missing enumeration ends the test, and rows after it are not compared in that run.
    ASSERT_NE(e, nullptr) << row.name;
    EXPECT_EQ(Render(e), row.values) << row.name;
  }
}

// The first declared value need not be 0. An unset game_id reads kGameAll, which is -1, and an
// unset photo_type reads 1, so code that must tell an unset field from a real value has to ask the
// has_ accessor.
TEST(Enumerations, UnsetFieldsReadTheFirstValue) {
  EXPECT_EQ(bi::PurchaseResult().game_id(), bi::kGameAll);
  EXPECT_EQ(bi::GameInfo().game_id(), bi::kGameAll);
  EXPECT_EQ(bp::PmRequestConnect().pg_type(), bi::kChannelAll);
  EXPECT_EQ(bp::PmRequestConnect().device_type(), bi::kDevicePC);
  EXPECT_EQ(bi::Photo().photo_type(), bi::kPhotoTypeDefault);
  EXPECT_EQ(bi::GashaResult().game_item_type(), bi::kGameItemNull);
  EXPECT_EQ(bi::NoticeLayer().notice_layer_type(), bi::kNoticeDefault);
  EXPECT_EQ(bi::NotificationInfo().noti_type(), bi::kNotificationTypeNotice);
  EXPECT_EQ(bi::RequestSendHeart().friend_type(), bi::RequestSendHeart::kReal);
  EXPECT_EQ(bp::PmRequestHeartSendv1().friend_type(), bp::PmRequestHeartSendv1::kReal);
  EXPECT_EQ(dd::HeartMessage().create_type(), dd::HeartMessage::kRealFriend);
  EXPECT_EQ(bi::RequestIncVersion().type(), bi::RequestIncVersion::kHeartMessageBox);
}

// Probes the edges of the ranges. When proto2 parses a number that its enumeration lacks, it keeps
// it among the unknown fields and leaves the field unset: a pg_type of 9 in bp.PmRequestConnect
// would read back as kChannelAll, -1.
TEST(Enumerations, Validity) {
  EXPECT_TRUE(bi::GameId_IsValid(-1));
  EXPECT_TRUE(bi::GameId_IsValid(0));
  EXPECT_FALSE(bi::GameId_IsValid(1));
  EXPECT_TRUE(bi::ChannelType_IsValid(-1));
  EXPECT_TRUE(bi::ChannelType_IsValid(8));
  EXPECT_FALSE(bi::ChannelType_IsValid(9));
  EXPECT_FALSE(bi::ChannelType_IsValid(-2));
  EXPECT_FALSE(bi::PhotoType_IsValid(0));
  EXPECT_TRUE(bi::PhotoType_IsValid(3));
  EXPECT_FALSE(bi::PhotoType_IsValid(4));
  // The count entry is itself a declared value, so 9 passes this check although the items end at
  // 8. Code that indexes by item type needs its own upper bound.
  EXPECT_TRUE(bi::GameItemType_IsValid(9));
  EXPECT_FALSE(bi::GameItemType_IsValid(10));
  EXPECT_FALSE(bi::GameItemType_IsValid(-1));
  EXPECT_FALSE(bp::PmRequestHeartSendv1::FriendType_IsValid(0));
  EXPECT_TRUE(bp::PmRequestHeartSendv1::FriendType_IsValid(2));
  // The constants are not a contiguous range, so validity here means being exactly one of the five
  // listed numbers.
  EXPECT_FALSE(bi::Constant_IsValid(0));
  EXPECT_TRUE(bi::Constant_IsValid(14400));
}

TEST(Enumerations, GameRulesSharedWithTheServer) {
  EXPECT_EQ(bi::kEnergyIncTime, 480);
  EXPECT_EQ(bi::kEnergySendTerm, 4 * 60 * 60);
  EXPECT_EQ(bi::kEnergyRefillMax, 5);
  EXPECT_EQ(bi::kMemberCountOfWeeklyLeague, 30);
  EXPECT_EQ(bi::kAdvanceWeeklyLeagueIdBase, 100000000);
  // GameItemType_MAX is generated from the largest declared value. The equality therefore holds
  // only while the count stays above every item: a new item numbered 9 requires the count to
  // become 10.
  EXPECT_EQ(bi::GameItemType_MAX, bi::GameItemTypeCount);
  EXPECT_EQ(bi::GameItemType_Name(bi::kGameItemFocus), "kGameItemFocus");
}

}  // namespace
