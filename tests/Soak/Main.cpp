// Soak component|bare CYCLES SEED [FIRST]: opens one medium after another, and closes each while four threads call it
// at random. Prints by how many threads, handles, registry keys and kilobytes the process has grown, with Wine's clock
// threads taken out, and how many of those there were; scripts/soak judges all five. The seed fixes the media and each
// thread's calls, but not how the threads interleave. The cycles are numbered from FIRST (1 by default), so that a long
// soak can run as a row of processes, each with cycles of its own.
// Soak crash: crashes in a thread of its own, to show the report of a crash.
// Soak thread-handles: holds handles of threads that still run, to show how their growth is judged.

#include "Soak/Process.h"
#include "Soak/Subject.h"
#include "Platform/Com/DirectShow.h"
#include "Support/Expect.h"
#include "Support/Player.h"
#include "Support/ScopedRegistryRoot.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <random>

using namespace Soak;

namespace
{
constexpr int kCallers = 4;
constexpr double kLongestLifeMs = 300;
constexpr double kLongestRestMs = 40; // Between two calls of one thread.
constexpr DWORD kAfterlifeMs = 10;    // For calls on what has been closed.

constexpr std::pair<Medium, const wchar_t*> kMedia[] = {
    {Medium::Audio, L"tone.wav"},      {Medium::Audio, L"tone.mp3"},     {Medium::Audio, L"tone.m4a"},
    {Medium::Video, L"clip.mp4"},      {Medium::Video, L"clip.avi"},     {Medium::Video, L"clip.wmv"},
    {Medium::Tv, L"channel-mpeg2.ts"}, {Medium::Tv, L"channel-h264.ts"},
};

constexpr void (Subject::*kCalls[])(double) = {
    &Subject::Play,  &Subject::Play,     &Subject::Pause,  &Subject::Stop,          &Subject::Seek,
    &Subject::Query, &Subject::SetSpeed, &Subject::Resize, &Subject::ChangeSetting,
};

using Opener = decltype(&OpenInComponent);

// For the report of a failure.
std::atomic<int> g_cycle;
std::atomic<const wchar_t*> g_pszFile = L"";

void Report(const char* pszFailure)
{
    std::fprintf(stderr, "Cycle %d, %ls: %s\n", g_cycle.load(), g_pszFile.load(), pszFailure);
}

// An orderly exit would wait for what hangs, and runs the clean-up of the system's libraries, which Wine cuts short
// with a kill where it is slow, as on a busy machine: the process would then fail after its figures.
void End(UINT exitCode)
{
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), exitCode);
}

void EndInFailure()
{
    End(EXIT_FAILURE);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* pException)
{
    Report("crash");
    std::fprintf(stderr, "Exception 0x%08lX\n", pException->ExceptionRecord->ExceptionCode);
    PrintStack(*pException->ContextRecord);
    PrintStacksOfOtherThreads();
    EndInFailure();
    return EXCEPTION_EXECUTE_HANDLER;
}

void Crash(volatile int* pTarget)
{
    *pTarget = 0;
}

void RunUnderWatchdog(const std::function<void()>& body)
{
    std::promise<void> done;
    const std::jthread watchdog([&, finished = done.get_future()] {
        if (finished.wait_for(Support::kTimeout) == std::future_status::ready)
            return;
        Report("hang");
        PrintStacksOfOtherThreads();
        EndInFailure();
    });
    const ScopeExit finish([&] { done.set_value(); });
    body();
}

double Draw(std::mt19937& random)
{
    return random() / (std::mt19937::max() + 1.0);
}

void CallAtRandom(std::stop_token stop, Subject& subject, unsigned seed)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (std::mt19937 random(seed); !stop.stop_requested();)
    {
        const auto call = Pick(kCalls, Draw(random));
        (subject.*call)(Draw(random));
        // Most rests are short, so that calls meet; some are long, so that samples flow.
        Sleep(static_cast<DWORD>(std::pow(Draw(random), 2) * kLongestRestMs));
    }
    CoUninitialize();
}

void RunCycle(Opener open, std::pair<Medium, const wchar_t*> medium, HWND hWnd, std::mt19937& random)
{
    g_pszFile = medium.second;
    const auto pSubject = open({medium.first, medium.second, Draw(random) < 0.5, Draw(random) < 0.5}, hWnd);

    std::vector<std::jthread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back(CallAtRandom, std::ref(*pSubject), random());
    Sleep(static_cast<DWORD>(Draw(random) * kLongestLifeMs));
    pSubject->Close();
    Sleep(kAfterlifeMs);
    for (std::jthread& caller : callers)
        caller.request_stop();
}

// The first process of a row draws from the seed alone, as a soak in one process always has.
std::mt19937 RandomFor(unsigned seed, int first)
{
    if (first == 1)
        return std::mt19937(seed);
    std::seed_seq sequence{seed, static_cast<unsigned>(first)};
    return std::mt19937(sequence);
}

// One line: by how many threads, handles, registry keys and kilobytes the process has grown with Wine's clock threads
// taken out, and how many of those there were.
void PrintGrowth(const Usage& before, const Usage& after, long threadKilobytes)
{
    PrintGrowthByKind(before, after);
    const Growth growth = GrowthWithoutClockThreads(before, after, threadKilobytes);
    std::printf("%ld %ld %ld %ld %ld\n", growth.threads, growth.handles, growth.registryKeys, growth.kilobytes,
                growth.clockThreads);
}

void Run(Opener open, int first, int cycles, unsigned seed)
{
    const long poolThreads = PoolThreads();
    const Support::TestWindow window;
    std::mt19937 random = RandomFor(seed, first);

    // What the first use of each medium loads and caches is no growth.
    for (const auto& medium : kMedia)
        RunUnderWatchdog([&] { RunCycle(open, medium, window.Handle(), random); });

    const long threadKilobytes = KilobytesOfAThread();
    std::fprintf(stderr, "Kilobytes of a thread that waits: %ld\n", threadKilobytes);
    WaitForIdleThreadPool(poolThreads);
    const Usage before = MeasureUsage();
    for (g_cycle = first; g_cycle < first + cycles; ++g_cycle)
        RunUnderWatchdog([&] { RunCycle(open, Pick(kMedia, Draw(random)), window.Handle(), random); });

    if (!Support::WaitUntil([] { return Support::CanComponentUnload() == S_OK; }))
        throw std::runtime_error("DllCanUnloadNow says no");
    WaitForIdleThreadPool(poolThreads);
    PrintGrowth(before, MeasureUsage(), threadKilobytes);
}

DWORD WINAPI WaitForEvent(void* pEvent)
{
    return WaitForSingleObject(pEvent, INFINITE);
}

HANDLE DuplicateOfThisThread()
{
    HANDLE hThread = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return hThread;
}

// Holds a handle of a new thread that waits, more handles of this thread, which already had one, as a leak of handles
// to a thread that runs on would, and a clock of the system's graph with its thread, as the clocks that Wine's graph
// leaves, and one more handle to that thread, as code of ours that kept it would; prints the growth as a soak does.
void HoldThreadHandles()
{
    constexpr int kLeaked = 8;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const UniqueHandle timeCame(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // A clock starts its thread for its first advice, and keeps it until its release.
    const auto startThread = [&](IReferenceClock& clock) {
        REFERENCE_TIME llNow = 0;
        DWORD_PTR dwCookie = 0;
        Require(clock.GetTime(&llNow), "Asking the clock's time");
        Require(clock.AdviseTime(llNow, 0, reinterpret_cast<HEVENT>(timeCame.get()), &dwCookie), "Asking for a time");
        if (WaitForSingleObject(timeCame.get(), static_cast<DWORD>(Support::kTimeout.count())) != WAIT_OBJECT_0)
            throw std::runtime_error("The clock told no time");
    };
    const UniqueHandle held(DuplicateOfThisThread());
    const long threadKilobytes = KilobytesOfAThread();
    {
        // What the first clock and the first measure load is no growth.
        CComPtr<IReferenceClock> pFirstClock;
        Require(pFirstClock.CoCreateInstance(CLSID_SystemClock), "Creating a clock");
        startThread(*pFirstClock);
    }
    MeasureUsage();
    const Usage before = MeasureUsage();

    const UniqueHandle waiting(CreateThread(nullptr, 0, WaitForEvent, stop.get(), 0, nullptr));
    std::vector<UniqueHandle> leaked;
    for (int i = 0; i < kLeaked; ++i)
        leaked.emplace_back(DuplicateOfThisThread());
    const std::vector<DWORD> earlierClockThreads = ClockThreads();
    CComPtr<IReferenceClock> pClock;
    Require(pClock.CoCreateInstance(CLSID_SystemClock), "Creating a clock");
    startThread(*pClock);
    std::vector<DWORD> newClockThreads = ClockThreads();
    std::erase_if(newClockThreads, [&](DWORD dwThread) {
        return std::ranges::find(earlierClockThreads, dwThread) != earlierClockThreads.end();
    });
    if (newClockThreads.size() != 1)
        throw std::runtime_error("The clock started not one thread of its own");
    const UniqueHandle clockThread(OpenThread(SYNCHRONIZE, FALSE, newClockThreads.front()));
    PrintGrowth(before, MeasureUsage(), threadKilobytes);

    SetEvent(stop.get());
    WaitForSingleObject(waiting.get(), INFINITE);
}
} // namespace

void Soak::Require(HRESULT hr, const char* pszWhat)
{
    if (FAILED(hr))
        throw std::runtime_error(Support::Succeeds(pszWhat, hr).message());
}

int main(int argc, char** argv)
try
{
    SetUnhandledExceptionFilter(OnCrash);
    if (argc == 2 && argv[1] == std::string_view("crash"))
        std::thread(Crash, nullptr).join();
    if (argc == 2 && argv[1] == std::string_view("thread-handles"))
    {
        HoldThreadHandles();
        End(EXIT_SUCCESS);
    }
    if (argc != 4 && argc != 5)
        throw std::invalid_argument(
            "usage: Soak component|bare CYCLES SEED [FIRST], or Soak crash, or Soak thread-handles");

    {
        const Support::ScopedRegistryRoot ownUserKeys(HKEY_CURRENT_USER);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        Run(argv[1] == std::string_view("bare") ? OpenInBareGraph : OpenInComponent, argc == 5 ? std::stoi(argv[4]) : 1,
            std::stoi(argv[2]), std::stoul(argv[3]));
    }
    End(EXIT_SUCCESS);
}
catch (const std::exception& failure)
{
    Report(failure.what());
    EndInFailure();
}
