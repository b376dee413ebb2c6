/*
 * Collects packet counts, packet times and slow packets, and writes them to the statistics log.
 * CreateAll ties each statistic to a flush term, an update function that reads its input from a
 * CVariableArg, and a flush function that logs what has gathered.
 */
#include "network/NetworkStatistics.h"

#include "foundation/TraceLog.h"
#include "network/NetworkLogs.h"

namespace network_statistics {

void UpdatePacketCount(CVariableArg&, PacketProcessCountValue& value)
{
    ++value;
}

void FlushPacketCount(PacketProcessCountValue& value)
{
    // Taken and zeroed in one call, since an update landing between a separate read and reset
    // would be lost.
    const unsigned count = value.getAndSet(0u);
    if (count != 0)
        LOG(kNetworkStatisticsLog) << "Packet Process Count : " << count << Done;
}

void UpdateTimePerPacket(CVariableArg& args, TimePerPacketValue& value)
{
    const unsigned elapsed = args.GetValue<unsigned>();
    ++std::get<0>(value);
    std::get<1>(value) += elapsed;
    // The two further arguments are read only for a new longest time; an equal time keeps the
    // earlier pair.
    if (std::get<2>(value).get() < elapsed)
    {
        std::get<2>(value).getAndSet(elapsed);
        std::get<3>(value) = args.GetValue<unsigned>();
        std::get<4>(value) = args.GetValue<unsigned>();
    }
}

void FlushTimePerPacket(TimePerPacketValue& value)
{
    const unsigned count = std::get<0>(value).get();
    if (count == 0)
        return;
    const unsigned total = std::get<1>(value).get();
    // The fraction is cut off: times 5 and 12 give 17 / 2 = 8.5, logged as 8.
    const unsigned average = static_cast<unsigned>(static_cast<double>(total) / count);
    // The 30 seconds are fixed text that fits a flush term of 30000 ms; another term passed to
    // CreateAll does not change it.
    LOG(kNetworkStatisticsLog) << "Average packet process time within 30 seconds : " << average
                               << " Max Packet Process Time : " << std::get<2>(value).get() << "( "
                               << std::get<3>(value) << ", " << std::get<4>(value) << " )" << Done;
    std::get<0>(value).getAndSet(0u);
    std::get<1>(value).getAndSet(0u);
}

void UpdateSlowPacket(CVariableArg& args, SlowPacketValue& value)
{
    // GetValue hands out the arguments in order, so the three reads must keep this sequence.
    const unsigned elapsed = args.GetValue<unsigned>();
    const unsigned category = args.GetValue<unsigned>();
    const unsigned command = args.GetValue<unsigned>();
    value.push_back(std::make_tuple(elapsed, category, command));
}

void FlushSlowPacket(SlowPacketValue& value)
{
    for (const auto& entry : value)
    {
        LOG(kNetworkStatisticsLog) << "Slow Packet( " << std::get<1>(entry) << ", " << std::get<2>(entry)
                                   << " ) : Time( " << std::get<0>(entry) << " )" << Done;
    }
    value.clear();
}

void CreateAll(unsigned flushTermMs)
{
    Statistics<&PACKET_PROCESS_COUNT_PER_SECOND>::Create(flushTermMs, &UpdatePacketCount, &FlushPacketCount);
    Statistics<&TIME_PER_PACKET>::Create(flushTermMs, &UpdateTimePerPacket, &FlushTimePerPacket);
    Statistics<&SLOW_PACKET>::Create(flushTermMs, &UpdateSlowPacket, &FlushSlowPacket);
}

}  // namespace network_statistics
