// A host, as the tests need one: the advanced playback object of the registered DLL, with a recording event queue.
//
//     Player player;
//     ASSERT_OK(player.Open(MediaFile(L"clip.mp4"), window.Handle()));
//     ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
//     ASSERT_TRUE(player.Events().WaitFor(QVPC::Signal::Complete));
#pragma once

#include "Public/MediaPlayback.h"
#include "Public/Playback.h"
#include "Public/SettingsAccessors.h"
#include "Public/Setup.h"
#include "Support/RecordingEventQueue.h"

namespace Support
{
CComPtr<IQVPCMediaSourceFactory> SourceFactory();
CComPtr<IQVPCMediaTargetFactory> TargetFactory();
CComPtr<IQVPCMediaSource> FileSource(const std::wstring& uri);
CComPtr<IQVPCMediaTarget> WindowTarget(HWND hWnd);

// Has the renderer draw into the host's window itself: Wine 8 shows no Direct3D in a child window.
void ShowPictureOnAnyWine(IQVPCSAVideoRendererSelection* pSettings);

// The DllCanUnloadNow of a loaded DLL; S_OK for one that is not loaded.
HRESULT CanUnload(const wchar_t* module);
// The component's DllCanUnloadNow.
HRESULT CanComponentUnload();

class Player
{
public:
    Player();
    ~Player();

    // Creates the handler and gives it the event queue and, where the target has a window, all of that window.
    HRESULT Load(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget);
    HRESULT EndSetup() { return m_pPlayback->EndSetup(); }

    // Load and EndSetup.
    HRESULT Open(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget);
    HRESULT Open(IQVPCMediaSource* pSource, HWND hWnd = nullptr) { return Open(pSource, WindowTarget(hWnd)); }
    HRESULT Open(const std::wstring& uri, HWND hWnd = nullptr) { return Open(FileSource(uri), hWnd); }

    // Plays and waits for the next Complete signal.
    [[nodiscard]] bool PlayToEnd();
    HRESULT Close() { return m_pPlayback->RemoveContentHandler(); }

    // These three throw, which fails the test, when the interface is not to be had.
    template <class Interface>
    CComPtr<Interface> Setup() const
    {
        return Request<Interface>(&IQVPCAdvancedMediaPlayback::RequestSetupInterface);
    }
    template <class Interface>
    CComPtr<Interface> Settings() const
    {
        return Request<Interface>(&IQVPCAdvancedMediaPlayback::RequestSettingsInterface);
    }
    template <class Interface>
    CComPtr<Interface> Control() const
    {
        return Request<Interface>(&IQVPCAdvancedMediaPlayback::RequestRuntimeControlInterface);
    }

    bool Supports(REFIID iid) const;

    IQVPCAdvancedMediaPlayback* Playback() const { return m_pPlayback; }
    RecordingEventQueue& Events() const { return *m_pEvents; }

private:
    using RequestMethod = HRESULT (STDMETHODCALLTYPE IQVPCAdvancedMediaPlayback::*)(IID, VARIANT*);

    template <class Interface>
    CComPtr<Interface> Request(RequestMethod method) const
    {
        CComPtr<Interface> pInterface;
        Request(method, IID_PPV_ARGS(&pInterface));
        return pInterface;
    }
    void Request(RequestMethod method, REFIID iid, void** ppv) const;

    CComPtr<RecordingEventQueue> m_pEvents;
    CComPtr<IQVPCAdvancedMediaPlayback> m_pPlayback;
};
} // namespace Support
