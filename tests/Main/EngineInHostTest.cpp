// The engine as a host meets it: through the registered DLL, from either kind of apartment.

#include "Public/TimeEvents.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

#include <thread>
#include <tlhelp32.h>

using namespace Support;
using namespace QVPC::Signal;
using testing::ElementsAre;

namespace
{
constexpr LONGLONG kSecond = 10'000'000;

// The component's threads all have names that end in "Thread".
std::vector<std::wstring> ComponentThreads()
{
    const CDynamicLibrary kernel(L"kernel32.dll");
    const auto getDescription = kernel.Find<HRESULT WINAPI(HANDLE, PWSTR*)>("GetThreadDescription");
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    std::vector<std::wstring> names;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Thread32First(snapshot.get(), &entry); bMore; bMore = Thread32Next(snapshot.get(), &entry))
    {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        const UniqueHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
        CComHeapPtr<wchar_t> name;
        if (thread && SUCCEEDED(getDescription(thread.get(), &name)) && std::wstring_view(name).ends_with(L" Thread"))
            names.emplace_back(name);
    }
    return names;
}

enum Apartment
{
    Multithreaded,
    SingleThreaded
};

class EngineInHost : public testing::TestWithParam<Apartment>
{
protected:
    // Runs the host, and then expects that nothing of the component is left. The host's thread serves calls until the
    // component's threads have ended, before it leaves its apartment: one of them may still release a proxy to the
    // host's event queue, which calls into that apartment, and Wine's CoUninitialize, unlike Windows', drops a call that
    // reaches the apartment as it ends, so that the caller would wait for ever.
    void RunHost(const std::function<void(Player&)>& host)
    {
        const auto run = [&] {
            {
                Player player;
                host(player);
            }
            EXPECT_TRUE(WaitUntil([] { return ComponentThreads().empty(); }))
                << testing::PrintToString(ComponentThreads());
        };
        GetParam() == SingleThreaded ? RunInSta(run) : run();
        EXPECT_TRUE(WaitUntil([] { return ComponentThreads().empty() && CanComponentUnload() == S_OK; }))
            << testing::PrintToString(ComponentThreads());
    }
};
} // namespace

TEST_P(EngineInHost, ControlsPlaybackAndSignalsInOrder)
{
    RunHost([](Player& player) {
        ASSERT_OK(player.Open(MediaFile(L"tone.wav")));
        EXPECT_THAT(ComponentThreads(), testing::Contains(L"Graph Creation Thread"));
        CComPtr<IQVPCSubscription> pSubscription;
        ASSERT_OK(player.Control<IQVPCRTTimeEventNotify>()->SubscribeForTimeEventNotification(
            kSecond / 2, CComBSTR(L"Passed"), 0, nullptr, &pSubscription));

        ASSERT_OK(player.Control<IQVPCRTPlayback>()->Pause());
        ASSERT_OK(player.Control<IQVPCRTSeeking>()->Seek(kSecond, nullptr));
        ASSERT_OK(player.Control<IQVPCRTPlaybackSpeed>()->SetPlaybackSpeed(1.0));
        ASSERT_OK(player.Control<IQVPCRTVolumeRamping>()->SetCurrentRampVolume(0.5));
        ASSERT_TRUE(player.PlayToEnd());

        EXPECT_THAT(player.Events().Names(), ElementsAre(Pause, L"Passed", SpeedChanged, Play, Stop, Complete));
        // Ten decibels below the file's 0.5 is 0.16; dropouts on a busy machine make it measure less.
        EXPECT_THAT(ToneLevel(RecordedSound(), 440), testing::AllOf(testing::Gt(0.03), testing::Lt(0.2)));
    });
}

TEST_P(EngineInHost, ShutsDownInEveryState)
{
    const TestWindow window;
    for (const wchar_t* pszFile : {L"tone.wav", L"clip.avi"})
    {
        RunHost([&](Player& player) {
            ASSERT_OK(player.Load(FileSource(MediaFile(pszFile)), WindowTarget(window.Handle())));
            EXPECT_OK(player.Close());
            for (const auto enterState : {&IQVPCRTPlayback::Stop, &IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
            {
                ASSERT_OK(player.Open(MediaFile(pszFile), window.Handle()));
                ASSERT_OK((player.Control<IQVPCRTPlayback>().Get()->*enterState)());
                EXPECT_OK(player.Close());
            }
        });
    }
}

// A replaced handler gets no Shutdown, so nothing that it has started may keep it alive.
TEST_P(EngineInHost, AHandlerReplacedWhilePlayingLeavesNothingBehind)
{
    const TestWindow window;
    RunHost([&](Player& player) {
        for (const wchar_t* pszFile : {L"tone.wav", L"clip.avi", L"tone.wav"})
        {
            ASSERT_OK(player.Open(MediaFile(pszFile), window.Handle()));
            ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
        }
    });
}

TEST_P(EngineInHost, ShutsDownWhileTheHostCallsBackFromASignal)
{
    RunHost([](Player& player) {
        ASSERT_OK(player.Open(MediaFile(L"tone.wav")));
        const auto pPlayback = player.Control<IQVPCRTPlayback>();
        ASSERT_OK(pPlayback->Pause());
        ASSERT_TRUE(player.Events().WaitFor(Pause));

        // The shutdown fires the stop signal and then waits for its delivery.
        bool bSawStopped = false;
        player.Events().OnPush([&](const RecordedSignal&) {
            bSawStopped = ValueOf(pPlayback, &IQVPCRTPlayback::IsStopped);
            player.Supports(IID_IQVPCRTSeeking);
        });
        EXPECT_OK(player.Close());
        EXPECT_TRUE(bSawStopped);
    });
}

TEST_P(EngineInHost, ShutsDownFromInsideASignal)
{
    RunHost([](Player& player) {
        ASSERT_OK(player.Open(MediaFile(L"tone.wav")));
        std::atomic<bool> bClosed = false;
        player.Events().OnPush([&](const RecordedSignal& signal) {
            if (signal.name == Complete)
                bClosed = SUCCEEDED(player.Close());
        });
        ASSERT_OK(player.Control<IQVPCRTSeeking>()->Seek(kSecond * 3 / 2, nullptr));
        ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
        EXPECT_TRUE(WaitUntil([&] { return bClosed.load(); }));
    });
}

TEST_P(EngineInHost, OpensAndClosesOnTheThreadThatOwnsTheWindow)
{
    RunHost([](Player& player) {
        const HWND hwnd = CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
        ASSERT_OK(player.Open(MediaFile(L"clip.avi"), hwnd));
        EXPECT_OK(player.Close());
        DestroyWindow(hwnd);
    });
}

TEST(EngineInBusyHost, ShutsDownWhileAnotherThreadKeepsControllingIt)
{
    const TestWindow window;
    Player player;
    ASSERT_OK(player.Open(MediaFile(L"clip.avi"), window.Handle()));
    const std::jthread controller([pPlayback = player.Control<IQVPCRTPlayback>(),
                                   pSeeking = player.Control<IQVPCRTSeeking>()](std::stop_token stop) {
        while (!stop.stop_requested())
        {
            pPlayback->Play();
            pSeeking->Seek(kSecond, nullptr);
            pPlayback->Pause();
            pPlayback->Stop();
        }
    });
    ASSERT_TRUE(player.Events().WaitFor(Stop, 2));
    EXPECT_OK(player.Close());
}

INSTANTIATE_TEST_SUITE_P(, EngineInHost, testing::Values(Multithreaded, SingleThreaded),
                         [](const auto& info) { return info.param == Multithreaded ? "Mta" : "Sta"; });
