// StoreResult.h: what a store query gives back: a value, or why there is none.
#pragma once

#include <cassert>
#include <optional>
#include <utility>

namespace bt::registry {

enum class StoreError {
    NotFound, // the key, value or index does not exist
    Busy,     // another process held the database's write lock for too long
    Fault,    // the database failed (I/O, corruption)
    Foreign,  // the database is not a registry store
};

template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(StoreError error) : m_error(error) {}

    explicit operator bool() const { return m_value.has_value(); }
    const T& operator*() const { assert(m_value); return *m_value; }
    T& operator*() { assert(m_value); return *m_value; }
    const T* operator->() const { assert(m_value); return &*m_value; }
    StoreError error() const { assert(!m_value); return m_error; }

private:
    std::optional<T> m_value;
    StoreError m_error = StoreError::Fault;
};

// For operations that give nothing back but can fail.
struct Done {};

} // namespace bt::registry
