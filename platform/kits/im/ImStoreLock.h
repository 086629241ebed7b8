#pragma once
// The message store's lock, handed over between its queue and its callers: the queue takes it for
// a step only while no caller is waiting for it, so a caller (the main thread above all) waits
// behind at most the one step that holds it. std::mutex alone is not fair: the queue, letting go
// and taking it again at once, would win it step after step.
//
// Callers take it as any lock (recursively); the queue through QueueTurn.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kits {

class ImStoreLock {
public:
    void lock();
    void unlock() { mutex_.unlock(); }

    // The queue's hold on the lock for one step: taken once no caller waits.
    class QueueTurn {
    public:
        explicit QueueTurn(ImStoreLock& lock) : lock_(lock) { lock_.lockForQueue(); }
        ~QueueTurn() { lock_.unlock(); }
        QueueTurn(const QueueTurn&) = delete;
        QueueTurn& operator=(const QueueTurn&) = delete;

    private:
        ImStoreLock& lock_;
    };

    // Tests and benchmarks: the most queue turns a caller has waited behind.
    std::uint64_t mostQueueTurnsWaitedBehind() const { return mostWaitedBehind_.load(); }

private:
    void lockForQueue();

    std::recursive_mutex mutex_;
    std::mutex waitingMutex_;
    std::condition_variable noneWaiting_;
    int waiting_ = 0;
    std::atomic<std::uint64_t> queueTurns_{0};
    std::atomic<std::uint64_t> mostWaitedBehind_{0};
};

}  // namespace kits
