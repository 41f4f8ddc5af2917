// The way back into a content handler for objects that the host may keep longer than the handler: subscriptions and
// element selections. They hold no reference on the handler, only calls bound through its link.
#pragma once

#include "Platform/Com/Com.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

class CHandlerLink
{
public:
    CHandlerLink() = default;
    CHandlerLink(const CHandlerLink&) = delete;
    CHandlerLink& operator=(const CHandlerLink&) = delete;
    ~CHandlerLink() { Detach(); }

    // A function that runs `call` while the link stands, and answers `hrDetached` afterwards.
    template <class Call>
    auto Bind(Call call, HRESULT hrDetached = E_FAIL) const
    {
        return [pGate = m_pGate, call = std::move(call), hrDetached](auto&&... args) -> HRESULT {
            if (!pGate->Enter())
                return hrDetached;
            const ScopeExit leave([&] { pGate->Leave(); });
            return call(std::forward<decltype(args)>(args)...);
        };
    }

    // Waits for the calls under way, so the caller must hold no lock that one of them takes.
    void Detach() { m_pGate->Close(); }

private:
    class CGate
    {
    public:
        bool Enter();
        void Leave();
        void Close();

    private:
        std::mutex m_lock;
        std::condition_variable m_idle;
        int m_nCalls = 0;
        bool m_bClosed = false;
    };

    const std::shared_ptr<CGate> m_pGate = std::make_shared<CGate>();
};
