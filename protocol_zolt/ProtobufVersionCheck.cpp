// Load-time check of the protobuf runtime. The generated schema code compares versions only
// when it is compiled; this stops the process at load, with the runtime's own fatal message,
// when the runtime library that was loaded is older than the one the schemas were built for.
#include <google/protobuf/stubs/common.h>

namespace {

struct ProtobufVersionCheck {
  ProtobufVersionCheck() { GOOGLE_PROTOBUF_VERIFY_VERSION; }
};

// Priority 101 is the generated code's earliest (its default instances; the descriptors follow at
// 102). Initialisers of equal priority run in link order, and this object is linked first.
__attribute__((init_priority(101))) const ProtobufVersionCheck kProtobufVersionCheck;

}  // namespace
