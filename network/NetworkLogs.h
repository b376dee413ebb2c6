#pragma once

// Trace logs of the connection framework.
enum
{
    kNetworkStatisticsLog = 104,
    kNetworkDebugLog = 105,
};
