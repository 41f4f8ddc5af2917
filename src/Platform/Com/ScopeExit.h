// Runs an action when the scope is left, unless it was dismissed:  ScopeExit undo([&] { ... });
#pragma once

#include <utility>

template <class Action>
class [[nodiscard]] ScopeExit
{
public:
    ScopeExit(Action action) : m_action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit()
    {
        if (m_bArmed)
            m_action();
    }

    void Dismiss() { m_bArmed = false; }

private:
    Action m_action;
    bool m_bArmed = true;
};
