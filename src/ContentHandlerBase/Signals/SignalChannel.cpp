#include "ContentHandlerBase/Signals/SignalChannel.h"

#include "RuntimeLogger/Log.h"

namespace
{

// A host that shuts the handler down from inside PushEvent cannot wait for the thread that is waiting for it. The
// system's thread pool deletes such a helper once the call has returned.
struct RetiredHelper
{
    CModuleLock moduleLock;
    std::unique_ptr<CQVPCSignalHelper> pHelper;
};

void CALLBACK DeleteRetiredHelper(PTP_CALLBACK_INSTANCE, void* pContext)
{
    const std::unique_ptr<RetiredHelper> pRetired(static_cast<RetiredHelper*>(pContext));
    const HRESULT hrCom = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    pRetired->pHelper.reset();
    if (SUCCEEDED(hrCom))
        CoUninitialize();
}

void DeleteLater(std::unique_ptr<CQVPCSignalHelper> pHelper)
{
    // Keeps the DLL mapped for the few instructions after the module lock has gone.
    TP_CALLBACK_ENVIRON environment;
    InitializeThreadpoolEnvironment(&environment);
    SetThreadpoolCallbackLibrary(&environment, GetModule().GetInstance());

    // Should the pool refuse, leaking the helper is all that is safe.
    auto* pRetired = new RetiredHelper{{}, std::move(pHelper)};
    if (!TrySubmitThreadpoolCallback(DeleteRetiredHelper, pRetired, &environment))
        QV_LOG_IF_FAILED(HResultFromLastError());
}

} // namespace

CSignalChannel::~CSignalChannel()
{
    Disconnect();
}

HRESULT CSignalChannel::Connect(IQVCFEventQueue* pQueue, IQVCFEventSender* pSender)
{
    auto pHelper = std::make_unique<CQVPCSignalHelper>();
    QV_RETURN_IF_FAILED(pHelper->Start(pQueue, pSender));
    Replace(std::move(pHelper));
    return S_OK;
}

void CSignalChannel::Disconnect()
{
    Replace(nullptr);
}

HRESULT CSignalChannel::Fire(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2)
{
    const std::scoped_lock lock(m_lock);
    if (!m_pHelper)
        return S_FALSE;
    QV_LOG_INFO(L"Signalling: %s", pszName ? pszName : L"(null)");
    return m_pHelper->FireSignal(pszName, vValue1, vValue2);
}

void CSignalChannel::Replace(std::unique_ptr<CQVPCSignalHelper> pHelper)
{
    {
        const std::scoped_lock lock(m_lock);
        m_pHelper.swap(pHelper);
    }
    if (pHelper && pHelper->IsDeliveringToCaller())
        DeleteLater(std::move(pHelper));
}
