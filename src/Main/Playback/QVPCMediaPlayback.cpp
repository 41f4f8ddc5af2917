#include "Main/Playback/QVPCMediaPlayback.h"

#include "Main/BuiltInFactories.h"
#include "Main/Playback/SetupHolders.h"
#include "RuntimeLogger/Descriptions.h"

using QVRuntimeLogger::DescribeGuid;

template <class Holder>
void CQVPCMediaPlayback::CreateSetupHolder()
{
    CComPtr<Holder> pHolder;
    if (SUCCEEDED(CreateComObject(&pHolder)))
        RegisterSetupHolder(__uuidof(typename Holder::SetupInterface), pHolder);
}

HRESULT CQVPCMediaPlayback::FinalConstruct()
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_FAILED(m_pSettingsContainer.CoCreateInstance(CLSID_SharedSettingsContainer));

    CreateSetupHolder<CQVPCSetupHolderVideoWindow>();
    CreateSetupHolder<CQVPCSetupHolderEventQueue>();
    CreateSetupHolder<CQVPCSetupHolderVisualizer>();
    CreateSettingsAccessors();
    return RegisterBuiltInFactories(*this);
}

void CQVPCMediaPlayback::FinalRelease()
{
    QV_TRACE_METHOD();
    Shutdown();
    DisconnectSettingsCallbacks();
}

STDMETHODIMP CQVPCMediaPlayback::Shutdown()
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    m_setupHolders.Clear();
    m_settingsAccessors.Clear();
    m_factories.Shutdown();
    RemoveHandler();

    const ObjectLock lock(this);
    m_pSettingsContainer.Release();
    return S_OK;
}

STDMETHODIMP CQVPCMediaPlayback::RequestSetupInterface(REFIID riid, void** ppSetup)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!ppSetup)
        return E_POINTER;
    *ppSetup = nullptr;

    const auto pHandler = CurrentHandler();
    CComPtr<IUnknown> pHandlerSetup;
    const bool bOffered = pHandler && SUCCEEDED(pHandler->GetSetupInterface(riid, &pHandlerSetup));
    pHandlerSetup.Release();

    const HRESULT hr = GetSetupInterface(riid, ppSetup);
    if (SUCCEEDED(hr))
        return bOffered ? S_OK : S_FALSE;
    if (IsFirstReportOf(riid))
        QV_LOG_TRACE(L"setupInterface not available");
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::EndSetup()
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    const auto pHandler = CurrentHandler();
    if (!pHandler)
        return QVPC_E_NO_CONTENT_HANDLER;

    for (const auto& [iid, pHolder] : m_setupHolders.All())
    {
        CComPtr<IUnknown> pSetup;
        pHandler->GetSetupInterface(iid, &pSetup);
        if (pSetup)
            pHolder->ApplyToHandler(pSetup);
    }

    QV_RETURN_IF_FAILED(pHandler->EndSetup());
    return UpdateSettings();
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::RequestSettingsInterface(REFIID riid, void** ppSettings)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!ppSettings)
        return E_POINTER;
    *ppSettings = nullptr;
    return RequestSettingsAccessor(riid, ppSettings);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::UpdateSettings()
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"UpdateSettings");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    return hr = QV_LOG_IF_FAILED(InternalUpdateSettings());
}

HRESULT CQVPCMediaPlayback::InternalUpdateSettings()
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"InternalUpdateSettings");
    return PushSettingsToHandler();
}

STDMETHODIMP CQVPCMediaPlayback::RequestRuntimeControlInterface(REFIID riid, void** ppRuntimeControl)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (ppRuntimeControl)
        *ppRuntimeControl = nullptr;
    const auto pHandler = CurrentHandler();
    if (!pHandler)
        return QVPC_E_NO_CONTENT_HANDLER;

    CComPtr<IUnknown> pControl;
    HRESULT hr = ppRuntimeControl ? pHandler->GetRuntimeControlInterface(riid, &pControl) : E_POINTER;
    if (SUCCEEDED(hr))
        hr = pControl ? pControl->QueryInterface(riid, ppRuntimeControl) : E_NOINTERFACE;
    if (FAILED(hr) && IsFirstReportOf(riid))
        QV_LOG_INFO(L"runtime control interface %s not available", DescribeGuid(riid));
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::InterfaceSupported(REFIID riid, VARIANT_BOOL* pbSupported)
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!pbSupported)
        return E_POINTER;
    *pbSupported = ToVariantBool(HandlerSupports(riid));
    return S_OK;
}

HRESULT CQVPCMediaPlayback::RequestByString(InterfaceRequest request, BSTR bstrIid, IUnknown** ppInterface)
{
    if (ppInterface)
        *ppInterface = nullptr;
    if (!ppInterface || !bstrIid)
        return E_POINTER;

    IID iid{};
    QV_RETURN_IF_FAILED(CLSIDFromString(bstrIid, &iid));
    return (this->*request)(iid, reinterpret_cast<void**>(ppInterface));
}

STDMETHODIMP CQVPCMediaPlayback::RequestSetupInterfaceByString(BSTR bstrIid, IUnknown** ppSetup)
{
    QV_TRACE_METHOD();
    return RequestByString(&CQVPCMediaPlayback::RequestSetupInterface, bstrIid, ppSetup);
}

STDMETHODIMP CQVPCMediaPlayback::RequestSettingsInterfaceByString(BSTR bstrIid, IUnknown** ppSettings)
{
    QV_TRACE_METHOD();
    return RequestByString(&CQVPCMediaPlayback::RequestSettingsInterface, bstrIid, ppSettings);
}

STDMETHODIMP CQVPCMediaPlayback::RequestRuntimeControlInterfaceByString(BSTR bstrIid, IUnknown** ppRuntimeControl)
{
    QV_TRACE_METHOD();
    return RequestByString(&CQVPCMediaPlayback::RequestRuntimeControlInterface, bstrIid, ppRuntimeControl);
}

STDMETHODIMP CQVPCMediaPlayback::InterfaceSupportedByString(BSTR bstrIid, VARIANT_BOOL* pbSupported)
{
    QV_TRACE_METHOD();
    if (pbSupported)
        *pbSupported = VARIANT_FALSE;
    if (!pbSupported || !bstrIid)
        return E_POINTER;

    IID iid{};
    QV_RETURN_IF_FAILED(CLSIDFromString(bstrIid, &iid));
    return InterfaceSupported(iid, pbSupported);
}

STDMETHODIMP CQVPCMediaPlayback::RegisterContentHandlerFactory(IQVPCContentHandlerFactory* pFactory, long lFlags,
                                                               long* plCookie)
try
{
    QV_TRACE_METHOD();
    if (!pFactory)
        return E_POINTER;
    m_factories.Register(pFactory, lFlags, plCookie);
    return pFactory->InitializeFactory(this);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::UnregisterContentHandlerFactory(long lCookie)
{
    QV_TRACE_METHOD();
    return m_factories.Unregister(lCookie);
}

STDMETHODIMP CQVPCMediaPlayback::GetSettingsAccessor(REFIID riid, void** ppSettingsAccessor)
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!ppSettingsAccessor)
        return E_POINTER;
    *ppSettingsAccessor = nullptr;
    const auto pAccessor = m_settingsAccessors.Find(riid);
    return pAccessor ? pAccessor->QueryInterface(riid, ppSettingsAccessor) : E_NOINTERFACE;
}

STDMETHODIMP CQVPCMediaPlayback::GetSettingsContainer(ISharedSettingsContainer** ppSettingsContainer)
{
    QV_TRACE_METHOD();
    QV_LOG_INFO(L"GetSettingsContainer");
    const ObjectLock lock(this);
    const HRESULT hr = m_pSettingsContainer.CopyTo(ppSettingsContainer);
    return m_pSettingsContainer ? hr : E_POINTER;
}

STDMETHODIMP CQVPCMediaPlayback::GetSetupInterface(REFIID riid, void** ppSetup)
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!ppSetup)
        return E_POINTER;
    *ppSetup = nullptr;

    if (const auto pHolder = m_setupHolders.Find(riid))
        return pHolder->QueryInterface(riid, ppSetup);

    const auto pHandler = CurrentHandler();
    if (!pHandler)
    {
        QV_LOG_INFO(L"setup interface (%s) not available", GuidToString(riid));
        return E_NOINTERFACE;
    }

    CComPtr<IUnknown> pSetup;
    if (const HRESULT hr = pHandler->GetSetupInterface(riid, &pSetup); FAILED(hr))
        return hr;
    return pSetup ? pSetup->QueryInterface(riid, ppSetup) : E_NOINTERFACE;
}

STDMETHODIMP CQVPCMediaPlayback::RegisterSetupHolder(REFIID riid, IQVPCSetupHolder* pHolder)
{
    QV_TRACE_METHOD();
    return m_setupHolders.Register(riid, pHolder);
}

STDMETHODIMP CQVPCMediaPlayback::UnregisterSetupHolder(REFIID riid)
{
    QV_TRACE_METHOD();
    if (m_setupHolders.Unregister(riid))
        return S_OK;
    QV_LOG_TRACE(L"tried to unregister a setup holder that is not present");
    return E_FAIL;
}
