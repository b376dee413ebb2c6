// Field layouts of the records and packets the client builds and reads: numbers (with their
// gaps), labels, types and defaults are the wire format shared with the server.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "schema_test_util.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// Turns message descriptors into one-line texts and compares them with tables of expected layouts,
// so that a changed number, label, type or name shows up as a text difference. TypeName and Label
// supply the parts, and Layout joins them in declaration order. Records are compared in full,
// while packets leave out fields 1 and 2. A last test walks the messages of ten schema files and
// compares the set of bytes fields with a fixed list.
std::string TypeName(const FieldDescriptor* f) {
  // type_name() would give only "message" or "enum" for these two kinds, so the full name is taken
  // from the referenced type. Both accessors return null for a field of another kind, which then
  // falls through to names such as int64.
  if (f->message_type() != nullptr) return f->message_type()->full_name();
  if (f->enum_type() != nullptr) return f->enum_type()->full_name();
  return f->type_name();
}

const char* Label(const FieldDescriptor* f) {
  if (f->is_required()) return "required";
  // Packed and plain repeated fields are encoded differently: a packed field writes one
  // length-delimited block, a plain one writes a tag before every element.
  // bi.FriendList.friend_uids is packed, while friend_uid_list in bp.PmRequestSendPrideMessage is
  // not, so the label keeps them apart.
  if (f->is_repeated()) return f->is_packed() ? "packed" : "repeated";
  return "optional";
}

// "number label type name" per field, separated by "; ". With skip_header the two
// common packet fields are left out (the command tables cover them).
std::string Layout(const Descriptor* d, bool skip_header) {
  // For bp.PmResponseGameStart with skip_header the result is "3 required int64 uid; 4 required
  // bool can_start".
  std::string out;
  // field(i) follows declaration order, so moving a field within its message changes the text even
  // when its number stays the same.
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    if (skip_header && f->number() <= 2) continue;
    // Tests the text and not the index, because skipped header fields advance i without writing
    // anything. With a test on i, a packet's text would start with "; ".
    if (!out.empty()) out += "; ";
    out += std::to_string(f->number()) + " " + Label(f) + " " + TypeName(f) + " " + f->name();
    // The suffix appears in no table row, so a default added to a listed field makes its row fail
    // instead of passing unnoticed.
    if (f->has_default_value()) out += " [with default]";  // none of these fields has one
  }
  return out;
}

struct LayoutRow {
  const char* message;
  // Must equal the Layout result exactly, including "; " between fields and the space at the end
  // of each split literal.
  const char* fields;
};

// These rows include fields 1 and 2, which are ordinary data in a record. Gaps in the numbering
// are part of the layout: bi.LastRankingInfo goes from 1 to 3, bi.LastConnectInfo starts at 2 and
// bi.RequestPrideMessageList at 3. Closing a gap would make existing peers read the wrong field.
const LayoutRow kRecords[] = {
    {"bi.UserInfo",
     "1 required int64 uid; 2 required string id; 3 required string name; 4 required string phone_number; "
     "5 optional bool gender; 6 optional int32 birth_year; 7 optional string region; 8 required int32 cash; "
     "9 optional bi.Photo photo_thumbnail; 10 optional bi.Photo photo_profile; 11 optional string email; "
     "12 optional int32 channel"},
    {"bi.GameInfo",
     "1 required bi.GameId game_id; 2 required int32 level; 3 required int32 exp; 4 required int32 money; "
     "5 required int32 heart; 6 required int64 last_energy_inc_time; 7 required int64 weekly_league_id; "
     "8 required int64 last_login_time"},
    {"bi.Photo",
     "1 required bi.PhotoType photo_type; 2 optional string photo_key; 3 optional int32 default_num; "
     "4 optional bytes photo_bytes"},
    {"bi.FriendList", "1 packed int64 friend_uids"},
    {"bi.RankingInfo",
     "1 optional int64 uid; 2 optional string name; 3 optional int32 score; 4 optional bi.Photo photo; "
     "5 optional string number"},
    {"bi.LastRankingInfo", "1 required int64 uid; 3 required int32 score"},
    {"bi.HeartMessage", "1 required int64 uid; 2 optional int32 type"},
    {"bi.PrideMessage",
     "1 required int64 sender_uid; 2 required int32 type; 3 required int32 score; 4 required int64 recv_time"},
    {"bi.PriceInfo", "1 required int32 type; 2 required int32 amount; 3 required int32 price"},
    {"bi.BasicInfo",
     "1 required bi.UserInfo user_info; 2 required bi.GameInfo game_info; 3 optional bi.FriendList friend_list; "
     "4 optional bi.RankingInfoList ranking_info_list; 5 optional bi.RankingInfoList weekly_ranking_info_list; "
     "6 optional bi.RankingInfoList animal_ranking_info; 7 optional bi.HeartMessageList heart_message_list; "
     "8 optional bi.PrideMessageList pride_message_list; 9 optional bi.PriceInfoList price_info_list; "
     "10 optional bool need_last_week; 11 optional int32 heart_message_box_version; "
     "12 optional int32 pride_message_box_version; 13 optional int32 weekly_ranking_version; "
     "14 optional int32 game_score; 15 optional int32 last_week_game_score; 16 optional string event_url; "
     "17 optional string install_url"},
    {"bi.PurchaseResult",
     "1 optional bi.GameId game_id; 2 optional int32 cash; 3 optional int32 money; 4 optional int32 heart"},
    {"bi.GashaResult", "1 required bi.GameItemType game_item_type; 2 optional int32 cash"},
    {"bi.NoticeLayer",
     "1 required bi.NoticeLayerType notice_layer_type; 2 optional string notice_id; 3 optional string notice_data"},
    {"bi.Contact", "1 optional string name; 2 optional string number"},
    {"bi.LastConnectInfo",
     "2 optional bi.ChannelType pg_type; 3 optional bi.DeviceType device_type; 4 optional bi.ChannelType login_type"},
    {"bi.RequestPrideMessageList", "3 required int64 uid; 4 required bi.GameId game_id; 5 required int32 version"},
    {"bi.RequestMessageUse", "1 required int64 uid; 2 required bi.GameId game_id; 3 required int64 key"},
    {"dd.OneSideFriendList", "1 packed int64 friend_uids"},
    {"pg.PgRechargeCheckResult", "1 required bool is_noti_completed; 2 optional int32 gold"},
};

// The order of uid and game_id differs between packets: bp.PmRequestSyncFriends has game_id at 3
// and uid at 4, bp.PmRequestHeartSendv1 the reverse. Both travel as varints, so the wire type
// would not reveal a swap. Rows for new packets should be taken from the schema and not copied
// from a neighbour.
const LayoutRow kPackets[] = {
    {"bp.PmRequestConnect",
     "3 required bi.GameId game_id; 4 optional bytes phone_number; 5 optional bytes user_id; "
     "6 optional bytes password; 7 optional bi.ChannelType pg_type; 8 optional bi.ChannelType login_type; "
     "9 optional bi.DeviceType device_type"},
    {"bp.PmBasicInfo",
     "3 required bool success; 4 optional bi.BasicInfo basic_info; 5 optional int64 sync_time; "
     "6 required bytes secure_token"},
    {"bp.PmRequestSignup",
     "3 required bi.GameId game_id; 4 required bytes phone_number; 5 required bytes user_id; "
     "6 required bytes password; 7 required bytes name; 8 optional bi.ChannelType pg_type; "
     "9 optional bi.ChannelType login_type; 10 optional bi.DeviceType device_type"},
    {"bp.PmResponseSignup", "3 optional int32 signup_result; 4 optional bytes password"},
    {"bp.PmRequestAccountMigration",
     "3 required bi.GameId game_id; 4 required bytes phone_number; 5 required bytes user_id; "
     "6 required bytes password; 7 required bi.ChannelType to_pg_type; 8 required bi.ChannelType to_login_type; "
     "9 required bytes to_user_id"},
    {"bp.PmRequestUserInfoUpdate",
     "3 required bi.GameId game_id; 4 required int64 uid; 5 optional int32 birth_year; "
     "6 optional string region_string; 7 optional bool is_man; 8 optional bi.Photo user_photo"},
    {"bp.PmRequestGameStart",
     "3 required bi.GameId game_id; 4 required int64 uid; 5 required int32 option; 6 required int32 gasha_option"},
    {"bp.PmResponseGameStart", "3 required int64 uid; 4 required bool can_start"},
    {"bp.PmRequestGameFinished", "3 required bi.GameId game_id; 4 required int64 uid; 5 required int32 score"},
    {"bp.PmRequestRanking",
     "3 required bi.GameId game_id; 4 required int64 uid; 5 required int32 ranking_version; "
     "6 optional int32 weekly_ranking_version"},
    {"bp.PmResponseRanking",
     "3 optional bi.RankingInfoList ranking_list; 4 required int32 version; "
     "5 optional bi.RankingInfoList weekly_ranking_list; 6 required int32 weekly_version"},
    {"bp.PmResponseLastWeek", "3 required bool success; 4 required bi.LastRankingInfoList ranking_list"},
    {"bp.PmRequestHeartSendv1",
     "3 required int64 uid; 4 required bi.GameId game_id; 5 required int64 fuid; 6 required int32 type; "
     "7 required bp.PmRequestHeartSendv1.FriendType friend_type"},
    {"bp.PmRequestMessageUse", "3 required int64 uid; 4 required bi.GameId game_id; 5 required int32 key"},
    {"bp.PmRequestSendPrideMessage",
     "3 required int64 uid; 4 required bi.GameId game_id; 5 required int32 score; "
     "6 repeated int64 friend_uid_list; 7 repeated int32 type_list"},
    {"bp.PmRequestSyncFriends", "3 required bi.GameId game_id; 4 required int64 uid; 5 repeated bi.Contact contact_list"},
    {"bp.PmRequestInviteSend",
     "3 required int64 uid; 4 required bi.GameId game_id; 5 optional bytes phonenumber; 6 optional int32 type"},
    {"bp.PmRequestGmCommand", "3 required string gm_command; 4 required int64 uid; 5 required bi.GameId game_id"},
    {"bp.PmRequestAddFriendByID", "3 required string target_id; 4 required int64 uid; 5 required bi.GameId game_id"},
    {"bp.PmRequestGameMoneyPurchase",
     "3 required int64 uid; 4 required bi.GameId game_id; 5 required int32 select_option"},
    {"bp.PmResponseGameMoneyPurchase", "3 required bi.PurchaseResult purchase_result"},
    {"bp.PmResponseGameGoldPurchaseSync", "3 required int32 cash_result"},
    {"bp.PmRequestGameCashPurchase", "3 required int64 uid; 4 required int32 select_option"},
    {"bp.PmResponseNoticeList", "3 optional bi.NoticeLayerList notice_layer_list"},
};

// Only listed messages are compared. Unlike the command tables, nothing here checks the list
// against the schema files, so a new record needs a row to be covered.
TEST(FieldLayouts, RecordsTheClientKeepsAndTheServerStores) {
  for (const LayoutRow& row : kRecords) {
    const Descriptor* d = schema_test::FindMessage(row.message);
    ASSERT_NE(d, nullptr) << row.message;
    // Passing false keeps fields 1 and 2, which hold uid, game_id and similar data in these
    // messages.
    EXPECT_EQ(Layout(d, false), row.fields) << row.message;
  }
}

TEST(FieldLayouts, PacketPayloads) {
  for (const LayoutRow& row : kPackets) {
    const Descriptor* d = schema_test::FindMessage(row.message);
    ASSERT_NE(d, nullptr) << row.message;
    // Passing true drops packet_type and command. Keeping them would add " [with default]" to each
    // row, since both carry an explicit default.
    EXPECT_EQ(Layout(d, true), row.fields) << row.message;
  }
}

// Account texts, passwords, the session token and raw data are `bytes`; every other text is a
// `string`. The list covers the whole schema.
TEST(FieldLayouts, BytesFieldsAreExactlyTheAccountTextsSecretsAndRawData) {
  // bytes and string share the same length-delimited wire type, so swapping one for the other
  // leaves the encoding unchanged and would not show up in a round trip. The difference lies in
  // the contents: a string is meant to hold UTF-8 text, while bytes may hold anything.
  const std::set<std::string> expected = {
      "bi.Photo.photo_bytes",
      "bi.LoginInfo.password",
      "bi.UserId.user_id",
      "bi.ResponseCbCacheGet.data",
      "bi.RequestCbCacheSet.data",
      "bi.RequestRemoteCbCacheFlush.message",
      "bp.PmRequestConnect.phone_number",
      "bp.PmRequestConnect.user_id",
      "bp.PmRequestConnect.password",
      "bp.PmBasicInfo.secure_token",
      "bp.PmRequestSignup.phone_number",
      "bp.PmRequestSignup.user_id",
      "bp.PmRequestSignup.password",
      "bp.PmRequestSignup.name",
      "bp.PmResponseSignup.password",
      "bp.PmRequestAccountMigration.phone_number",
      "bp.PmRequestAccountMigration.user_id",
      "bp.PmRequestAccountMigration.password",
      "bp.PmRequestAccountMigration.to_user_id",
      "bp.PmResponseAccountMigration.password",
      "bp.PmRequestInviteSend.phonenumber",
  };
  std::set<std::string> found;
  // A std::function is used because the lambda calls itself, and a lambda stored in an auto
  // variable cannot refer to that variable in its own initializer. It captures by reference, so
  // found collects results from every level.
  std::function<void(const Descriptor*)> visit = [&](const Descriptor* d) {
    for (int i = 0; i < d->field_count(); ++i) {
      // The full name contains package, message and field, as in bi.Photo.photo_bytes, so equal
      // field names in different messages stay separate entries.
      if (d->field(i)->type() == FieldDescriptor::TYPE_BYTES) found.insert(d->field(i)->full_name());
    }
    // Top-level iteration alone would miss messages declared inside other messages.
    for (int i = 0; i < d->nested_type_count(); ++i) visit(d->nested_type(i));
  };
  // The walk covers just the files named here, so a new schema file must be added to this list.
  // Files without messages, such as category.proto, add nothing but must still be registered.
  for (const char* name : {"category.proto", "info.proto", "packet.proto", "category_tool.proto",
                           "packet_tool.proto", "db_data.proto", "mysql_db_data.proto",
                           "mysql_log_data.proto", "mysql_pg_data.proto", "paygate.proto"}) {
    const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(name);
    ASSERT_NE(file, nullptr) << name;
    for (int i = 0; i < file->message_type_count(); ++i) visit(file->message_type(i));
  }
  // Equality catches changes in both directions: a listed field that became a string is missing
  // from found, and a new bytes field is extra. The list holds only bi and bp names, so a bytes
  // field in any other package fails too.
  EXPECT_EQ(found, expected);
}

}  // namespace
