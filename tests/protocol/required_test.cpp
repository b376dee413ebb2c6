// Which missing fields make a body fail to parse: a body lacking a required field (also inside a
// sub-record) is refused; missing optional fields read their defaults.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "schema_test_util.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Sets every field of `msg` (sub-records filled the same way, one element per list).
void FillAll(Message* msg) {
  const auto* d = msg->GetDescriptor();
  const auto* r = msg->GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    // A skipped field stays unset, so the filled body carries no packet_type or command. The
    // number limit matters: a field of either name numbered 3 or higher is still filled.
    if (f->number() <= 2 && (f->name() == "packet_type" || f->name() == "command")) continue;
    const bool rep = f->is_repeated();
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32:
        rep ? r->AddInt32(msg, f, 5) : r->SetInt32(msg, f, 5);
        break;
      case FieldDescriptor::CPPTYPE_INT64:
        rep ? r->AddInt64(msg, f, 5) : r->SetInt64(msg, f, 5);
        break;
      case FieldDescriptor::CPPTYPE_BOOL:
        rep ? r->AddBool(msg, f, true) : r->SetBool(msg, f, true);
        break;
      case FieldDescriptor::CPPTYPE_STRING:
        rep ? r->AddString(msg, f, "s") : r->SetString(msg, f, "s");
        break;
      case FieldDescriptor::CPPTYPE_ENUM: {
        // Takes the last value by position in the declaration, for example index 2 of an enum with
        // three values. It has to be a declared value: proto2 parsing moves an unknown enum number
        // to the unknown fields, which would leave a required enum missing.
        const auto* value = f->enum_type()->value(f->enum_type()->value_count() - 1);
        rep ? r->AddEnum(msg, f, value) : r->SetEnum(msg, f, value);
        break;
      }
      case FieldDescriptor::CPPTYPE_MESSAGE:
        // Both calls return a sub-record that stays owned by `msg`, so the recursion fills it in
        // place. The single element added to each list is what ClearPath later reaches at index 0.
        // The recursion ends only while no record type contains itself, directly or through
        // others.
        FillAll(rep ? r->AddMessage(msg, f) : r->MutableMessage(msg, f));
        break;
      default:
        // A field of another type, such as a double, stays unset. The failure is recorded without
        // stopping, so the remaining fields are still filled.
        ADD_FAILURE() << "unexpected field type in " << f->full_name();
    }
  }
}

// Clears the field named by a dotted path ("user_info.cash"); a list step is its first element.
void ClearPath(Message* msg, const std::string& path) {
  // For "user_info.cash" the dot is at 9, so the head is "user_info" and the rest "cash". Without
  // a dot, find gives npos and substr returns the whole path as the head.
  const size_t dot = path.find('.');
  const std::string head = path.substr(0, dot);
  const FieldDescriptor* f = msg->GetDescriptor()->FindFieldByName(head);
  // A misspelt path fails here instead of passing as a field that was left out. ASSERT returns
  // from this call only; the caller carries on with the test already marked as failed.
  ASSERT_NE(f, nullptr) << msg->GetDescriptor()->full_name() << "." << head;
  if (dot == std::string::npos) {
    // Clearing removes the field's presence, not just its value, and empties a list completely.
    msg->GetReflection()->ClearField(msg, f);
  } else {
    // Index 0 requires a list with at least one element, as FillAll leaves it. MutableMessage
    // creates an absent sub-record, so clearing "a" and afterwards "a.b" would bring `a` back
    // empty; a parent must not be listed before its own child.
    Message* sub = f->is_repeated() ? msg->GetReflection()->MutableRepeatedMessage(msg, f, 0)
                                    : msg->GetReflection()->MutableMessage(msg, f);
    ClearPath(sub, path.substr(dot + 1));
  }
}

// One row of the table: a full message of the named type, minus some fields, and the expected
// result of parsing it.
struct ParseCase {
  const char* message;
  const char* missing;  // space-separated field paths left out of the body
  bool parses;
};

// Required fields count only where their record is present: PmBasicInfo parses without the whole
// of `basic_info`, but not with a `basic_info` that lacks `user_info`. Rows expecting a refusal
// name a single path, so the refusal points at one field. Rows expecting success may drop many
// optional fields at once.
const ParseCase kParseCases[] = {
    // Login reply: the token is required whatever `success` says.
    {"bp.PmBasicInfo", "", true},
    {"bp.PmBasicInfo", "secure_token", false},
    {"bp.PmBasicInfo", "success", false},
    {"bp.PmBasicInfo", "basic_info sync_time", true},
    {"bp.PmBasicInfo", "basic_info.user_info", false},
    {"bp.PmBasicInfo", "basic_info.game_info.heart", false},
    {"bp.PmBasicInfo", "basic_info.user_info.photo_thumbnail.photo_type", false},
    // The login payload and its records.
    {"bi.BasicInfo", "user_info", false},
    {"bi.BasicInfo", "game_info", false},
    {"bi.BasicInfo",
     "friend_list ranking_info_list weekly_ranking_info_list animal_ranking_info heart_message_list "
     "pride_message_list price_info_list need_last_week heart_message_box_version "
     "pride_message_box_version weekly_ranking_version game_score last_week_game_score event_url "
     "install_url",
     true},
    {"bi.BasicInfo", "heart_message_list.heart_message_list.uid", false},
    {"bi.BasicInfo", "price_info_list.gold_list.type", false},
    {"bi.UserInfo", "cash", false},
    {"bi.UserInfo", "uid", false},
    {"bi.UserInfo", "gender birth_year region photo_thumbnail photo_profile email channel", true},
    {"bi.GameInfo", "game_id", false},
    {"bi.GameInfo", "last_login_time", false},
    {"bi.Photo", "photo_type", false},
    {"bi.Photo", "photo_key default_num photo_bytes", true},
    {"bi.GashaResult", "game_item_type", false},
    {"bi.GashaResult", "cash", true},
    {"bi.PurchaseResult", "game_id cash money heart", true},
    {"bi.RankingInfo", "uid name score photo number", true},
    {"bi.ResponseCbCacheGet", "data", true},
    {"bi.ResponseCbCacheGet", "length", false},
    // Replies the client parses.
    {"bp.PmResponseRanking", "ranking_list weekly_ranking_list", true},
    {"bp.PmResponseRanking", "version", false},
    {"bp.PmResponseRanking", "weekly_version", false},
    {"bp.PmResponseLastWeek", "ranking_list", false},
    {"bp.PmResponseLastWeek", "success", false},
    {"bp.PmResponseLastWeek", "ranking_list.ranking_info_list.score", false},
    {"bp.PmResponseEnergyMessageList", "heart_message_list", true},
    {"bp.PmResponseEnergyMessageList", "version", false},
    {"bp.PmResponseGameMoneyPurchase", "purchase_result", false},
    {"bp.PmResponseGameHeartPurchase", "purchase_result", false},
    {"bp.PmResponseGameCashPurchase", "purchase_result", false},
    {"bp.PmResponseGameMoneyPurchase", "purchase_result.cash", true},
    {"bp.PmResponseGashaSelect", "gasha_result", false},
    {"bp.PmResponseGameGoldPurchaseSync", "cash_result", false},
    {"bp.PmResponseGameStart", "can_start", false},
    {"bp.PmResponseAddFriendByID", "is_success", false},
    {"bp.PmResponseNoticeList", "notice_layer_list", true},
    {"bp.PmResponseNoticeList", "notice_layer_list.notice_layer_list.notice_layer_type", false},
    {"bp.PmResponseSignup", "signup_result password", true},
    {"bp.PmResponseAccountMigration", "success password", true},
    {"bp.PmResponseMessageUse", "result", true},
    // Requests: the sign-up and migration requests need every account field.
    {"bp.PmRequestConnect", "phone_number user_id password pg_type login_type device_type", true},
    {"bp.PmRequestConnect", "game_id", false},
    {"bp.PmRequestSignup", "pg_type login_type device_type", true},
    {"bp.PmRequestSignup", "name", false},
    {"bp.PmRequestSignup", "phone_number", false},
    {"bp.PmRequestAccountMigration", "to_user_id", false},
    {"bp.PmRequestAccountMigration", "to_login_type", false},
    {"bp.PmRequestUserInfoUpdate", "birth_year region_string is_man user_photo", true},
    {"bp.PmRequestInviteSend", "phonenumber type", true},
    // Tool replies.
    {"tp.PmResponseBanUser", "success", false},
    {"tp.PmResponseGetData", "success", false},
    {"tp.PmResponseSetData", "success", false},
    {"tp.PmResponsePushWideNoti", "success", false},
    {"tp.PmResponseSetCash", "success", false},
    {"tp.PmResponseGetData", "user_info game_info", true},
    {"tp.PmResponseBanUser", "uid is_ban", true},
};

TEST(RequiredFields, ParsingRefusesExactlyTheBodiesThatLackARequiredField) {
  for (const ParseCase& c : kParseCases) {
    // Names the row in any failure below, including those raised inside FillAll and ClearPath.
    SCOPED_TRACE(std::string(c.message) + " without [" + c.missing + "]");
    std::unique_ptr<Message> msg = schema_test::NewMessage(c.message);
    ASSERT_NE(msg, nullptr);
    FillAll(msg.get());
    // Checks the starting point: with every required field set, a later refusal can only come from
    // the paths cleared next.
    ASSERT_TRUE(msg->IsInitialized());
    // Stream extraction splits at blanks, so "basic_info sync_time" clears two fields in turn.
    std::istringstream paths(c.missing);
    for (std::string path; paths >> path;) ClearPath(msg.get(), path);

    std::string body;
    // The partial variant skips the check for required fields, which makes it possible to encode
    // the incomplete bodies this test needs.
    ASSERT_TRUE(msg->SerializePartialToString(&body));
    // New() gives an empty message of the same concrete type, owned by the caller, so nothing set
    // in `msg` can leak into the parsed result.
    std::unique_ptr<Message> parsed(msg->New());
    // The serializer produced a well-formed body, so false here means a missing required field.
    // EXPECT lets the remaining rows run after a mismatch.
    EXPECT_EQ(parsed->ParseFromString(body), c.parses);
  }
}

TEST(RequiredFields, PresentButEmptyTextsCount) {
  bi::UserInfo user;
  user.set_uid(1);
  // Calling the setter marks the field present even when the value equals the default. An empty
  // text travels as its tag and a length of 0, and satisfies a required field.
  user.set_id("");
  user.set_name("");
  user.set_phone_number("");
  user.set_cash(0);
  bi::UserInfo parsed;
  ASSERT_TRUE(parsed.ParseFromString(user.SerializeAsString()));
  EXPECT_TRUE(parsed.has_name());
  EXPECT_EQ(parsed.name(), "");
}

TEST(RequiredFields, MissingOptionalFieldsReadTheirDefaults) {
  bp::PmResponseSignup signup;
  // Builds the two bytes 0x18 0x01: the tag is 3 << 3 = 24, followed by the value 1.
  ASSERT_TRUE(signup.ParseFromString(schema_test::VarintField(3, 1)));
  EXPECT_EQ(signup.signup_result(), 1);
  EXPECT_FALSE(signup.has_password());
  EXPECT_EQ(signup.password(), "");

  bp::PmResponseAccountMigration migration;
  // An empty body is a valid encoding with no fields, so it parses for a type that has no required
  // ones.
  ASSERT_TRUE(migration.ParseFromString(""));
  EXPECT_FALSE(migration.success());
  EXPECT_EQ(migration.password(), "");

  bp::PmResponseNoticeList notices;
  ASSERT_TRUE(notices.ParseFromString(""));
  // Reading an absent sub-record gives its default instance, never null, so the chained access
  // works and finds an empty list.
  EXPECT_EQ(notices.notice_layer_list().notice_layer_list_size(), 0);

  bi::PurchaseResult purchase;
  ASSERT_TRUE(purchase.ParseFromString(""));
  EXPECT_EQ(purchase.cash(), 0);
  EXPECT_EQ(purchase.game_id(), bi::kGameAll);

  // An empty photo record reads the first picture kind, though it does not parse on its own.
  EXPECT_EQ(bi::Photo().photo_type(), bi::kPhotoTypeDefault);
}

TEST(RequiredFields, BodiesThatAreNotProtobufAreRefused) {
  // The explicit lengths keep zero bytes in the strings. A tag is the field number times 8 plus
  // the wire type: 0x0A is field 1 with a length, here 5 with one byte left; 0x18 is field 3 as a
  // varint, which may take ten bytes at most; 0x0F is field 1 with the undefined type 7.
  const std::string bodies[] = {
      std::string("\x0A\x05\x01", 3),          // length beyond the end
      std::string("\x08", 1),                  // tag without value
      std::string("\x18\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", 12),  // eleven-byte varint
      std::string("\x00", 1),                  // field number 0
      std::string("\x0F", 1),                  // wire type 7
  };
  for (const std::string& body : bodies) {
    bp::PmBasicInfo reply;
    // PrintToString escapes unprintable bytes, so a failure shows which body was accepted.
    EXPECT_FALSE(reply.ParseFromString(body)) << testing::PrintToString(body);
  }
}

}  // namespace
