// The editing engine's errors and events: the host's settings for them, its callbacks, and the stop that may follow.
#include "ContentHandlers/Timeline/QVPCTimelineContentHandler.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace Method = QVPC::EEErrorHandlingMethod;

namespace
{
// Text that is neither of the two continue methods reads as BREAK, because SetErrorHandlingMethod
// stores what it is given without comparing it to the known names.
QVPC_EE_ERROR_HANDLING_METHOD NumberOfMethod(const CComBSTR& bstrMethod)
{
    if (bstrMethod == Method::ContinueSkip)
        return QVPC_EE_ERROR_HANDLING_CONTINUE_SKIP;
    return bstrMethod == Method::ContinueFillBlack ? QVPC_EE_ERROR_HANDLING_CONTINUE_FILL_BLACK
                                                   : QVPC_EE_ERROR_HANDLING_BREAK;
}

// The fallback differs from NumberOfMethod's: a number outside the known ones becomes
// ContinueFillBlack.
const wchar_t* IdentifierOfMethod(QVPC_EE_ERROR_HANDLING_METHOD eMethod)
{
    if (eMethod == QVPC_EE_ERROR_HANDLING_BREAK)
        return Method::Break;
    return eMethod == QVPC_EE_ERROR_HANDLING_CONTINUE_SKIP ? Method::ContinueSkip : Method::ContinueFillBlack;
}
} // namespace

// The copy is made before the lock is released, so callers can use it while another thread
// replaces the member. The mutex is not recursive: code that already holds it must not call this
// method or ReportsErrorsOnly.
CComBSTR CQVPCTimelineContentHandler::CopyErrorHandlingMethod()
{
    const std::scoped_lock lock(m_csErrorHandling);
    return m_bstrErrorHandlingMethod;
}

bool CQVPCTimelineContentHandler::ReportsErrorsOnly()
{
    const std::scoped_lock lock(m_csErrorHandling);
    return m_bReportErrorsOnly;
}

STDMETHODIMP CQVPCTimelineContentHandler::SetErrorHandlingMethod(BSTR bstrMethod)
try
{
    // COM often treats a null BSTR as an empty string, but here it is refused.
    QV_RETURN_IF_NULL(bstrMethod);
    QV_LOG_INFO(L"%s", bstrMethod);
    const std::scoped_lock lock(m_csErrorHandling);
    // The copy is allocated before the member changes, so if that throws, the former method stays
    // in force.
    m_bstrErrorHandlingMethod = CComBSTR(bstrMethod);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandler::GetErrorHandlingMethod(BSTR* pbstrMethod)
{
    const std::scoped_lock lock(m_csErrorHandling);
    // The caller gets its own copy and has to free it.
    return m_bstrErrorHandlingMethod.CopyTo(pbstrMethod);
}

STDMETHODIMP CQVPCTimelineContentHandler::SetReportErrorsOnly(VARIANT_BOOL bErrorsOnly)
{
    QV_LOG_INFO(L"%s", bErrorsOnly ? L"true" : L"false");
    const std::scoped_lock lock(m_csErrorHandling);
    // VARIANT_TRUE is -1, but callers may pass 1; comparing with VARIANT_FALSE takes both as true.
    m_bReportErrorsOnly = bErrorsOnly != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCTimelineContentHandler::GetReportErrorsOnly(VARIANT_BOOL* pbErrorsOnly)
{
    return PresetOut(pbErrorsOnly, ToVariantBool(ReportsErrorsOnly()));
}

STDMETHODIMP CQVPCTimelineContentHandler::get_ErrorHandlingMethod(QVPC_EE_ERROR_HANDLING_METHOD* peMethod)
try
{
    return PresetOut(peMethod, NumberOfMethod(CopyErrorHandlingMethod()));
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandler::put_ErrorHandlingMethod(QVPC_EE_ERROR_HANDLING_METHOD eMethod)
try
{
    // Goes through the text setter, so that locking and logging stay in one place.
    return SetErrorHandlingMethod(CComBSTR(IdentifierOfMethod(eMethod)));
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandler::get_ReportErrorsOnly(long* plErrorsOnly)
{
    // This interface uses 1 for true, where the setup interface uses VARIANT_TRUE, which is -1.
    return PresetOut(plErrorsOnly, ReportsErrorsOnly() ? 1 : 0);
}

STDMETHODIMP CQVPCTimelineContentHandler::put_ReportErrorsOnly(long lErrorsOnly)
{
    // The lowest bit decides: 1 and -1 turn the setting on, 0 and 2 turn it off.
    return SetReportErrorsOnly(ToVariantBool(lErrorsOnly & 1));
}

STDMETHODIMP CQVPCTimelineContentHandler::RegisterCallback(VARIANT varCallback, long* plRegisterId)
{
    return m_CallbackRegistry.RegisterCallback(varCallback, plRegisterId);
}

STDMETHODIMP CQVPCTimelineContentHandler::UnregisterCallback(long lRegisterId)
{
    return m_CallbackRegistry.UnregisterCallback(lRegisterId);
}

STDMETHODIMP CQVPCTimelineContentHandler::OnFileStreamError(BSTR bstrFileName, LONG nStreamID, LONG eEvent,
                                                            BSTR bstrDescription)
try
{
    // Null strings are replaced for the log alone; the callbacks get the engine's own arguments.
    QV_LOG_INFO(L"eEvent=%d, bstrFileName=%s, nStreamID=%d, bstrDescription=%s", eEvent,
                MaskUrlCredentials(CComUtils::NullToEmpty(bstrFileName)), nStreamID,
                CComUtils::NullToEmpty(bstrDescription));
    return OnEditingEngineErrorOrEvent(bstrFileName, GUID_NULL, nStreamID, eEvent, bstrDescription);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandler::OnContentError(GUID guidContent, LONG eEvent, BSTR bstrDescription)
try
{
    QV_LOG_INFO(L"eEvent=%d, bstrDescription=%s", eEvent, CComUtils::NullToEmpty(bstrDescription));
    // A content error is identified by its GUID, a file stream error by file name and stream with
    // GUID_NULL. The temporary string lives until the call, and with it the callbacks, has
    // returned.
    return OnEditingEngineErrorOrEvent(CComBSTR(L""), guidContent, 0, eEvent, bstrDescription);
}
QV_CATCH_RETURN()

HRESULT CQVPCTimelineContentHandler::OnEditingEngineErrorOrEvent(BSTR bstrFileName, const GUID& guidContent,
                                                                 LONG nStreamID, LONG eEvent, BSTR bstrDescription)
{
    // The setting holds back plain events; real errors pass whatever it says. An event held back
    // here cannot lead to a stop either.
    if (eEvent == EditingEngine_NoError && ReportsErrorsOnly())
    {
        QV_LOG_INFO(L"Event will not be reported.");
        return S_OK;
    }

    // Working on a copy also means that no lock is held during the callbacks, so a callback may
    // call the error handling setters without a deadlock.
    CComBSTR bstrMethod = CopyErrorHandlingMethod(); // The event callback may replace it, for this report only.
    // The error callback's answer has no effect; the event callback below is the one that can
    // change the method.
    long lUnusedAnswer = 0;
    m_CallbackRegistry.CallEditingEngineErrorCallback(eEvent, bstrFileName, guidContent, nStreamID, bstrDescription,
                                                      &lUnusedAnswer);
    const CComBSTR bstrEvent(EffectsEngineEventToString(eEvent));
    // The callback gets the address of the copy's string and can exchange it. If ContinueSkip is
    // stored and the callback writes Break, this report stops playback, and the next one starts
    // from ContinueSkip again.
    m_CallbackRegistry.CallEditingEngineEventCallback(bstrEvent, bstrFileName, guidContent, nStreamID, bstrDescription,
                                                      &bstrMethod.m_str);

    // Stopping waits for the streaming threads, and this is one of them.
    if (bstrMethod == Method::Break)
        PostAsyncWindowMessage(EngineMessage_AbortPlayback, 0, 0);
    // The engine is told of success even if a callback failed or a stop was posted.
    return S_OK;
}
