#include "Main/Playback/QVPCAdvancedMediaPlayback.h"

#include "Main/BuiltInFactories.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/ProcessEnvironment.h"

using QVRuntimeLogger::DescribeGuid;

// Declares pHandler, the current content handler, or leaves the method.
#define QV_REQUIRE_HANDLER()                                                                                           \
    const auto pHandler = CurrentHandler();                                                                            \
    QV_RETURN_UNLESS(pHandler, QVPC_E_NO_CONTENT_HANDLER, "pointer m_pCurrentContentHandler is null")

HRESULT CQVPCAdvancedMediaPlayback::FinalConstruct()
{
    QVRuntimeLogger::LogProcessEnvironment(kLogCategory);
    QVRuntimeLogger::LogLoadedModules(kLogCategory, true, nullptr);
    CreateSettingsAccessors();
    return RegisterBuiltInFactories(*this);
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::Shutdown()
{
    DisconnectSettingsCallbacks();
    m_settingsAccessors.Clear();
    m_factories.Shutdown();
    RemoveHandler();
    return S_OK;
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::TestCreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget,
                                                                  QVPC_MEDIAPLAYBACK_RESULT* peResult)
try
{
    QV_LOG_INFO(L"TestCreateContentHandler");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_LOG_OUT_PARAMETER(peResult, CHEnums::DefaultEnumConverter);
    if (peResult)
        *peResult = QVPC_RESULT_ERROR;
    QV_RETURN_IF_NULL(pSource);
    QV_RETURN_IF_NULL(pTarget);
    QV_RETURN_IF_NULL_OUT(peResult);

    for (const auto& pContentHandlerFactory : m_factories.InOrder())
    {
        QV_RETURN_IF_FAILED(pContentHandlerFactory->TestCreateContentHandler(pSource, pTarget, peResult));
        if (*peResult == QVPC_RESULT_OK)
            break;
    }
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::CreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_LOG_INFO(L"CreateContentHandler");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pSource);
    QV_RETURN_IF_NULL(pTarget);

    const auto pContentHandler = ChooseContentHandler(m_factories, pSource, pTarget);
    if (!pContentHandler)
    {
        QV_LOG_ERROR(L"No content handler can handle the combination of source and target");
        return hr = E_FAIL;
    }

    QV_RETURN_IF_FAILED(pContentHandler->InitializeContentHandler(pSource, pTarget));
    InstallHandler(pContentHandler);
    InternalUpdateSettings();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::TestContinueWithSource(IQVPCMediaSource* pSource,
                                                                QVPC_MEDIAPLAYBACK_RESULT* peResult)
{
    QV_PROFILE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    if (peResult)
        *peResult = QVPC_RESULT_ERROR;
    QV_RETURN_IF_NULL(pSource);
    QV_RETURN_IF_NULL_OUT(peResult);
    QV_REQUIRE_HANDLER();
    return hr = QV_LOG_IF_FAILED_AS("call", "m_pCurrentContentHandler->TestContinueWithSource(pSource, peResult)",
                                    pHandler->TestContinueWithSource(pSource, peResult));
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::ContinueWithSource(IQVPCMediaSource* pSource)
{
    QV_PROFILE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pSource);
    QV_REQUIRE_HANDLER();
    return hr = QV_LOG_IF_FAILED_AS("call", "m_pCurrentContentHandler->ContinueWithSource(pSource)",
                                    pHandler->ContinueWithSource(pSource));
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::HasContentHandler(VARIANT_BOOL* pbHasContentHandler)
{
    return HasHandler(pbHasContentHandler);
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::RemoveContentHandler()
{
    QV_LOG_INFO(L"RemoveContentHandler");
    return RemoveHandler();
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::RequestSetupInterface(IID iid, VARIANT* pSetup)
try
{
    QV_PROFILE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pSetup);
    VariantInit(pSetup);
    QV_REQUIRE_HANDLER();

    CComPtr<IUnknown> pInterface;
    hr = pHandler->GetSetupInterface(iid, &pInterface);
    if (SUCCEEDED(hr))
        return CComVariant(pInterface.Get()).Detach(pSetup);
    if (IsFirstReportOf(iid))
        QV_LOG_INFO(L"setup interface %s not available", DescribeGuid(iid));
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::EndSetup()
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_REQUIRE_HANDLER();
    hr = QV_LOG_IF_FAILED_AS("call", "m_pCurrentContentHandler->EndSetup()", pHandler->EndSetup());
    if (FAILED(hr))
        return hr;
    QV_RETURN_IF_FAILED(InternalUpdateSettings());
    return S_OK;
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::RequestSettingsInterface(IID iid, VARIANT* pSettings)
try
{
    if (!pSettings)
        return E_POINTER;
    VariantInit(pSettings);

    CComPtr<IUnknown> pAccessor;
    const HRESULT hr = RequestSettingsAccessor(iid, reinterpret_cast<void**>(&pAccessor));
    if (SUCCEEDED(hr))
        CComVariant(pAccessor.Get()).Detach(pSettings);
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::RequestRuntimeControlInterface(IID iid, VARIANT* pRuntimeControl)
try
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL(pRuntimeControl);
    VariantInit(pRuntimeControl);
    QV_REQUIRE_HANDLER();

    CComPtr<IUnknown> pInterface;
    const HRESULT hr = pHandler->GetRuntimeControlInterface(iid, &pInterface);
    if (SUCCEEDED(hr))
        return CComVariant(pInterface.Get()).Detach(pRuntimeControl);
    if (IsFirstReportOf(iid))
        QV_LOG_INFO(L"runtime control interface %s not available", DescribeGuid(iid));
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::IsInterfaceSupported(IID iid, VARIANT_BOOL* pbSupported)
{
    QV_PROFILE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(pbSupported);
    *pbSupported = ToVariantBool(HandlerSupports(iid));
    return S_OK;
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::RegisterContentHandlerFactory(IQVPCContentHandlerFactory* pFactory,
                                                                       long lFlags, long* plCookie)
try
{
    if (!pFactory)
        return E_POINTER;
    CComPtr<IQVPCAdvancedContentHandlerFactory> pAdvancedFactory;
    const HRESULT hr = pFactory->QueryInterface(IID_PPV_ARGS(&pAdvancedFactory));
    m_factories.Register(pAdvancedFactory, lFlags, plCookie);
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCAdvancedMediaPlayback::UnregisterContentHandlerFactory(long lCookie)
{
    return m_factories.Unregister(lCookie);
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::GetSettingsAccessor(REFIID riid, void** ppSettingsAccessor)
{
    QV_PROFILE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(ppSettingsAccessor);
    *ppSettingsAccessor = nullptr;

    if (const auto pAccessor = m_settingsAccessors.Find(riid))
        return hr = pAccessor->QueryInterface(riid, ppSettingsAccessor);
    QV_LOG_INFO(L"settings accessor %s not available", DescribeGuid(riid));
    return hr = E_NOINTERFACE;
}

STDMETHODIMP CQVPCAdvancedMediaPlayback::GetSettingsContainer(ISharedSettingsContainer** ppSettingsContainer)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"GetSettingsContainer");
    if (!ppSettingsContainer)
        return E_POINTER;
    *ppSettingsContainer = nullptr;
    QV_LOG_SEVERE(L"This method is deprecated and must not be used!");
    return E_NOTIMPL;
}

HRESULT CQVPCAdvancedMediaPlayback::InternalUpdateSettings()
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"InternalUpdateSettings");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    return hr = PushSettingsToHandler();
}
