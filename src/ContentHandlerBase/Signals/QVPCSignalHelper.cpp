#include "ContentHandlerBase/Signals/QVPCSignalHelper.h"

#include "ContentHandlerBase/Signals/QVPCEventSignal.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

CQVPCSignalHelper::CQVPCSignalHelper()
    : m_thread("Signal Helper Thread", [this](const Signal& signal) { Dispatch(signal); })
{
}

HRESULT CQVPCSignalHelper::Start(IQVCFEventQueue* pQueue, IQVCFEventSender* pSender)
{
    QV_RETURN_IF_NULL(pQueue);
    QV_RETURN_IF_FAILED(m_queue.Attach(pQueue));
    QV_LOG_IF_FAILED(m_sender.Attach(pSender));
    QV_RETURN_IF_FALSE(m_thread.Start(), E_FAIL);
    return S_OK;
}

HRESULT CQVPCSignalHelper::FireSignal(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2)
try
{
    if (!m_thread.IsRunning())
        return E_FAIL;
    if (IsEmptyString(pszName))
    {
        QV_LOG_ERROR(L"Empty signal names are invalid");
        return S_OK;
    }
    return m_thread.Post({pszName, vValue1, vValue2}) ? S_OK : E_FAIL;
}
QV_CATCH_RETURN()

HRESULT CQVPCSignalHelper::Dispatch(const Signal& signal)
{
    CComPtr<IQVCFEventQueue> pQueue;
    QV_RETURN_IF_FAILED(m_queue.CopyTo(&pQueue));
    CComPtr<IQVCFEventSender> pSender;
    if (m_sender)
        QV_LOG_IF_FAILED(m_sender.CopyTo(&pSender));

    CComPtr<IQVCFEvent> pEvent;
    QV_RETURN_IF_FAILED(
        CQVPCEventSignal::Create(pSender, signal.name.c_str(), signal.vValue1, signal.vValue2, &pEvent));
    return pQueue->PushEvent(pEvent);
}
