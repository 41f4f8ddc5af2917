// A 32-bit host gives its threads a stack aligned to four bytes only, while our compiler's code may keep 16-byte values
// on the stack. This file is built believing its own stack aligned (see tests/CMakeLists.txt), so that it never
// realigns: every call that it makes into the component arrives on the misaligned stack that its thread was given.

#if defined(__i386__)

// The precompiled headers were built with other stack options, so this file includes the system headers itself.
#include "Platform/Com/Win32.h"
#include "Public/Ids/SourceTypes.h"
#include "Public/MediaPlayback.h"
#include "Public/Playback.h"
#include "Public/Setup.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/RecordingEventQueue.h"
#include "Support/ScopedClass.h"
#include "Support/TestWindow.h"

using namespace Support;

extern "C"
{
    // Calls function(argument) with the stack pointer four bytes past a multiple of 16 at the call, where our
    // compiler's calling convention wants a multiple of 16.
    void CallOnMisalignedStack(void (*function)(void*), void* argument);
    // How far the stack pointer is from a multiple of 16 at a call in the caller.
    unsigned StackOffsetAtCall();
}

asm(R"(
    .text
    .globl _CallOnMisalignedStack
_CallOnMisalignedStack:
    pushl %ebp
    movl %esp, %ebp
    andl $-16, %esp
    subl $8, %esp
    pushl 12(%ebp)
    call *8(%ebp)
    movl %ebp, %esp
    popl %ebp
    ret

    .globl _StackOffsetAtCall
_StackOffsetAtCall:
    leal 4(%esp), %eax
    andl $15, %eax
    ret
)");

namespace
{
constexpr LONGLONG kSecond = 10'000'000;

struct Host
{
    HWND hWnd;
    unsigned stackOffset = 0;
    bool completed = false;
};

template <class Interface>
CComPtr<Interface> RuntimeControl(IQVPCMediaPlayback* pPlayback)
{
    CComPtr<Interface> pInterface;
    EXPECT_OK(pPlayback->RequestRuntimeControlInterface(__uuidof(Interface), reinterpret_cast<void**>(&pInterface)));
    return pInterface;
}

// Plays the clip to its end, seeking on the way, as a host would.
void PlayWithSeeks(Host& host, IQVPCMediaPlayback* pPlayback, RecordingEventQueue* pEvents)
{
    ASSERT_OK(pPlayback->CreateContentHandler(CComBSTR(MediaFile(L"clip.mp4").c_str()), nullptr,
                                              CComBSTR(QVPC::SourceType::File), nullptr));
    CComPtr<IQVPCSetupVideoWindow> pWindow;
    ASSERT_OK(pPlayback->RequestSetupInterface(IID_IQVPCSetupVideoWindow, reinterpret_cast<void**>(&pWindow)));
    ASSERT_OK(pWindow->SetVideoWindow(host.hWnd));
    ASSERT_OK(pWindow->SetVideoPosition(0, 0, 320, 240));
    CComPtr<IQVPCSetupEventQueue> pQueue;
    ASSERT_OK(pPlayback->RequestSetupInterface(IID_IQVPCSetupEventQueue, reinterpret_cast<void**>(&pQueue)));
    ASSERT_OK(pQueue->SetEventQueue(pEvents, nullptr));
    ASSERT_OK(pPlayback->EndSetup());

    const CComPtr<IQVPCRTPlayback> pControl = RuntimeControl<IQVPCRTPlayback>(pPlayback);
    const CComPtr<IQVPCRTSeeking> pSeeking = RuntimeControl<IQVPCRTSeeking>(pPlayback);
    ASSERT_TRUE(pControl && pSeeking);
    ASSERT_OK(pControl->Play());
    ASSERT_TRUE(pEvents->WaitFor(QVPC::Signal::Play));
    LONGLONG llPosition = 0;
    ASSERT_OK(pSeeking->Seek(kSecond / 2, &llPosition));
    ASSERT_OK(pControl->Pause());
    ASSERT_OK(pSeeking->Seek(kSecond, &llPosition));
    ASSERT_OK(pControl->Play());
    host.completed = pEvents->WaitFor(QVPC::Signal::Complete);
}

void RunHost(void* pHost)
{
    Host& host = *static_cast<Host*>(pHost);
    host.stackOffset = StackOffsetAtCall();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        const CComPtr<RecordingEventQueue> pEvents = Make<RecordingEventQueue>();
        CComPtr<IQVPCMediaPlayback> pPlayback;
        EXPECT_OK(pPlayback.CoCreateInstance(CLSID_QVPCMediaPlayback));
        if (pPlayback)
        {
            PlayWithSeeks(host, pPlayback, pEvents);
            EXPECT_OK(pPlayback->Shutdown());
        }
    }
    CoUninitialize();
}
} // namespace

TEST(MisalignedHostStack, PlaysAVideoWithSeeksToItsEndAndShutsDown)
{
    const TestWindow window;
    Host host{window.Handle()};
    std::thread([&] { CallOnMisalignedStack(RunHost, &host); }).join();

    EXPECT_EQ(4u, host.stackOffset) << "the host's calls were meant to arrive on a misaligned stack";
    EXPECT_TRUE(host.completed);
}

#endif
