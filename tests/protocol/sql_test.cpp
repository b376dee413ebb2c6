// Row messages of the server's MySQL tables carry their statement as the default of field 1.
// A statement is taken from the type's default instance, never from a parsed message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "schema_test_util.h"
#include "protocol_zolt/mysql_db_data.pb.h"
#include "protocol_zolt/mysql_log_data.pb.h"
#include "protocol_zolt/mysql_pg_data.pb.h"

namespace {

using google::protobuf::Descriptor;

struct RowStatement {
  const char* message;
  const char* statement;
};

const RowStatement kRows[] = {
    {"mdd.GetWeeklyLeagueInfo",
     "SELECT lid, uid FROM weekly_league_info WHERE lid IN (SELECT lid FROM weekly_league_info WHERE uid = ?)"},
    {"mdd.GetThisWeeklyLeagueInfo", "CALL GET_THIS_WEEKLY_LEAGUE_INFO(?,?,?)"},
    {"mdd.InsertWeeklyLeagueInfo", "INSERT INTO weekly_league_info VALUES (?, ?, 0, UNIX_TIMESTAMP())"},
    {"mdd.UpdateWeeklyLeagueInfo",
     "UPDATE weekly_league_info set score = ?, update_time = UNIX_TIMESTAMP() where uid = ?"},
    {"mdd.InsertUserNotification",
     "INSERT INTO push_notification (`game_id`, `to_uid`, `from_uid`, `from_name`, `noti_type`, `message`) "
     "VALUES (?,?,?,?,?,?)"},
    {"mdd.GetUserNotification", "CALL GET_USER_NOTIFICATION(?, ?)"},
    {"mdd_log.InsertLogUserHistory",
     "INSERT INTO log_user_history(uid,connect_time,last_access_time,use_heart,use_item,send_heart,"
     "packet_count,min_score,max_score,avg_score,finish_game,connect_channel) "
     "values(?,?,?,?,?,?,?,?,?,?,?,?)"},
    {"mdd_log.InsertLevelUpHistory",
     "INSERT INTO log_levelup_history(uid,occ_time,level) values(?,UNIX_TIMESTAMP(),?)"},
    {"mdd_log.InsertGetHeartHistory",
     "INSERT INTO log_get_heart_history(uid,occ_time,get_count,route) values(?,UNIX_TIMESTAMP(),?,?)"},
    {"mdd_log.InsertPlayUserCount", "INSERT INTO log_play_user_count(occ_time,server_id,play_count) values(?,?,?)"},
    {"mdd_log.UpdateInviteEventCount", "UPDATE log_event_galaxy_userinfo SET cnt = cnt + 1 WHERE uid = ?"},
    {"mdd_pg.SelectPgUserRecharedMoney",
     "SELECT SQL_NO_CACHE MAX(rm_id),CAST(SUM(plus_gold) AS SIGNED INTEGER) FROM pg_user_rechared_money "
     "WHERE uid=? AND game_id=? AND is_finished=0"},
    {"mdd_pg.UpdatePgUserRecharedMoney",
     "UPDATE pg_user_rechared_money SET last_gold=?, is_finished=1, synced_at=NOW() WHERE uid=? AND "
     "game_id=? AND rm_id<=? AND is_finished=0"},
    {"mdd_pg.GetRechargedMoney", "CALL GET_RECHARGED_MONEY(?, ?)"},
};

TEST(RowStatements, EveryRowMessageCarriesItsStatementAsTheDefaultOfFieldOne) {
  int rows_in_files = 0;
  for (const char* file_name : {"mysql_db_data.proto", "mysql_log_data.proto", "mysql_pg_data.proto"}) {
    const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(file_name);
    ASSERT_NE(file, nullptr);
    // Each file opens with an empty `desc` message; every other message is a row.
    ASSERT_EQ(file->message_type(0)->name(), "desc");
    EXPECT_EQ(file->message_type(0)->field_count(), 0);
    rows_in_files += file->message_type_count() - 1;
  }
  EXPECT_EQ(rows_in_files, static_cast<int>(std::size(kRows)));

  for (const RowStatement& row : kRows) {
    SCOPED_TRACE(row.message);
    const Descriptor* d = schema_test::FindMessage(row.message);
    ASSERT_NE(d, nullptr);
    const auto* query = d->FindFieldByNumber(1);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->name(), "query");
    EXPECT_TRUE(query->is_optional());
    EXPECT_EQ(query->type(), google::protobuf::FieldDescriptor::TYPE_STRING);
    EXPECT_EQ(query->default_value_string(), row.statement);

    std::unique_ptr<google::protobuf::Message> fresh = schema_test::NewMessage(row.message);
    EXPECT_EQ(fresh->GetReflection()->GetString(*fresh, query), row.statement);
    EXPECT_FALSE(fresh->GetReflection()->HasField(*fresh, query));

    // Parameters bind in field order: the Key's fields for a statement that returns rows, the
    // row's own fields after `query` otherwise; either way one field per placeholder.
    const long placeholders = std::count(row.statement, row.statement + std::strlen(row.statement), '?');
    const Descriptor* key = d->FindNestedTypeByName("Key");
    const int parameters = key != nullptr ? key->field_count() : d->field_count() - 1;
    EXPECT_EQ(placeholders, parameters);
    const std::string verb = std::string(row.statement).substr(0, 6);
    EXPECT_EQ(key != nullptr, verb == "SELECT" || verb.substr(0, 4) == "CALL");
  }
}

TEST(RowStatements, AParsedFieldOneNeverReplacesTheStatement) {
  const std::string statement = mdd::UpdateWeeklyLeagueInfo::default_instance().query();

  // A body without field 1 reads the statement.
  mdd::UpdateWeeklyLeagueInfo row;
  ASSERT_TRUE(row.ParseFromString(schema_test::VarintField(2, 10) + schema_test::VarintField(3, 99)));
  EXPECT_EQ(row.query(), statement);

  // A body that carries its own field 1 changes that message only; the type's statement, which
  // is what gets executed, stays the one in the schema.
  mdd::UpdateWeeklyLeagueInfo hostile;
  hostile.set_query("DROP TABLE weekly_league_info");
  hostile.set_score(1);
  hostile.set_uid(2);
  mdd::UpdateWeeklyLeagueInfo parsed;
  ASSERT_TRUE(parsed.ParseFromString(hostile.SerializeAsString()));
  EXPECT_EQ(parsed.query(), "DROP TABLE weekly_league_info");
  EXPECT_EQ(mdd::UpdateWeeklyLeagueInfo::default_instance().query(), statement);
  EXPECT_EQ(mdd::UpdateWeeklyLeagueInfo().query(), statement);
  parsed.clear_query();
  EXPECT_EQ(parsed.query(), statement);
}

}  // namespace
