// Fixed tables with the index ranges the procedures use as written: stage
// 1..4, slot 1..10, band 0..19, curve point 0..512. Every access checks its
// index and throws core::SubscriptError outside the bounds, so a bad index
// becomes an error for the procedure's trap instead of a read or write outside
// the table. Elements start as zero (or empty).
//
//   core::Table<int16_t, 1, 4> StageFilterType;        StageFilterType(stage)
//   core::Table2<float, 1, 4, 0, 512> HiResCurve;       HiResCurve(stage, point)
#ifndef PANEL_CORE_TABLES_H
#define PANEL_CORE_TABLES_H

#include "core/errors.h"

#include <array>
#include <cstddef>
#include <string>

namespace core {

namespace detail {
[[noreturn]] inline void throwSubscript(long index, long low, long high)
{
    throw SubscriptError("index " + std::to_string(index) + " outside " + std::to_string(low) + ".." +
                         std::to_string(high));
}
} // namespace detail

template <class T, int Low, int High>
class Table {
    static_assert(Low <= High);

public:
    static constexpr int low = Low;
    static constexpr int high = High;
    static constexpr std::size_t size = static_cast<std::size_t>(High - Low + 1);

    T& operator()(long i) { return data_[offset(i)]; }
    const T& operator()(long i) const { return data_[offset(i)]; }
    T& operator[](long i) { return data_[offset(i)]; }
    const T& operator[](long i) const { return data_[offset(i)]; }

    void fill(const T& value) { data_.fill(value); }
    // Every element in index order.
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    bool operator==(const Table&) const = default;

private:
    static std::size_t offset(long i)
    {
        if (i < Low || i > High)
            detail::throwSubscript(i, Low, High);
        return static_cast<std::size_t>(i - Low);
    }

    std::array<T, size> data_{};
};

template <class T, int Low1, int High1, int Low2, int High2>
class Table2 {
    static_assert(Low1 <= High1 && Low2 <= High2);

public:
    static constexpr int low1 = Low1;
    static constexpr int high1 = High1;
    static constexpr int low2 = Low2;
    static constexpr int high2 = High2;
    static constexpr std::size_t rows = static_cast<std::size_t>(High1 - Low1 + 1);
    static constexpr std::size_t columns = static_cast<std::size_t>(High2 - Low2 + 1);

    T& operator()(long i, long j) { return data_[offset(i, j)]; }
    const T& operator()(long i, long j) const { return data_[offset(i, j)]; }

    void fill(const T& value) { data_.fill(value); }
    // Every element, the second index running fastest.
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    bool operator==(const Table2&) const = default;

private:
    static std::size_t offset(long i, long j)
    {
        if (i < Low1 || i > High1)
            detail::throwSubscript(i, Low1, High1);
        if (j < Low2 || j > High2)
            detail::throwSubscript(j, Low2, High2);
        return static_cast<std::size_t>(i - Low1) * columns + static_cast<std::size_t>(j - Low2);
    }

    std::array<T, rows * columns> data_{};
};

} // namespace core

#endif
