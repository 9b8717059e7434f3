#pragma once
// A change to a variable that lasts as long as a scope: made on entry, undone on exit, also when
// an exception leaves the scope. TScopedSet sets a value and restores the one before; TScopedAdd
// adds an amount and takes the same amount off again (so counts held up by several scopes may end
// in any order), then hands the variable to an optional step (a last one out that lets something go).
#include <utility>

namespace planora {

template <class T>
class TScopedSet {
public:
    TScopedSet(T& var, T value) : m_var(var), m_old(std::exchange(var, std::move(value))) {}
    ~TScopedSet() { m_var = std::move(m_old); }
    TScopedSet(const TScopedSet&) = delete;
    TScopedSet& operator=(const TScopedSet&) = delete;

private:
    T& m_var;
    T m_old;
};

struct TNoStepAfter {
    template <class T>
    void operator()(const T&) const noexcept {}
};

template <class T, class After = TNoStepAfter>
class TScopedAdd {
public:
    TScopedAdd(T& var, T amount, After after = {}) noexcept : m_var(var), m_amount(amount), m_after(std::move(after))
    {
        m_var += m_amount;
    }
    ~TScopedAdd()
    {
        m_var -= m_amount;
        m_after(m_var);
    }
    TScopedAdd(const TScopedAdd&) = delete;
    TScopedAdd& operator=(const TScopedAdd&) = delete;

private:
    T& m_var;
    const T m_amount;
    After m_after;
};

} // namespace planora
