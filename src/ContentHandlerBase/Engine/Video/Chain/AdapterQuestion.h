// Whether the primary display adapter is one of those that want the picture in YUY2. The answer comes from a Direct3D 9
// object made for the question, and making one can take a good part of a second, so the builder of a graph may have
// the question asked on a thread of its own while it opens the source.
#pragma once

#include "Platform/Com/Win32.h"

#include <functional>
#include <future>
#include <mutex>

class CAdapterQuestion
{
public:
    // Fills in the answer; a failure is that of the adapter query. The default asks Direct3D 9.
    using Asker = std::function<HRESULT(bool& bNeeded)>;

    CAdapterQuestion();
    explicit CAdapterQuestion(Asker ask) : m_ask(std::move(ask)) {}

    // Starts asking on another thread, in the multithreaded apartment. An answer that nobody took is dropped. The
    // question's destruction waits for an answer that is under way.
    void AskAhead();

    // The answer asked ahead, which serves once; without one the question is asked now, on the calling thread.
    HRESULT Answer(bool& bNeeded);

private:
    struct Outcome
    {
        HRESULT hr;
        bool bNeeded;
    };

    Outcome Ask() const;

    const Asker m_ask;
    std::mutex m_lock; // Guards m_ahead.
    std::future<Outcome> m_ahead;
};
