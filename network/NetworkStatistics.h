#pragma once

#include "foundation/Statistics.h"

// The connection framework's three packet statistics: their update and flush functions, which
// write to the statistics trace log.
namespace network_statistics {

void UpdatePacketCount(CVariableArg& args, PacketProcessCountValue& value);
void FlushPacketCount(PacketProcessCountValue& value);
void UpdateTimePerPacket(CVariableArg& args, TimePerPacketValue& value);
void FlushTimePerPacket(TimePerPacketValue& value);
void UpdateSlowPacket(CVariableArg& args, SlowPacketValue& value);
void FlushSlowPacket(SlowPacketValue& value);

// Creates the three items with the given flush term.
void CreateAll(unsigned flushTermMs);

}  // namespace network_statistics
