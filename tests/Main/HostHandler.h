// A content handler and its factory as a host would write them, recording what the playback objects do with them.
#pragma once

#include "Public/ContentHandlerFactory.h"
#include "Public/SettingsAccessors.h"
#include "Public/Setup.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"

// The calls are made one after another, though not all on one thread.
using CallLog = std::vector<std::string>;

// One object plays the handler and both of its setup interfaces, so that calls through any of the
// three land in one log, in the order in which they came. The log has no lock of its own.
class HostHandler : public CComObjectRootEx<CComMultiThreadModel>,
                    public IQVPCAdvancedContentHandler,
                    public IQVPCSetupVideoWindow,
                    public IQVPCSetupEventQueue
{
public:
    BEGIN_COM_MAP(HostHandler)
        COM_INTERFACE_ENTRY(IQVPCAdvancedContentHandler)
        COM_INTERFACE_ENTRY(IQVPCSetupVideoWindow)
        COM_INTERFACE_ENTRY(IQVPCSetupEventQueue)
    END_COM_MAP()

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override
    {
        // The source must be a file source. Both values are read before the result is given, so a
        // test can check them even where hrInitialize makes the call fail.
        uri = Support::ValueOf(CComQIPtr<IQVPCFileSource>(pSource), &IQVPCFileSource::GetFileUri);
        outputType = Support::ValueOf(pTarget, &IQVPCMediaTarget::GetTargetType);
        return Record("Initialize", hrInitialize);
    }

    // Refuses a volume below the lowest that it can play.
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pRegistry) override
    {
        CComPtr<IQVPCSABasicAudio> pAudio;
        EXPECT_OK(pRegistry->GetSettingsAccessor(IID_PPV_ARGS(&pAudio)));
        // The volume is kept even when it is refused: 0.1 gives E_FAIL and leaves 0.1 in the
        // field, while 0.2 itself passes.
        volume = Support::ValueOf(pAudio, &IQVPCSABasicAudio::get_Volume);
        return Record("UpdateSettings", volume < 0.2 ? E_FAIL : S_OK);
    }

    STDMETHODIMP Shutdown() override { return Record("Shutdown"); }
    STDMETHODIMP EndSetup() override { return Record("EndSetup"); }
    // Speaks for the audio settings only; the setup interfaces are found through GetSetupInterface
    // instead, and this answers E_FAIL for them.
    STDMETHODIMP IsInterfaceSupported(IID iid) override { return iid == IID_IQVPCSABasicAudio ? S_OK : E_FAIL; }
    STDMETHODIMP GetSetupInterface(IID iid, IUnknown** pp) override
    {
        // What comes back is a pointer to the interface that iid names, despite its type, and
        // carries a reference that the caller must release. An interface outside the COM map fails
        // here.
        return QueryInterface(iid, reinterpret_cast<void**>(pp));
    }
    STDMETHODIMP GetRuntimeControlInterface(IID iid, IUnknown** pp) override { return GetSetupInterface(iid, pp); }
    // Neither logs the question nor writes a result, unlike ContinueWithSource, which leaves
    // "Continue" in the log.
    STDMETHODIMP TestContinueWithSource(IQVPCMediaSource*, QVPC_MEDIAPLAYBACK_RESULT*) override { return E_ABORT; }
    STDMETHODIMP ContinueWithSource(IQVPCMediaSource*) override { return Record("Continue", S_FALSE); }

    STDMETHODIMP SetEventQueue(IQVCFEventQueue* pQueue, IQVCFEventSender*) override
    {
        // Only whether there was a queue is noted. The queue itself is not kept, so this handler
        // never prolongs its life.
        return Record(pQueue ? "Queue" : "No queue");
    }
    // The desktop's window serves as the known handle, so a test need not create one; null counts
    // as "Other".
    STDMETHODIMP SetVideoWindow(HWND hwnd) override { return Record(hwnd == GetDesktopWindow() ? "Desktop" : "Other"); }
    STDMETHODIMP SetVideoPosition(long x, long y, long lWidth, long lHeight) override
    {
        // A position of 1, 2 with a size of 30 by 40 is logged as "(1, 2, 30, 40)".
        return Record(testing::PrintToString(std::tuple(x, y, lWidth, lHeight)));
    }

    // Empties the log as it hands it over, so each call returns only what has come since the one
    // before.
    CallLog TakeCalls() { return std::exchange(m_calls, {}); }

    HRESULT hrInitialize = S_OK;
    std::wstring uri;
    std::wstring outputType;
    double volume = -1;

private:
    HRESULT Record(std::string call, HRESULT hr = S_OK)
    {
        m_calls.push_back(std::move(call));
        return hr;
    }

    CallLog m_calls;
};

// Factories that share one log show the order in which they were asked. The log is held by
// reference and must outlive them.
class HostFactory : public CComObjectRootEx<CComMultiThreadModel>,
                    public IQVPCContentHandlerFactory,
                    public IQVPCAdvancedContentHandlerFactory
{
public:
    BEGIN_COM_MAP(HostFactory)
        COM_INTERFACE_ENTRY(IQVPCContentHandlerFactory)
        COM_INTERFACE_ENTRY(IQVPCAdvancedContentHandlerFactory)
    END_COM_MAP()

    // Writes its name into the log when it is asked. Accepting without a handler makes the creation fail.
    HostFactory(std::string name, CallLog& asked, bool bAccepts, HostHandler* pHandler = nullptr)
        : m_name(std::move(name)), m_asked(asked), m_bAccepts(bAccepts), m_pHandler(pHandler)
    {
    }

    STDMETHODIMP TestCreateContentHandler(IQVPCMediaSource*, IQVPCMediaTarget*,
                                          QVPC_MEDIAPLAYBACK_RESULT* peResult) override
    {
        // A refusal travels in the result, while the call itself still succeeds.
        m_asked.push_back(m_name);
        *peResult = m_bAccepts ? QVPC_RESULT_OK : QVPC_RESULT_INVALID_TARGET_TYPE;
        return S_OK;
    }
    STDMETHODIMP TestCreateContentHandler(BSTR, BSTR bstrMediaType, BSTR, BSTR, VARIANT_BOOL* pbCanCreate) override
    {
        // This overload notes the media type but not the factory's name, so the shared log counts
        // only questions asked through the other one.
        mediaType = BstrView(bstrMediaType);
        *pbCanCreate = ToVariantBool(m_bAccepts);
        return S_OK;
    }
    STDMETHODIMP CreateContentHandler(IQVPCMediaSource*, IQVPCMediaTarget*, IQVPCAdvancedContentHandler** pp) override
    {
        // Hands out the same handler each time, so the test can keep its own pointer and read the
        // log afterwards.
        return m_pHandler.QueryInterface(pp);
    }
    STDMETHODIMP ShutdownFactory() override
    {
        // Counted rather than flagged, so that a second shutdown would show.
        ++shutdowns;
        return S_OK;
    }
    // The owner is checked but not kept, which avoids a cycle of references between the two.
    STDMETHODIMP InitializeFactory(IQVPCMediaPlayback* pOwner) override { return pOwner ? S_OK : E_POINTER; }
    STDMETHODIMP CreateContentHandler(BSTR, BSTR, BSTR, BSTR, IQVPCContentHandler**) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList**) override { return E_ABORT; }
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR, IQVCFConstStringList**) override { return E_ABORT; }

    std::wstring mediaType;
    int shutdowns = 0;

private:
    const std::string m_name;
    CallLog& m_asked;
    const bool m_bAccepts;
    const CComPtr<HostHandler> m_pHandler;
};
