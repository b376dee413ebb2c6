/*
 * Runs a periodic flush: the manager's thread measures elapsed ticks, adds them to each registered
 * item's holder and flushes the items whose term has passed. One manager lock guards the holder
 * list and is held for a whole pass, so registration and removal wait for a running pass to end.
 * Packet timers feed samples to the items without taking that lock.
 */
#include "foundation/Statistics.h"

#include "foundation/Ownership.h"
#include "foundation/TimeManager.h"

const StatisticsTag<PacketProcessCountValue> PACKET_PROCESS_COUNT_PER_SECOND;
const StatisticsTag<TimePerPacketValue> TIME_PER_PACKET;
const StatisticsTag<SlowPacketValue> SLOW_PACKET;

namespace {

typedef CSingleton<CGlobalGeneralPool<StatisticsItemHolder, 64, 32>> HolderPool;

}  // namespace

StatisticsManager::StatisticsManager() : lastTick_(CTimeManager::Get()->GetTick()) {
    HolderPool::Get();
}

StatisticsManager::~StatisticsManager() {
    // Comes before the lock, because a pass still running needs that lock to finish.
    Terminate();
    CScopedLock guard(lock_);
    ClearContainer(holders_);
}

void StatisticsManager::WorkLoop() {
    // Restarts the baseline, so the time between construction and thread start is not charged to
    // the items.
    lastTick_ = CTimeManager::Get()->GetTick();
    while (IsRunning()) {
        ProcessPass();
        Sleep(1);
    }
}

void StatisticsManager::ProcessPass() {
    CTimeManager* clock = CTimeManager::Get();
    ProcessStatisticsItems(clock->GetTick() - lastTick_);
    lastTick_ = clock->GetTick();
}

void StatisticsManager::Register(StatisticsItemInterface& item) {
    StatisticsItemHolder* holder = new StatisticsItemHolder(item);
    CScopedLock guard(lock_);
    holders_.push_back(holder);
}

void StatisticsManager::Unregister(StatisticsItemInterface& item) {
    bc::vector<StatisticsItemHolder*> removed;
    {
        CScopedLock guard(lock_);
        // Keeps the survivors in registration order, which is also the flush order; matching is by
        // address, so an item registered twice loses both holders.
        auto keep = std::stable_partition(holders_.begin(), holders_.end(), [&item](StatisticsItemHolder* h) {
            return h == nullptr || &h->item != &item;
        });
        removed.assign(keep, holders_.end());
        holders_.erase(keep, holders_.end());
    }
    ClearContainer(removed);
}

void StatisticsManager::ProcessStatisticsItems(unsigned elapsedMs) {
    CScopedLock guard(lock_);
    for (StatisticsItemHolder* holder : holders_) {
        if (holder == nullptr) continue;
        holder->accumulated += elapsedMs;
        // The comparison is strict: with a term of 1000, an accumulated 1000 waits and 1001
        // flushes; the reset drops the excess.
        if (holder->item.GetFlushTermTick() < holder->accumulated) {
            ProcessStatisticsOneItem(holder->item);
            holder->accumulated = 0;
        }
    }
}

std::size_t StatisticsManager::GetItemCount() const {
    CScopedLock guard(lock_);
    return holders_.size();
}

TimeStatistics::TimeStatistics(unsigned category, unsigned command)
    : startTick_(CTimeManager::Get()->GetTick()), category_(category), command_(command) {}

TimeStatistics::~TimeStatistics() {
    const unsigned elapsed = CTimeManager::Get()->GetTick() - startTick_;
    Statistics<&TIME_PER_PACKET>::Update(3, elapsed, category_, command_);
    // An elapsed 1 feeds only the first statistic, 2 feeds both.
    if (elapsed > 1) Statistics<&SLOW_PACKET>::Update(3, elapsed, category_, command_);
}

namespace {
// The manager, the tick clock, the holder pool and the three statistics are built while the
// library loads, before any thread starts.
struct StatisticsAtLoad {
    StatisticsAtLoad() {
        StatisticsManager::Get();
        Statistics<&PACKET_PROCESS_COUNT_PER_SECOND>::Get();
        Statistics<&TIME_PER_PACKET>::Get();
        Statistics<&SLOW_PACKET>::Get();
    }
} g_statisticsAtLoad;
}  // namespace
