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

// A call on a thread of its own, which may never end. Left behind unended, it fails the test and ends the process,
// since its thread may hold what the rest of the program waits for.
class CallOnThread
{
public:
    explicit CallOnThread(std::function<long()> call);
    ~CallOnThread();
    CallOnThread(const CallOnThread&) = delete;
    CallOnThread& operator=(const CallOnThread&) = delete;

    bool Ended() const { return m_pState->bEnded; }
    // After Ended: the call's result.
    long Result() const { return m_pState->result; }
    // Where the call stands, for the report of a call that does not end: whether its thread has not started yet, is in
    // the call, or has gone without ending it, and with what exit code.
    std::string Standing() const;

private:
    struct State
    {
        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State();

        std::atomic<bool> bStarted = false; // Set by the thread before it calls.
        std::atomic<bool> bEnded = false;
        std::atomic<long> result = 0;
        std::atomic<unsigned long> threadId = 0;
        std::atomic<void*> thread = nullptr; // A handle of the thread's own, which the thread makes before bStarted.
    };
    const std::shared_ptr<State> m_pState = std::make_shared<State>();
};

// Fails, after a generous time-out, unless every call has ended, saying where each unended one stands; it then also
// prints the stacks of every other thread to the standard error.
[[nodiscard]] testing::AssertionResult WaitUntilEnded(std::initializer_list<const CallOnThread*> calls);
} // namespace Support
