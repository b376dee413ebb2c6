// The ten schemas register with the protobuf runtime at load. This binary includes no generated
// header and names no generated type: everything is looked up by name in the generated pool.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;
using google::protobuf::MessageFactory;

// Describes each schema file as a table row and compares the rows with the descriptors in the
// generated pool. FindFile does the lookup, and the two ForEachMessage overloads walk the messages
// of the listed files, nested ones included. The tests check per-file properties first, then
// totals over the whole schema, and last that each message's default instance encodes to zero
// bytes.
struct SchemaFile {
  const char* name;
  const char* package;
  // Listed in the order of the import statements, because the entries are compared by index.
  std::vector<std::string> imports;
  const char* outer_class;
  bool generic_services;
  int messages;  // top level
  int enums;     // top level
  int services;
};

// The counts cover top-level declarations only, and their columns add up to the totals tested
// below: 68 + 56 + 10 + 11 + 7 + 6 + 4 + 1 = 163 messages and 2 + 9 + 2 = 13 enumerations.
const SchemaFile kSchemaFiles[] = {
    {"category.proto", "pt", {}, "ProtobufPacketType", false, 0, 2, 0},
    {"info.proto", "bi", {"category.proto"}, "ProtobufBasicInfo", true, 68, 9, 2},
    {"packet.proto", "bp", {"category.proto", "info.proto"}, "ProtobufBasicPacket", false, 56, 0, 0},
    {"category_tool.proto", "tpt", {}, "ProtobufToolPacketType", false, 0, 2, 0},
    {"packet_tool.proto", "tp", {"category_tool.proto", "info.proto"}, "ProtobufToolPacket", false, 10, 0, 0},
    {"db_data.proto", "dd", {"info.proto"}, "ProtobufDbData", false, 11, 0, 0},
    {"mysql_db_data.proto", "mdd", {}, "ProtobufMysqlDbData", false, 7, 0, 0},
    {"mysql_log_data.proto", "mdd_log", {}, "ProtobufMysqlLogDbData", false, 6, 0, 0},
    {"mysql_pg_data.proto", "mdd_pg", {}, "ProtobufMysqlPgDbData", false, 4, 0, 0},
    {"paygate.proto", "pg", {}, "ProtobufPaygate", false, 1, 0, 0},
};

// Returns null for a name that is not registered, so callers assert the result before using it.
const FileDescriptor* FindFile(const std::string& name) {
  return DescriptorPool::generated_pool()->FindFileByName(name);
}

// Visits a message before the messages nested in it. The visitor is passed on as a named reference
// and not moved, so the same object, with its captured counters, is used at every depth.
template <typename Visit>
void ForEachMessage(const Descriptor* d, Visit&& visit) {
  visit(d);
  for (int i = 0; i < d->nested_type_count(); ++i) ForEachMessage(d->nested_type(i), visit);
}

template <typename Visit>
void ForEachMessage(Visit&& visit) {
  for (const SchemaFile& f : kSchemaFiles) {
    const FileDescriptor* file = FindFile(f.name);
    // ASSERT leaves only this function, which must return void for that. The calling test
    // continues with a partial walk, and its totals then disagree as well.
    ASSERT_NE(file, nullptr) << f.name;
    for (int i = 0; i < file->message_type_count(); ++i) ForEachMessage(file->message_type(i), visit);
  }
}

TEST(SchemaRegistration, EveryFileIsInTheGeneratedPoolWithItsPackageImportsAndOptions) {
  for (const SchemaFile& f : kSchemaFiles) {
    SCOPED_TRACE(f.name);
    const FileDescriptor* file = FindFile(f.name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FindFile(f.name), file);
    EXPECT_EQ(file->package(), f.package);
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);

    // Must hold before the loop, which uses the same index for the descriptor and for f.imports.
    ASSERT_EQ(file->dependency_count(), static_cast<int>(f.imports.size()));
    for (int i = 0; i < file->dependency_count(); ++i) {
      // Imports resolve to the very files registered under those names, in import order.
      EXPECT_EQ(file->dependency(i), FindFile(f.imports[i]));
      EXPECT_EQ(file->dependency(i)->name(), f.imports[i]);
    }

    EXPECT_EQ(file->options().java_outer_classname(), f.outer_class);
    // Every file is compared with category.proto, so the package name itself need not be written
    // here. For category.proto the comparison is with itself, and two empty values would also
    // match, hence the check that follows.
    EXPECT_EQ(file->options().java_package(), FindFile("category.proto")->options().java_package());
    EXPECT_FALSE(file->options().java_package().empty());
    EXPECT_EQ(file->options().cc_generic_services(), f.generic_services);

    EXPECT_EQ(file->message_type_count(), f.messages);
    EXPECT_EQ(file->enum_type_count(), f.enums);
    EXPECT_EQ(file->service_count(), f.services);
    EXPECT_EQ(file->extension_count(), 0);
  }
}

TEST(SchemaRegistration, TotalsOfTheWholeSchema) {
  int top_messages = 0, nested_messages = 0, top_enums = 0, nested_enums = 0;
  int services = 0, methods = 0;
  for (const SchemaFile& f : kSchemaFiles) {
    const FileDescriptor* file = FindFile(f.name);
    ASSERT_NE(file, nullptr) << f.name;
    top_messages += file->message_type_count();
    top_enums += file->enum_type_count();
    services += file->service_count();
    for (int i = 0; i < file->service_count(); ++i) methods += file->service(i)->method_count();
  }
  ForEachMessage([&](const Descriptor* d) {
    // containing_type() is null for a top-level message, so only nested ones are counted here; the
    // others were counted per file above.
    if (d->containing_type() != nullptr) ++nested_messages;
    nested_enums += d->enum_type_count();
    EXPECT_EQ(d->extension_range_count(), 0) << d->full_name();
  });
  // Written as literals and not summed from the table, so a change to both the schema and its row
  // still has to be confirmed here.
  EXPECT_EQ(top_messages, 163);
  EXPECT_EQ(nested_messages, 5);
  EXPECT_EQ(top_messages + nested_messages, 168);
  EXPECT_EQ(top_enums, 13);
  EXPECT_EQ(nested_enums, 6);
  EXPECT_EQ(services, 2);
  EXPECT_EQ(methods, 27);
}

TEST(SchemaRegistration, EveryMessageHasAGeneratedDefaultInstanceThatEncodesToNothing) {
  int count = 0;
  ForEachMessage([&](const Descriptor* d) {
    ++count;
    const google::protobuf::Message* prototype = MessageFactory::generated_factory()->GetPrototype(d);
    // Inside the lambda a failed assertion returns from this one visit, and the walk goes on with
    // the next message.
    ASSERT_NE(prototype, nullptr) << d->full_name();
    EXPECT_EQ(prototype->GetDescriptor(), d);
    // No code sets fields 1 and 2 of a packet: an untouched message carries nothing on the wire.
    EXPECT_EQ(prototype->ByteSizeLong(), 0u) << d->full_name();
    // Starts non-empty so that the check below proves the call replaced the old contents. The
    // partial variant is needed because many messages have required fields that are unset here,
    // and the ordinary call insists on them.
    std::string body = "x";
    EXPECT_TRUE(prototype->SerializePartialToString(&body));
    EXPECT_TRUE(body.empty()) << d->full_name();
  });
  // The checks in the visitor would pass if it never ran; the count, 163 top-level plus 5 nested,
  // proves that the whole schema was visited.
  EXPECT_EQ(count, 168);
}

}  // namespace
