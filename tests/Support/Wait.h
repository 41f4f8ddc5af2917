// Waiting and apartments.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace testing
{
class AssertionResult;
} // namespace testing

namespace Support
{
// Long enough for a machine under full load.
inline constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(30);

// False on time-out. Dispatches the thread's messages meanwhile, as a host does.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kTimeout);

// Runs the body on a new thread in a single-threaded apartment, and waits for it.
void RunInSta(const std::function<void()>& body);

// A call on a thread of its own, in the multithreaded apartment, which may never end. Left behind unended, it fails the
// test and ends the process, since its thread may hold what the rest of the program waits for. Its thread is made with
// the system's own call, and its handle kept, so that a report can tell a thread that never ran from one that is gone.
class CallOnThread
{
public:
    explicit CallOnThread(std::function<long()> call);
    // Also fails the test when the thread has not ended within the time-out after its call.
    ~CallOnThread();
    CallOnThread(const CallOnThread&) = delete;
    CallOnThread& operator=(const CallOnThread&) = delete;

    bool Ended() const { return m_pState->bEnded; }
    // After Ended: the call's result.
    long Result() const { return m_pState->result; }
    // Where the call stands, for the report of a call that does not end: whether its thread could not be made, has not
    // started yet, is in the call, or has gone without ending it, and with what exit code.
    std::string Standing() const;

private:
    struct State
    {
        std::atomic<bool> bStarted = false; // Set by the thread before it calls.
        std::atomic<bool> bEnded = false;
        std::atomic<long> result = 0;
    };
    struct Start;
    static unsigned long __stdcall Run(void* pStart);

    const std::shared_ptr<State> m_pState = std::make_shared<State>();
    void* m_hThread = nullptr; // Null when the thread could not be made.
    unsigned long m_threadId = 0;
    unsigned long m_createError = 0;
};

// Fails, after a generous time-out, unless every call has ended, saying where each unended one stands; it then also
// prints the stacks of every other thread to the standard error.
[[nodiscard]] testing::AssertionResult WaitUntilEnded(std::initializer_list<const CallOnThread*> calls);
} // namespace Support
