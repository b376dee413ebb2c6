#pragma once

#include "foundation/ConcurrentQueue.h"
#include "foundation/Containers.h"
#include "network/DestroyReadyConnectionSet.h"

class CConnection;

// One stage of the destroy ring: sets queued here are taken by the stage's own thread, which
// drops each connection from its list and hands the sets on.
class DestroyReadyConnectionSetProcessor
{
public:
    DestroyReadyConnectionSetProcessor();
    virtual ~DestroyReadyConnectionSetProcessor() {}

    virtual void ProcessDestroyReadyConnection(CConnection& connection) = 0;
    // Takes over the sets (hands them on or releases them).
    virtual void PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets) = 0;

    // Any thread.
    void PushDestroyReadyConnectionSet(DestroyReadyConnectionSet* set) { sets_.Push(set); }
    void PushDestroyReadyConnectionSetVector(bc::vector<DestroyReadyConnectionSet*>& sets);
    // The stage's thread: every non-null connection of every queued set, then PostProcess.
    void ProcessDestroyReadyConnectionSetVector();

protected:
    // Runs once the batch is taken and before its connections are processed: a stage that takes
    // registrations through a queue of its own moves them into its list here, so that a
    // registration made before a destroy request is never left behind the request's set.
    virtual void BeforeDestroyReadyConnections() {}

private:
    CDualQueue<DestroyReadyConnectionSet*> sets_;
};
