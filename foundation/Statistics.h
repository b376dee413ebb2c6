#pragma once
// Periodic statistics: an item holds a value, an update function that folds each sample into it
// and a flush function that reports and resets it; the manager thread flushes every item whenever
// its flush term has passed. Each statistic is one singleton, named by the address of a tag.

#include <algorithm>
#include <atomic>
#include <tuple>
#include <type_traits>

#include "foundation/Atomic.h"
#include "foundation/Containers.h"
#include "foundation/GeneralPool.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"

// The values handed to one Update call, read in order. Reading past the last gives 0.
class CVariableArg {
public:
    CVariableArg(const unsigned* values, unsigned count) : values_(values), count_(count), next_(0) {}
    CVariableArg(const CVariableArg&) = delete;
    CVariableArg& operator=(const CVariableArg&) = delete;

    template <class T>
    T GetValue() {
        if (next_ >= count_) return T();
        return static_cast<T>(values_[next_++]);
    }
    unsigned GetCount() const { return count_; }

private:
    const unsigned* values_;
    unsigned count_;
    unsigned next_;
};

class StatisticsItemInterface {
public:
    explicit StatisticsItemInterface(unsigned flushTermTick) : flushTermTick_(flushTermTick) {}
    virtual ~StatisticsItemInterface() {}
    StatisticsItemInterface(const StatisticsItemInterface&) = delete;
    StatisticsItemInterface& operator=(const StatisticsItemInterface&) = delete;

    // Reports the value and resets it, under the item's lock.
    virtual void Flush() = 0;
    // Folds one sample into the value, under the item's lock.
    virtual void Update(CVariableArg& args) = 0;
    // The same for callers that already serialise.
    virtual void UpdateWithNoLock(CVariableArg& args) = 0;

    // Milliseconds between two flushes.
    unsigned GetFlushTermTick() const { return flushTermTick_; }

private:
    unsigned flushTermTick_;
};

// An item over the value type V; null functions are not called.
template <class V, class UpdateFunc = void (*)(CVariableArg&, V&), class FlushFunc = void (*)(V&)>
class StatisticsItem : public StatisticsItemInterface {
public:
    StatisticsItem(unsigned flushTermTick, UpdateFunc update, FlushFunc flush)
        : StatisticsItemInterface(flushTermTick), update_(update), flush_(flush), value_() {}

    void Flush() override {
        CScopedLock guard(lock_);
        if (flush_ != nullptr) flush_(value_);
    }
    void Update(CVariableArg& args) override {
        CScopedLock guard(lock_);
        if (update_ != nullptr) update_(args, value_);
    }
    void UpdateWithNoLock(CVariableArg& args) override {
        if (update_ != nullptr) update_(args, value_);
    }

private:
    UpdateFunc update_;
    FlushFunc flush_;
    V value_;
    CLock lock_;
};

// One registered item and the milliseconds accumulated since its last flush.
struct StatisticsItemHolder {
    DECLARE_POOLED_NEW_DELETE(StatisticsItemHolder)

    explicit StatisticsItemHolder(StatisticsItemInterface& i) : item(i), accumulated(0) {}
    StatisticsItemInterface& item;
    unsigned accumulated;
};

// The thread that flushes the registered items. Lock order: the manager's lock, then an item's.
class StatisticsManager : public CSingleton<StatisticsManager>, public CThread {
public:
    // Builds the tick clock and the holder pool first, so that both outlive the manager. No
    // thread is started.
    StatisticsManager();
    // Stops the thread when it runs and deletes the holders (not the items).
    ~StatisticsManager() override;

    // While running: ProcessPass, then a 1 ms sleep; the previous pass's tick is taken first.
    void WorkLoop() override;
    // One pass of the loop without its sleep: the items are given the ticks elapsed since the
    // previous pass, then the tick is read again, so that time spent flushing is not counted.
    void ProcessPass();

    // Appends a holder for the item.
    void Register(StatisticsItemInterface& item);
    // Removes the item's holder; once it returns no pass touches the item.
    void Unregister(StatisticsItemInterface& item);

    // Adds elapsedMs to every item's accumulated time and flushes, in registration order, each
    // item whose accumulated time exceeds its term; a flushed item restarts from 0.
    void ProcessStatisticsItems(unsigned elapsedMs);
    void ProcessStatisticsOneItem(StatisticsItemInterface& item) { item.Flush(); }

    std::size_t GetItemCount() const;

private:
    bc::vector<StatisticsItemHolder*> holders_;
    CLock lock_;
    unsigned lastTick_;
};

// A tag object names a statistic and carries its value type.
template <class V>
struct StatisticsTag {
    typedef V ValueType;
};

// The network library's packet statistics.
typedef MtValue<unsigned int> PacketProcessCountValue;
// Count, total ms, maximum ms, and the category and command of the slowest packet.
typedef std::tuple<MtValue<unsigned int>, MtValue<unsigned int>, MtValue<unsigned int>, unsigned int,
                   unsigned int>
    TimePerPacketValue;
// (elapsed ms, category, command) of each slow packet.
typedef bc::vector<std::tuple<unsigned int, unsigned int, unsigned int>> SlowPacketValue;

extern const StatisticsTag<PacketProcessCountValue> PACKET_PROCESS_COUNT_PER_SECOND;
extern const StatisticsTag<TimePerPacketValue> TIME_PER_PACKET;
extern const StatisticsTag<SlowPacketValue> SLOW_PACKET;

// The singleton of one statistic, TAG being the address of its tag object.
template <auto TAG>
class Statistics : public CSingleton<Statistics<TAG>> {
public:
    typedef typename std::remove_cv<typename std::remove_pointer<decltype(TAG)>::type>::type TagType;
    typedef typename TagType::ValueType ValueType;
    typedef void (*UpdateFunction)(CVariableArg&, ValueType&);
    typedef void (*FlushFunction)(ValueType&);
    typedef StatisticsItem<ValueType, UpdateFunction, FlushFunction> ItemType;

    // No item until Create.
    Statistics() : item_(nullptr) { StatisticsManager::Get(); }
    // Takes the item out of the manager, then deletes it.
    ~Statistics() {
        StatisticsItemInterface* item = item_.exchange(nullptr);
        if (item == nullptr) return;
        StatisticsManager::Get()->Unregister(*item);
        delete item;
    }
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;

    // Builds the item and registers it with the manager. False, with nothing changed, when the
    // statistic already has its item.
    static bool Create(unsigned flushTermMs, UpdateFunction update, FlushFunction flush) {
        Statistics* self = Statistics::Get();
        if (self->item_.load(std::memory_order_acquire) != nullptr) return false;
        StatisticsItemInterface* item = new ItemType(flushTermMs, update, flush);
        StatisticsItemInterface* expected = nullptr;
        if (!self->item_.compare_exchange_strong(expected, item, std::memory_order_acq_rel)) {
            delete item;
            return false;
        }
        StatisticsManager::Get()->Register(*item);
        return true;
    }

    // Hands the first `count` of the values to the item's update function; before Create it
    // does nothing.
    template <class... Values>
    static void Update(unsigned count, Values... values) {
        static_assert(
            std::conjunction<std::disjunction<std::is_integral<Values>, std::is_enum<Values>>...>::value,
            "samples are integers");
        StatisticsItemInterface* item = Statistics::Get()->item_.load(std::memory_order_acquire);
        if (item == nullptr) return;
        const unsigned samples[sizeof...(Values) + 1] = {static_cast<unsigned>(values)..., 0u};
        CVariableArg args(samples, std::min<unsigned>(count, sizeof...(Values)));
        item->Update(args);
    }

    // The item, or null before Create.
    StatisticsItemInterface* GetItem() const { return item_.load(std::memory_order_acquire); }

private:
    std::atomic<StatisticsItemInterface*> item_;
};

// Measures one packet's handling from construction to destruction on the tick clock and feeds
// TIME_PER_PACKET with (elapsed, category, command), and SLOW_PACKET too when more than 1 ms
// passed.
class TimeStatistics {
public:
    TimeStatistics(unsigned category, unsigned command);
    ~TimeStatistics();
    TimeStatistics(const TimeStatistics&) = delete;
    TimeStatistics& operator=(const TimeStatistics&) = delete;

private:
    unsigned startTick_;
    unsigned category_;
    unsigned command_;
};
