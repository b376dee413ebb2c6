// Helpers for the schema tests: lookups in the generated pool and a view of encoded bodies.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <memory>
#include <string>
#include <vector>

namespace schema_test {

inline const google::protobuf::Descriptor* FindMessage(const std::string& full_name) {
  return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(full_name);
}

inline const google::protobuf::EnumDescriptor* FindEnum(const std::string& full_name) {
  return google::protobuf::DescriptorPool::generated_pool()->FindEnumTypeByName(full_name);
}

// A fresh, empty instance of a generated message type; null for an unknown name.
inline std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& full_name) {
  const google::protobuf::Descriptor* d = FindMessage(full_name);
  if (d == nullptr) return nullptr;
  return std::unique_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// The field numbers of an encoded body, one per tag, in wire order.
inline std::vector<int> WireFieldNumbers(const std::string& body) {
  google::protobuf::UnknownFieldSet fields;
  std::vector<int> numbers;
  if (!fields.ParseFromString(body)) return {-1};
  for (int i = 0; i < fields.field_count(); ++i) numbers.push_back(fields.field(i).number());
  return numbers;
}

// The encoding of one varint field with tag number `field`.
inline std::string VarintField(int field, uint64_t value) {
  std::string out;
  uint64_t tag = static_cast<uint64_t>(field) << 3;
  for (uint64_t v : {tag, value}) {
    while (v >= 0x80) {
      out.push_back(static_cast<char>((v & 0x7F) | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<char>(v));
  }
  return out;
}

}  // namespace schema_test
