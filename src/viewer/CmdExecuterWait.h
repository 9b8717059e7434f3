#pragma once
// Sets the executor's Wait flag for the time a modal window runs, also when it throws.

namespace planora {

class TWaitGuard {
public:
    explicit TWaitGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TWaitGuard() { m_flag = false; }
    TWaitGuard(const TWaitGuard&) = delete;
    TWaitGuard& operator=(const TWaitGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace planora
