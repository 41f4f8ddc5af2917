// The smallest real host: plays one file in a window, through the public interfaces alone.
//
// The order of calls is the same for every medium:
//   1. create the playback object, and change settings;
//   2. CreateContentHandler chooses a handler for the file;
//   3. hand over a window and an event queue through the setup interfaces;
//   4. EndSetup builds the graph;
//   5. control playback through the runtime-control interfaces, and hear of it through signals;
//   6. Shutdown.
#include "EventQueue.h"
#include "Options.h"
#include "Snapshot.h"

#include "Public/Ids/Signals.h"
#include "Public/Ids/SourceTypes.h"
#include "Public/MediaPlayback.h"
#include "Public/Playback.h"
#include "Public/SettingsAccessors.h"
#include "Public/Setup.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

using Microsoft::WRL::ComPtr;

namespace
{
// Positions and durations are counted in these units: 25,000,000 of them are 2.5 s.
constexpr double kUnitsPerSecond = 10'000'000;
constexpr double kSnapshotSeconds = 1.0;
constexpr UINT kTickMs = 100;

// Thrown to end the attempt to play. S_OK as the code means that there is no HRESULT worth
// printing.
struct Failure
{
    std::string what;
    HRESULT hr = S_OK;
};

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr))
        throw Failure{what, hr};
}

std::string ToUtf8(std::wstring_view text)
{
    // The path class serves only as a converter to UTF-8. Its result is made of char8_t, which has
    // to be copied over into an ordinary string.
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return {utf8.begin(), utf8.end()};
}

// Open must succeed before PlayToEnd is called. Everything runs on the main thread: the window
// procedure, the timer and the signals all come in through the message loop, so the members need
// no lock.
class Player
{
public:
    explicit Player(const Options& options) : m_options(options) {}

    // The order matters. Destroying the window still sends messages to WindowProcedure, which
    // finds this player and would pass them to the renderer if m_pDisplay were set. The window
    // goes last because playback draws into it until Shutdown. After a failure early in Open,
    // there may be no playback object or window yet.
    ~Player()
    {
        m_pDisplay.Reset();
        if (m_pPlayback)
            m_pPlayback->Shutdown();
        DestroyWindow(m_hWnd);
    }

    void Open()
    {
        Check(CoCreateInstance(CLSID_QVPCMediaPlayback, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_pPlayback)),
              "PlaybackComponent.dll or its companion is not registered");
        ChooseRenderer();

        // With no media type given, the component looks into the file.
        Check(m_pPlayback->CreateContentHandler(_bstr_t(Location().c_str()), nullptr, _bstr_t(QVPC::SourceType::File),
                                                nullptr),
              "it is not audio or video of a known kind");

        CreateVideoWindow();
        ComPtr<IQVPCSetupVideoWindow> pWindowSetup;
        // A handler without this interface is no error, since audio needs no window. One that has
        // it must accept the window.
        if (SUCCEEDED(m_pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pWindowSetup))))
            Check(pWindowSetup->SetVideoWindow(m_hWnd), "the window was refused");

        ComPtr<IQVPCSetupEventQueue> pQueueSetup;
        Check(m_pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pQueueSetup)), "signals are not available");
        // The callback holds a bare pointer to this player, so the player has to outlive the
        // delivery of signals.
        const auto pQueue = EventQueue::Create([this](std::wstring_view name) { OnSignal(name); });
        Check(pQueueSetup->SetEventQueue(pQueue.Get(), nullptr), "the event queue was refused");

        Check(m_pPlayback->EndSetup(), "it cannot be decoded");
        ShowVideoWindow();
    }

    void PlayToEnd()
    {
        m_pSeeking = Control<IQVPCRTSeeking>("it has no position");
        // A duration that is unavailable or negative is simply not printed.
        if (LONGLONG duration = 0; SUCCEEDED(m_pSeeking->GetDuration(&duration)) && duration >= 0)
            std::printf("Duration: %.2f s\n", duration / kUnitsPerSecond);

        if (!m_options.snapshot.empty())
            m_pCapture = Control<IQVPCRTVideoCapture>("it has no picture for a snapshot");
        // Position and speed are set before Play, so that playback does not begin at the wrong
        // place or pace. A start of 2.5 s becomes 25,000,000 units.
        if (m_options.start > 0.0)
            Check(m_pSeeking->Seek(m_options.start * kUnitsPerSecond, nullptr), "it cannot start at that position");
        if (const char* what = "it cannot be played at that speed"; m_options.speed != 1.0)
            Check(Control<IQVPCRTPlaybackSpeed>(what)->SetPlaybackSpeed(m_options.speed), what);
        const char* what = "playback did not start";
        Check(Control<IQVPCRTPlayback>(what)->Play(), what);

        SetTimer(m_hWnd, 1, kTickMs, nullptr);
        // The loop also lets COM deliver the signals that set m_finished. The flag is tested
        // before GetMessage, so an end that came before the loop does not leave it waiting.
        for (MSG message; !m_finished && GetMessage(&message, nullptr, 0, 0) > 0;)
            DispatchMessage(&message);
        KillTimer(m_hWnd, 1);
        ClearPositionLine();

        // A failure during playback is noted by OnSignal and thrown only here, because an
        // exception must not pass through the COM call that delivers the signal.
        if (m_failure)
            throw *m_failure;
    }

private:
    // Fetches an interface that playback cannot do without, and fails with the given words when
    // the handler lacks it.
    template <class Interface>
    ComPtr<Interface> Control(const char* whatIfMissing)
    {
        ComPtr<Interface> pControl;
        Check(m_pPlayback->RequestRuntimeControlInterface(IID_PPV_ARGS(&pControl)), whatIfMissing);
        return pControl;
    }

    std::wstring Location() const
    {
        if (m_options.file.find(L"://") != std::wstring::npos)
            return m_options.file;
        // With an error code passed in, a path that cannot be examined counts as no file instead
        // of throwing an exception of another type, which Play does not catch.
        if (std::error_code error; !std::filesystem::is_regular_file(m_options.file, error))
            throw Failure{"there is no such file"};
        return std::filesystem::absolute(m_options.file);
    }

    void ChooseRenderer()
    {
        const char* what = "the renderer cannot be chosen";
        ComPtr<IQVPCSAVideoRendererSelection> pSettings;
        Check(m_pPlayback->RequestSettingsInterface(IID_PPV_ARGS(&pSettings)), what);
        // Straight into our window rather than into a child of it, where Wine 8 cannot show Direct3D.
        Check(pSettings->put_UseWindowlessMode(VARIANT_TRUE), what);
        // Without a choice by the user, the component's own setting stands.
        if (m_options.renderer)
            Check(pSettings->put_SelectedRenderer(_bstr_t(m_options.renderer)), what);
    }

    void CreateVideoWindow()
    {
        WNDCLASS windowClass = {};
        windowClass.lpszClassName = L"qvplay";
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpfnWndProc = WindowProcedure;
        RegisterClass(&windowClass);

        // Created without WS_VISIBLE, because it is known only after EndSetup whether there is a
        // picture to show.
        m_hWnd = CreateWindow(L"qvplay", m_options.file.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                              CW_USEDEFAULT, 800, 480, nullptr, nullptr, nullptr, nullptr);
        // Messages sent during CreateWindow arrive before this pointer is set, hence the null
        // checks in WindowProcedure.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    // The handler of an audio file has no video interfaces; its window stays hidden.
    void ShowVideoWindow()
    {
        if (SUCCEEDED(m_pPlayback->RequestRuntimeControlInterface(IID_PPV_ARGS(&m_pDisplay))))
            ShowWindow(m_hWnd, SW_SHOW);
    }

    static LRESULT CALLBACK WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* pPlayer = reinterpret_cast<Player*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
        // Closing only ends the loop. Without the default handling the window survives until the
        // destructor, so it is still there while playback shuts down.
        if (pPlayer && message == WM_CLOSE)
            return pPlayer->m_finished = true, 0;

        // Default handling comes first: for WM_PAINT it fills the background with black and
        // validates the window, and the renderer then draws its picture over that.
        const LRESULT result = DefWindowProc(hWnd, message, wParam, lParam);
        if (pPlayer && message == WM_TIMER)
            pPlayer->OnTick();
        else if (pPlayer && pPlayer->m_pDisplay)
            TellRenderer(pPlayer->m_pDisplay.Get(), message);
        return result;
    }

    // Passes on those window events that the renderer has to know of, as it draws into a window
    // that is not its own.
    static void TellRenderer(IQVPCRTDisplayControl* pDisplay, UINT message)
    {
        if (message == WM_PAINT)
            pDisplay->Repaint();
        else if (message == WM_MOVE)
            pDisplay->MoveWindow();
        else if (message == WM_SIZE)
            pDisplay->ResizeWindow();
        else if (message == WM_DISPLAYCHANGE)
            pDisplay->DisplayChanged();
    }

    // Runs every 100 ms while PlayToEnd loops. A position that cannot be read skips this tick
    // only.
    void OnTick()
    {
        LONGLONG position = 0;
        if (FAILED(m_pSeeking->GetCurrentPosition(&position)))
            return;
        // The carriage return without a line feed makes each position overwrite the last one.
        if (m_onTerminal)
            std::printf("%8.1f s\r", position / kUnitsPerSecond);

        // The first frame may be slow to appear, so the snapshot is renewed during the first moments.
        const double played = position / kUnitsPerSecond - m_options.start;
        // With a start of 10 s, position 10.4 s counts as 0.4 s played, so the snapshot is saved
        // again at each tick until 1 s has been played. If none has succeeded by then, the
        // attempts go on until one does. The |= keeps an earlier success when a later attempt
        // fails.
        if (m_pCapture && played > 0.0 && (played < kSnapshotSeconds || !m_hasSnapshot))
            m_hasSnapshot |= SaveSnapshot(m_pCapture.Get(), m_options.snapshot);
    }

    // An error is followed by Complete, like the end of the file.
    void OnSignal(std::wstring_view name)
    {
        // Cuts the name at the first two dots in a row: "A..B" is printed as "A". A name without
        // them is kept whole, since substr stops at the end.
        const std::string shortName = ToUtf8(name.substr(0, name.find(L"..")));
        ClearPositionLine();
        std::puts(shortName.c_str());

        if (shortName.starts_with("QVPC.Signal.Error."))
            m_failure = Failure{"playback broke off with " + shortName};
        if (name == QVPC::Signal::Complete)
        {
            // A missing snapshot is reported only if no error came first, so the real cause is not
            // overwritten.
            if (m_pCapture && !m_hasSnapshot && !m_failure)
                m_failure = Failure{"no snapshot could be saved as " + ToUtf8(m_options.snapshot)};
            m_finished = true;
            PostMessage(m_hWnd, WM_NULL, 0, 0); // Wakes the message loop.
        }
    }

    void ClearPositionLine() const
    {
        // Ten blanks cover the position line, which is eight characters of number and two for "
        // s".
        if (m_onTerminal)
            std::printf("%10s\r", "");
    }

    const Options m_options;
    // False for a pipe or a file, which then gets no position lines.
    const bool m_onTerminal = _isatty(_fileno(stdout));
    HWND m_hWnd = nullptr;
    ComPtr<IQVPCMediaPlayback> m_pPlayback;
    ComPtr<IQVPCRTSeeking> m_pSeeking;
    ComPtr<IQVPCRTDisplayControl> m_pDisplay;
    ComPtr<IQVPCRTVideoCapture> m_pCapture; // Only when a snapshot is wanted.
    bool m_hasSnapshot = false;
    bool m_finished = false;
    // Set by OnSignal, thrown at the end of PlayToEnd.
    std::optional<Failure> m_failure;
};

// Turns the outcome into the exit code. The player is already destroyed when the handler prints,
// because the stack unwinds first.
int Play(const Options& options)
try
{
    Player player(options);
    player.Open();
    player.PlayToEnd();
    return 0;
}
catch (const Failure& failure)
{
    std::fprintf(stderr, "Cannot play %s: %s", ToUtf8(options.file).c_str(), failure.what.c_str());
    // The second format ignores the code passed along with it, which printf functions allow.
    std::fprintf(stderr, FAILED(failure.hr) ? " (0x%08lX).\n" : ".\n", failure.hr);
    return 1;
}
} // namespace

int wmain(int argc, wchar_t* argv[])
{
    // Plain UTF-8 lines, as they happen, for a terminal and a pipe alike.
    SetConsoleOutputCP(CP_UTF8);
    for (FILE* stream : {stdout, stderr})
    {
        // Binary mode keeps each "\n" from becoming "\r\n", and without a buffer each line reaches
        // a pipe at once.
        _setmode(_fileno(stream), _O_BINARY);
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }

    const std::optional<Options> options = ParseOptions({argv + 1, argv + argc});
    if (!options)
    {
        std::fprintf(stderr, "%s\n", kUsage);
        return 1;
    }

    // The single-threaded apartment is what brings signals to this thread, by way of its message
    // loop.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The player lives inside Play, so its interfaces are released before CoUninitialize.
    const int exitCode = Play(*options);
    CoUninitialize();
    return exitCode;
}
