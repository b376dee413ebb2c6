/*
 * Moves queued batches of connections through one stage of their destruction: each non-null
 * connection goes to the derived class's handler, and PostProcess then gets the whole batch.
 */
#include "network/DestroyReadyConnectionSetProcessor.h"

DestroyReadyConnectionSetProcessor::DestroyReadyConnectionSetProcessor()
{
    CSingleton<CGlobalGeneralPool<DestroyReadyConnectionSet, 64, 32>>::Get();
}

void DestroyReadyConnectionSetProcessor::PushDestroyReadyConnectionSetVector(
    bc::vector<DestroyReadyConnectionSet*>& sets)
{
    sets_.Push(sets);
}

void DestroyReadyConnectionSetProcessor::ProcessDestroyReadyConnectionSetVector()
{
    bc::vector<DestroyReadyConnectionSet*>* batch = sets_.GetCurrentQueueLine();
    if (batch->empty())
        return;
    BeforeDestroyReadyConnections();
    for (DestroyReadyConnectionSet* set : *batch)
    {
        for (unsigned i = 0; i < set->Size(); ++i)
        {
            CConnection* connection = (*set)[i];
            if (connection != nullptr)
                ProcessDestroyReadyConnection(*connection);
        }
    }
    PostProcess(*batch);
    // Only the pointers are dropped here, since PostProcess has already taken over the sets.
    batch->clear();
}
