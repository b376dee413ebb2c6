// The command and direction that every packet type stands for are the defaults of its fields 1
// and 2; the packet header is built from them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "schema_test_util.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/category_tool.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using schema_test::FindMessage;
using schema_test::NewMessage;

// Holds two tables that tie a command number to its name, message type and direction, one for game
// packets and one for tool packets, and checks the compiled schema against them. CheckCommandTable
// walks a table beside the command enumeration, creates each listed message through reflection,
// compares the defaults of its fields 1 and 2 with the row, and finally compares the set of listed
// messages with the packet file. The remaining tests read the same defaults through generated
// accessors, probe which integers the enumerations accept, and show that a body without these
// fields takes them from the type it is parsed into.
struct CommandRow {
  // Rows stand in the declaration order of the enumeration, because row i is compared with the
  // i-th declared value.
  int value;
  const char* name;
  const char* message;    // null: no message carries this command
  const char* direction;  // default of field 1
};

// Neither the direction nor the message name can be derived from the command name:
// REQUEST_DISCONNECT_CLIENT goes TO_CLIENT, and REQUEST_GAME_GOLD_PURCHASE is carried by
// bp.PmRequestGameCashPurchase. Names are compared letter for letter with the schema, so rows 48
// and 50 keep REQUSET. Commands 18 to 27 have no message but still need their rows, since the row
// count must equal the enumeration's value count.
const CommandRow kCommands[] = {
    {0, "REQUEST_CONNECT", "bp.PmRequestConnect", "TO_SERVER"},
    {1, "GAME_FINISHED", "bp.PmRequestGameFinished", "TO_SERVER"},
    {2, "BASIC_INFO", "bp.PmBasicInfo", "TO_CLIENT"},
    {3, "REQUEST_GAME_START", "bp.PmRequestGameStart", "TO_SERVER"},
    {4, "RESPONSE_GAME_START", "bp.PmResponseGameStart", "TO_CLIENT"},
    {5, "REQUEST_RANKING", "bp.PmRequestRanking", "TO_SERVER"},
    {6, "RESPONSE_RANKING", "bp.PmResponseRanking", "TO_CLIENT"},
    {7, "RESPONSE_GAME_FINISHED", "bp.PmResponseGameFinished", "TO_CLIENT"},
    {8, "REQUEST_GM_COMMAND", "bp.PmRequestGmCommand", "TO_SERVER"},
    {9, "RESPONSE_GM_COMMAND", "bp.PmResponseGmCommand", "TO_CLIENT"},
    {10, "REQUEST_GAME_GOLD_PURCHASE", "bp.PmRequestGameCashPurchase", "TO_SERVER"},
    {11, "RESPONSE_GAME_GOLD_PURCHASE", "bp.PmResponseGameCashPurchase", "TO_CLIENT"},
    {12, "REQUEST_GAME_JUKSOON_PURCHASE", "bp.PmRequestGameMoneyPurchase", "TO_SERVER"},
    {13, "RESPONSE_GAME_JUKSOON_PURCHASE", "bp.PmResponseGameMoneyPurchase", "TO_CLIENT"},
    {14, "REQUEST_GAME_HEART_PURCHASE", "bp.PmRequestGameHeartPurchase", "TO_SERVER"},
    {15, "RESPONSE_GAME_HEART_PURCHASE", "bp.PmResponseGameHeartPurchase", "TO_CLIENT"},
    {16, "REQUEST_NOTICE_LIST", "bp.PmRequestNoticeList", "TO_SERVER"},
    {17, "RESPONSE_NOTICE_LIST", "bp.PmResponseNoticeList", "TO_CLIENT"},
    {18, "REQUEST_LASTWEEK_RANKING_LIST", nullptr, nullptr},
    {19, "RESPONSE_LASTWEEK_RANKING_LIST", nullptr, nullptr},
    {20, "REQUEST_NOTICE_CONTENT", nullptr, nullptr},
    {21, "RESPONSE_NOTICE_CONTENT", nullptr, nullptr},
    {22, "REQUEST_USER_PROFILE_SETTING_DEPRECATED", nullptr, nullptr},
    {23, "RESPONSE_USER_PROFILE_SETTING_DEPRECATED", nullptr, nullptr},
    {24, "REQUEST_SHARE_HIGHSCORE", nullptr, nullptr},
    {25, "RESPONSE_SHARE_HIGHSCORE", nullptr, nullptr},
    {26, "REQUEST_SHARE_BEAT_FRIEND", nullptr, nullptr},
    {27, "RESPONSE_SHARE_BEAT_FRIEND", nullptr, nullptr},
    {28, "REQUEST_GASHA_SELECT", "bp.PmRequestGashaSelect", "TO_SERVER"},
    {29, "RESPONSE_GASHA_SELECT", "bp.PmResponseGashaSelect", "TO_CLIENT"},
    {30, "REQUEST_HEART_SEND", "bp.PmRequestHeartSend", "TO_SERVER"},
    {31, "RESPONSE_HEART_SEND", "bp.PmResponseHeartSend", "TO_CLIENT"},
    {32, "REQUEST_MESSAGE_USE", "bp.PmRequestMessageUse", "TO_SERVER"},
    {33, "RESPONSE_MESSAGE_USE", "bp.PmResponseMessageUse", "TO_CLIENT"},
    {34, "REQUEST_ENERGY_MESSAGE_LIST", "bp.PmRequestEnergyMessageList", "TO_SERVER"},
    {35, "RESPONSE_ENERGY_MESSAGE_LIST", "bp.PmResponseEnergyMessageList", "TO_CLIENT"},
    {36, "REQUEST_SIGN_UP", "bp.PmRequestSignup", "TO_SERVER"},
    {37, "RESPONSE_SIGN_UP", "bp.PmResponseSignup", "TO_CLIENT"},
    {38, "REQUEST_SEND_PRIDE_MESSAGE", "bp.PmRequestSendPrideMessage", "TO_SERVER"},
    {39, "RESPONSE_SEND_PRIDE_MESSAGE", "bp.PmResponseSendPrideMessage", "TO_CLIENT"},
    {40, "REQUEST_PRIDE_MESSAGE_LIST", "bp.PmRequestPrideMessageList", "TO_SERVER"},
    {41, "RESPONSE_PRIDE_MESSAGE_LIST", "bp.PmResponsePrideMessageList", "TO_CLIENT"},
    {42, "REQUEST_ADD_FRIEND_BY_ID", "bp.PmRequestAddFriendByID", "TO_SERVER"},
    {43, "RESPONSE_ADD_FRIEND_BY_ID", "bp.PmResponseAddFriendByID", "TO_CLIENT"},
    {44, "REQUEST_NOTIFICATION_LIST", "bp.PmRequestNotificationList", "TO_SERVER"},
    {45, "RESPONSE_NOTIFICATION_LIST", "bp.PmResponseNotificationList", "TO_CLIENT"},
    {46, "REQUEST_GAME_VERSION", "bp.PmRequestLastGameVersion", "TO_SERVER"},
    {47, "RESPONSE_GAME_VERSION", "bp.PmResponseLastGameVersion", "TO_CLIENT"},
    {48, "REQUSET_LAST_WEEK_RANK", "bp.PmRequestLastWeek", "TO_SERVER"},
    {49, "RESPONSE_LAST_WEEK_RANK", "bp.PmResponseLastWeek", "TO_CLIENT"},
    {50, "REQUSET_GAME_GOLD_PURCHASE_SYNC", "bp.PmRequestGameGoldPurchaseSync", "TO_SERVER"},
    {51, "RESPONSE_GAME_GOLD_PURCHASE_SYNC", "bp.PmResponseGameGoldPurchaseSync", "TO_CLIENT"},
    {52, "REQUEST_USER_INFO_UPDATE", "bp.PmRequestUserInfoUpdate", "TO_SERVER"},
    {53, "RESPONSE_USER_INFO_UPDATE", "bp.PmResponseUserInfoUpdate", "TO_CLIENT"},
    {54, "REQUEST_RESEND_PACKET", "bp.PmRequestResendPacket", "TO_SERVER"},
    {55, "RESPONSE_SYNC_FRIEND", "bp.PmResponseSyncFriends", "TO_CLIENT"},
    {56, "REQUEST_SYNC_FRIEND", "bp.PmRequestSyncFriends", "TO_SERVER"},
    {57, "REQUEST_DISCONNECT_CLIENT", "bp.PmRequestDisconnectClient", "TO_CLIENT"},
    {58, "REQUEST_INVITE_SEND", "bp.PmRequestInviteSend", "TO_SERVER"},
    {59, "RESPONSE_INVITE_SEND", "bp.PmResponseInviteSend", "TO_CLIENT"},
    {60, "REQUEST_ACCOUNT_MIGRATION", "bp.PmRequestAccountMigration", "TO_SERVER"},
    {61, "RESPONSE_ACCOUNT_MIGRATION", "bp.PmResponseAccountMigration", "TO_CLIENT"},
    {62, "REQUEST_ADD_FRIEND_BY_UID", "bp.PmRequestAddFriendByUID", "TO_SERVER"},
    {63, "RESPONSE_ADD_FRIEND_BY_UID", "bp.PmResponseAddFriendByUID", "TO_CLIENT"},
    {64, "REQUEST_HEART_SEND_V1", "bp.PmRequestHeartSendv1", "TO_SERVER"},
    {65, "RESPONSE_HEART_SEND_V1", "bp.PmResponseHeartSendv1", "TO_CLIENT"},
};

// Tool commands are numbered from 0 again, so a number alone does not tell the two sets apart: 2
// is BASIC_INFO in the game table and REQUEST_GET_DATA here. The directions differ in value as
// well, 10 and 11 instead of 0 to 3.
const CommandRow kToolCommands[] = {
    {0, "REQUEST_BAN_USER", "tp.PmRequestBanUser", "TO_GAMESERVER"},
    {1, "RESPONSE_BAN_USER", "tp.PmResponseBanUser", "TO_TOOL"},
    {2, "REQUEST_GET_DATA", "tp.PmRequestGetData", "TO_GAMESERVER"},
    {3, "RESPONSE_GET_DATA", "tp.PmResponseGetData", "TO_TOOL"},
    {4, "REQUEST_SET_DATA", "tp.PmRequestSetData", "TO_GAMESERVER"},
    {5, "RESPONSE_SET_DATA", "tp.PmResponseSetData", "TO_TOOL"},
    {6, "REQUEST_PUSH_WIDE_NOTI", "tp.PmRequestPushWideNoti", "TO_GAMESERVER"},
    {7, "RESPONSE_PUSH_WIDE_NOTI", "tp.PmResponsePushWideNoti", "TO_TOOL"},
    {8, "REQUEST_SET_CASH", "tp.PmRequestSetCash", "TO_GAMESERVER"},
    {9, "RESPONSE_SET_CASH", "tp.PmResponseSetCash", "TO_TOOL"},
};

// Checks one command table against the packet file: every command of the enumeration is listed
// once, every packet message carries exactly one command, and an untouched message reads its
// row's direction and command without carrying either on the wire.
template <size_t N>
void CheckCommandTable(const CommandRow (&rows)[N], const char* file_name, const char* type_package) {
  // The messages and the enumerations live in different packages, which is why both a file name
  // and a type package are passed: packet.proto declares bp messages, while their commands come
  // from pt.Command.
  const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(file_name);
  ASSERT_NE(file, nullptr);
  const auto* command_enum = schema_test::FindEnum(std::string(type_package) + ".Command");
  const auto* direction_enum = schema_test::FindEnum(std::string(type_package) + ".PacketType");
  ASSERT_NE(command_enum, nullptr);
  ASSERT_NE(direction_enum, nullptr);
  // N is deduced from the array, so a command added to the schema without a row stops the check
  // here. This also keeps the index passed to value(i) below within range.
  ASSERT_EQ(command_enum->value_count(), static_cast<int>(N));

  std::set<std::string> listed;
  for (size_t i = 0; i < N; ++i) {
    const CommandRow& row = rows[i];
    SCOPED_TRACE(row.name);
    // A wrong number ends the whole check, since a shifted table would make the later rows fail as
    // well; a wrong name is only recorded and the loop goes on.
    ASSERT_EQ(command_enum->value(static_cast<int>(i))->number(), row.value);
    EXPECT_EQ(command_enum->value(static_cast<int>(i))->name(), row.name);
    if (row.message == nullptr) continue;
    // The set's insert reports false for a name it already holds, which catches a message given to
    // two commands. The set is used again after the loop.
    EXPECT_TRUE(listed.insert(row.message).second) << "listed twice: " << row.message;

    std::unique_ptr<Message> msg = NewMessage(row.message);
    ASSERT_NE(msg, nullptr) << row.message;
    // Looked up by number and not by name, because the number is what identifies a field on the
    // wire; the names are checked separately below.
    const FieldDescriptor* type_field = msg->GetDescriptor()->FindFieldByNumber(1);
    const FieldDescriptor* command_field = msg->GetDescriptor()->FindFieldByNumber(2);
    ASSERT_NE(type_field, nullptr);
    ASSERT_NE(command_field, nullptr);
    EXPECT_EQ(type_field->name(), "packet_type");
    EXPECT_EQ(command_field->name(), "command");
    // Descriptor pointers can be compared directly, since a pool holds one descriptor per type.
    // This catches a tool packet whose field 1 uses the game's PacketType.
    EXPECT_EQ(type_field->enum_type(), direction_enum);
    EXPECT_EQ(command_field->enum_type(), command_enum);
    // Both conditions are needed: a required field left unset would make serialization fail its
    // initialization check, and without an explicit default the field would read the first
    // declared enumeration value, which for pt.Command is 0, REQUEST_CONNECT.
    EXPECT_TRUE(type_field->is_optional() && type_field->has_default_value());
    EXPECT_TRUE(command_field->is_optional() && command_field->has_default_value());

    const auto* reflection = msg->GetReflection();
    // For an unset field GetEnum returns the default, so this reads what a caller sees on a fresh
    // message.
    EXPECT_EQ(reflection->GetEnum(*msg, type_field)->name(), row.direction);
    EXPECT_EQ(reflection->GetEnum(*msg, command_field)->number(), row.value);
    // Reading a default does not set the field. HasField stays false, and so neither field is
    // written when the message is serialized.
    EXPECT_FALSE(reflection->HasField(*msg, type_field));
    EXPECT_FALSE(reflection->HasField(*msg, command_field));
    // The payload begins at field 3.
    for (int f = 2; f < msg->GetDescriptor()->field_count(); ++f) {
      // Here f is a declaration index, not a field number. Fields 1 and 2 were found above, so if
      // either were declared after the first two places, it would turn up in this loop and fail.
      EXPECT_GE(msg->GetDescriptor()->field(f)->number(), 3);
    }
  }

  // Every top-level message of the packet file appears in the table.
  std::set<std::string> in_file;
  for (int i = 0; i < file->message_type_count(); ++i) in_file.insert(file->message_type(i)->full_name());
  // Equality works both ways: a packet message without a row fails, and so does a row that names a
  // message from another file. For the game table this means 66 rows less 10 without a message, or
  // 56 messages.
  EXPECT_EQ(listed, in_file);
}

TEST(Commands, GamePacketDefaultsMatchTheCommandTable) {
  CheckCommandTable(kCommands, "packet.proto", "pt");
}

TEST(Commands, ToolPacketDefaultsMatchTheToolCommandTable) {
  CheckCommandTable(kToolCommands, "packet_tool.proto", "tpt");
}

// Checks the compile-time interface, which the reflection test does not touch. Literal numbers
// stand beside some constants because a renumbered enumeration would change both sides of a
// comparison with its constant. The sync pair is a useful sample: the response is 55 and the
// request 56, the reverse of the usual order.
TEST(Commands, GeneratedAccessorsReadTheDefaults) {
  EXPECT_EQ(bp::PmRequestSyncFriends().packet_type(), pt::TO_SERVER);
  EXPECT_EQ(bp::PmRequestSyncFriends().command(), pt::REQUEST_SYNC_FRIEND);
  EXPECT_EQ(bp::PmRequestSyncFriends().command(), 56);
  EXPECT_EQ(bp::PmResponseSyncFriends().packet_type(), pt::TO_CLIENT);
  EXPECT_EQ(bp::PmResponseSyncFriends().command(), 55);
  EXPECT_EQ(bp::PmRequestDisconnectClient().packet_type(), pt::TO_CLIENT);
  EXPECT_EQ(bp::PmRequestDisconnectClient().command(), 57);
  EXPECT_EQ(bp::PmRequestConnect().command(), pt::REQUEST_CONNECT);
  EXPECT_EQ(bp::PmRequestSignup().command(), pt::REQUEST_SIGN_UP);
}

TEST(Commands, ValidityOfTheDirectionAndCommandValues) {
  struct Range {
    bool (*is_valid)(int);
    // A single interval describes an enumeration only while its values have no gaps; a gap would
    // make the equality below fail inside it.
    int lo, hi;  // valid exactly in [lo, hi]
  };
  const Range ranges[] = {
      {pt::Command_IsValid, 0, 65},
      {pt::PacketType_IsValid, 0, 3},
      {tpt::Command_IsValid, 0, 9},
      {tpt::PacketType_IsValid, 10, 11},
  };
  for (const Range& r : ranges) {
    // Steps by one from -2 to 80, which covers both edges of each range, then doubles: 160, 320
    // and so on up to 40960. The next value, 81920, ends the loop.
    for (int v = -2; v <= 0x10000; v = (v < 80 ? v + 1 : v * 2)) {
      EXPECT_EQ(r.is_valid(v), v >= r.lo && v <= r.hi) << v;
    }
  }
  // The re-send packet's header words lie outside both enumerations.
  EXPECT_FALSE(pt::PacketType_IsValid(0xFFFE));
  // The doubling loop above does not land on 0xFFFE or 0xFFFF, so they need checks of their own.
  EXPECT_FALSE(pt::Command_IsValid(0xFFFF));
}

TEST(Commands, ABodyWithoutFieldsOneAndTwoReadsTheParsingTypesDefaults) {
  bp::PmRequestSyncFriends request;
  // kLomariZolt is 0, yet the field is still written, because proto2 records that it was set and
  // does not drop zero values. Fields 3 and 4 are required, so both must be set before
  // serializing.
  request.set_game_id(bi::kLomariZolt);
  request.set_uid(77);
  request.add_contact_list()->set_number("0101234");
  const std::string body = request.SerializeAsString();
  // The encoded body contains nothing about its direction, command or type; the reader has to know
  // the type before parsing.
  EXPECT_EQ(schema_test::WireFieldNumbers(body), (std::vector<int>{3, 4, 5}));

  bp::PmRequestSyncFriends same;
  ASSERT_TRUE(same.ParseFromString(body));
  EXPECT_EQ(same.packet_type(), pt::TO_SERVER);
  EXPECT_EQ(same.command(), pt::REQUEST_SYNC_FRIEND);

  // Whatever type a body is parsed as, the direction and command are that type's own.
  bp::PmResponseSyncFriends other;
  // ParseFromString also fails when a required field is absent, so success here means that the
  // body's fields 3 to 5 supply whatever the response type requires.
  ASSERT_TRUE(other.ParseFromString(body));
  EXPECT_EQ(other.packet_type(), pt::TO_CLIENT);
  EXPECT_EQ(other.command(), pt::RESPONSE_SYNC_FRIEND);
}

}  // namespace
