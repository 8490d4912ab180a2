#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

// Asks the system to back a large block with huge pages where it can: a table of millions of
// words is read at random, and with 4 KB pages nearly every read would miss the address cache.
inline void adviseHugePages(void* block, size_t bytes)
{
#ifdef __linux__
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// A growable array of plain values kept in one block from malloc. It grows by realloc, which
// moves a large block by remapping its pages rather than copying them, and leaves the room
// reserved ahead untouched: the memory a table of millions of words holds is then the part in
// use, not twice it, and never old and new copies at once.
template <typename T> class FlatArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    FlatArray() = default;
    FlatArray(const FlatArray& other) { *this = other; }
    FlatArray(FlatArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    FlatArray& operator=(const FlatArray& other)
    {
        if (this != &other) {
            resizeUninitialized(0);
            reserve(other.m_size);
            if (other.m_size > 0)
                std::memcpy(m_data, other.m_data, other.m_size * sizeof(T));
            m_size = other.m_size;
        }
        return *this;
    }
    FlatArray& operator=(FlatArray&& other) noexcept
    {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~FlatArray() { std::free(m_data); }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }

    void push_back(const T& value)
    {
        if (m_size == m_capacity) [[unlikely]]
            reserve(m_capacity < 16 ? 16 : m_capacity * 2);
        m_data[m_size++] = value;
    }
    // Room for n more values at the end, returned for the caller to fill.
    T* extend(size_t n)
    {
        if (m_size + n > m_capacity) [[unlikely]]
            reserve(std::max(m_size + n, m_capacity * 2));
        T* at = m_data + m_size;
        m_size += n;
        return at;
    }
    // n values, those beyond the old size set to fill.
    void resize(size_t n, const T& fill = T{})
    {
        const size_t old = m_size;
        resizeUninitialized(n);
        for (size_t i = old; i < n; ++i)
            m_data[i] = fill;
    }
    void resizeUninitialized(size_t n)
    {
        if (n > m_capacity)
            reserve(n);
        m_size = n;
    }
    void reserve(size_t n)
    {
        if (n <= m_capacity)
            return;
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* grown = std::realloc(m_data, n * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T*>(grown);
        m_capacity = n;
        adviseHugePages(m_data, n * sizeof(T));
    }
    // n values, all 0. Written rather than taken zeroed from the system: a page of fresh memory
    // that is read before it is written (a lookup in a new index) is the shared zero page, and
    // the write that follows replaces it with a flush of the address cache of every core the
    // process runs on, which stalls the threads counting side by side.
    void assignZeroed(size_t n)
    {
        release();
        if (n == 0)
            return;
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* block = std::malloc(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        adviseHugePages(block, n * sizeof(T));
        std::memset(block, 0, n * sizeof(T));
        m_data = static_cast<T*>(block);
        m_size = m_capacity = n;
    }
    // No values, the memory kept for the next ones.
    void clear() { m_size = 0; }
    // Gives the memory back.
    void release()
    {
        std::free(std::exchange(m_data, nullptr));
        m_size = m_capacity = 0;
    }
    void swap(FlatArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
