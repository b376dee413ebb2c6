#pragma once

#include "foundation/Containers.h"
#include "foundation/GeneralPool.h"

class CConnection;

// A copy of one batch of destroy requests, travelling the destroy ring as one unit.
class DestroyReadyConnectionSet
{
public:
    DECLARE_POOLED_NEW_DELETE(DestroyReadyConnectionSet)

    explicit DestroyReadyConnectionSet(const bc::vector<CConnection*>& batch) : connections_(batch) {}

    unsigned Size() const { return static_cast<unsigned>(connections_.size()); }
    CConnection* operator[](unsigned i) const { return connections_[i]; }

private:
    bc::vector<CConnection*> connections_;
};
