// SpscQueue.h: a fixed-capacity, lock-free queue for exactly one producer thread and one consumer thread;
// the sound engine's main thread hands its voice commands to the render thread through it.
// Rule: push() only ever from one thread, pop() only ever from one (other or the same) thread.
// The counters run freely and wrap; the index type is a parameter so that a test can wrap a small one.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T, std::size_t Capacity, class Index = std::uint32_t> class SpscQueue
{
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_unsigned_v<Index>, "counters must wrap without overflow");
    static_assert(Capacity <= (std::size_t(std::numeric_limits<Index>::max()) >> 1) + 1,
        "the counters must tell a full queue from an empty one");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied in and out without allocating");

public:
    static constexpr std::size_t kCapacity = Capacity;

    // Adds an item; false (and nothing added) when the queue is full. [producer] wait-free
    bool push(const T &item) noexcept
    {
        const Index write = m_write.load(std::memory_order_relaxed);
        const Index read = m_read.load(std::memory_order_acquire);
        if (Index(write - read) >= Capacity)
            return false;
        m_items[write & kMask] = item;
        m_write.store(Index(write + 1), std::memory_order_release);
        return true;
    }

    // Takes the oldest item; false when the queue is empty. [consumer] wait-free
    bool pop(T &item) noexcept
    {
        const Index read = m_read.load(std::memory_order_relaxed);
        const Index write = m_write.load(std::memory_order_acquire);
        if (read == write)
            return false;
        item = m_items[read & kMask];
        m_read.store(Index(read + 1), std::memory_order_release);
        return true;
    }

    // Items waiting; exact for either end's own thread, a snapshot for others. [any]
    std::size_t size() const noexcept
    {
        return Index(m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
    }

private:
    static constexpr Index kMask = Index(Capacity - 1);

    std::array<T, Capacity> m_items {};
    alignas(64) std::atomic<Index> m_write {0}; // written by the producer only
    alignas(64) std::atomic<Index> m_read {0}; // written by the consumer only
};
