/*
 * Drives the registered playback component through COM as a host does. The free functions create
 * factories, sources and targets, while a Player owns one playback object and the queue that
 * records its signals. Load makes the content handler and passes it the window and the queue,
 * which has to happen before EndSetup; Open does both in that order. Objects that a test cannot do
 * without are reported missing by an exception, other failures by an HRESULT or a failed
 * expectation.
 */
#include "Support/Player.h"

#include "Platform/Com/Registrar.h"
#include "Support/Expect.h"
#include "Support/ScopedClass.h"

#include <stdexcept>

namespace Support
{
namespace
{
void ThrowIfFailed(HRESULT hr, const char* action, REFGUID guid)
{
    // A GUID's text is plain ASCII, so copying it character by character into a narrow string
    // loses nothing.
    const std::wstring text = GuidToRegistryText(guid);
    if (FAILED(hr))
        throw std::runtime_error(Succeeds((action + std::string(text.begin(), text.end())).c_str(), hr).message());
}

template <class Interface>
CComPtr<Interface> Create(REFCLSID clsid)
{
    CComPtr<Interface> pObject;
    ThrowIfFailed(pObject.CoCreateInstance(clsid), "Creating ", clsid);
    return pObject;
}
} // namespace

CComPtr<IQVPCMediaSourceFactory> SourceFactory()
{
    return Create<IQVPCMediaSourceFactory>(CLSID_QVPCMediaSourceFactory);
}

CComPtr<IQVPCMediaTargetFactory> TargetFactory()
{
    return Create<IQVPCMediaTargetFactory>(CLSID_QVPCMediaTargetFactory);
}

CComPtr<IQVPCMediaSource> FileSource(const std::wstring& uri)
{
    CComPtr<IQVPCMediaSource> pSource;
    EXPECT_OK(SourceFactory()->CreateFileSource(CComBSTR(uri), &pSource));
    return pSource;
}

CComPtr<IQVPCMediaTarget> WindowTarget(HWND hWnd)
{
    CComPtr<IQVPCMediaTarget> pTarget;
    EXPECT_OK(TargetFactory()->CreateSequentialStreamTarget(hWnd, &pTarget));
    return pTarget;
}

void ShowPictureOnAnyWine(IQVPCSAVideoRendererSelection* pSettings)
{
    EXPECT_OK(pSettings->put_UseWindowlessMode(VARIANT_TRUE));
}

HRESULT CanUnload(const wchar_t* module)
{
    // For a DLL that is not loaded the handle is null and no export is found, which leads to S_OK.
    // GetModuleHandleW adds no reference, so asking does not itself keep the DLL loaded.
    const FARPROC pExport = GetProcAddress(GetModuleHandleW(module), "DllCanUnloadNow");
    return pExport ? reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void*>(pExport))() : S_OK;
}

HRESULT CanComponentUnload()
{
    return CanUnload(L"PlaybackComponent.dll");
}

Player::Player()
    : m_pEvents(Make<RecordingEventQueue>()),
      m_pPlayback(Create<IQVPCAdvancedMediaPlayback>(CLSID_QVPCAdvancedMediaPlayback))
{
}

Player::~Player()
{
    // Runs while the event queue and the playback object are both still held, as members are
    // released after this body.
    m_pPlayback->Shutdown();
}

HRESULT Player::Load(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
{
    if (const HRESULT hr = m_pPlayback->CreateContentHandler(pSource, pTarget); FAILED(hr))
        return hr;

    HWND hWnd = nullptr;
    CComQIPtr<IQVPCMediaTargetWindow>(pTarget)->GetTargetWindow(&hWnd);
    // GetClientRect fails for a null window, which skips the video set-up. A client area starts at
    // 0,0, so right and bottom are its width and height. Supports comes first because Setup throws
    // for an interface that is not to be had.
    if (RECT client{}; GetClientRect(hWnd, &client) && Supports(IID_IQVPCSetupVideoWindow))
    {
        EXPECT_OK(Setup<IQVPCSetupVideoWindow>()->SetVideoWindow(hWnd));
        EXPECT_OK(Setup<IQVPCSetupVideoWindow>()->SetVideoPosition(0, 0, client.right, client.bottom));
    }
    return Supports(IID_IQVPCSetupEventQueue) ? Setup<IQVPCSetupEventQueue>()->SetEventQueue(m_pEvents, nullptr) : S_OK;
}

HRESULT Player::Open(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
{
    const HRESULT hr = Load(pSource, pTarget);
    return FAILED(hr) ? hr : EndSetup();
}

bool Player::PlayToEnd()
{
    // Counted before Play, so that a Complete from an earlier run does not satisfy the wait and a
    // very quick one is not missed. After one finished run, the wait is for the second.
    const size_t completions = m_pEvents->Count(QVPC::Signal::Complete);
    return SUCCEEDED(Control<IQVPCRTPlayback>()->Play()) && m_pEvents->WaitFor(QVPC::Signal::Complete, completions + 1);
}

bool Player::Supports(REFIID iid) const
{
    VARIANT_BOOL bSupported = VARIANT_FALSE;
    return SUCCEEDED(m_pPlayback->IsInterfaceSupported(iid, &bSupported)) && bSupported;
}

void Player::Request(RequestMethod method, REFIID iid, void** ppv) const
{
    // The variant releases its own reference on return; the caller's comes from the QueryInterface
    // below.
    CComVariant result;
    ThrowIfFailed((m_pPlayback.Get()->*method)(iid, &result), "Requesting ", iid);
    ThrowIfFailed(result.punkVal->QueryInterface(iid, ppv), "Querying ", iid);
}
} // namespace Support
