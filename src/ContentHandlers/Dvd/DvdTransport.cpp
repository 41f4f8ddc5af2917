// Play, pause and stop of a DVD, which depend on its stills and on the operations that the disc prohibits.
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "RuntimeLogger/Log.h"

STDMETHODIMP CQVPCDvdContentHandler::CanPlay(VARIANT_BOOL* pbCanPlay)
{
    QV_RETURN_IF_NULL_OUT(pbCanPlay);
    const std::scoped_lock lock(m_setupLock);
    *pbCanPlay = ToVariantBool(!m_status.IsStill() || m_status.Allows(UOP_FLAG_Still_Off));
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::Play()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    if (!m_status.IsStill() && GetState() != QVPC_CHS_Still)
        return CNavigatorContentHandler::Play();

    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetNavigatorGraphControl(&pMediaControl));
    const HRESULT hr = EndStill();
    if (IsStatePaused() || IsStateStopped())
        return CNavigatorContentHandler::Play(); // The graph has to run as well.

    QV_LOG_INFO(L"Play");
    if (SUCCEEDED(hr))
        FireSimpleSignal(QVPC::Signal::Play);
    SetPlaybackState();
    return hr;
}

// The status is cleared first, so that a still which follows at once is not lost.
HRESULT CQVPCDvdContentHandler::EndStill()
{
    return m_status.EndStill() ? m_navigator.Call(&IDvdControl2::StillOff) : S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::CanPause(VARIANT_BOOL* pbCanPause)
{
    QV_RETURN_IF_NULL_OUT(pbCanPause);
    const std::scoped_lock lock(m_setupLock);
    *pbCanPause =
        ToVariantBool(m_status.Allows(UOP_FLAG_Pause_On) && m_status.IsInMenuOrTitleDomain() && IsStateRunning());
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::Pause()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    return IsStatePaused() ? CQVPCContentHandlerDirectShowBase::Pause() : CNavigatorContentHandler::Pause();
}

HRESULT CQVPCDvdContentHandler::PauseNavigator(bool bPause)
{
    return m_navigator.Call(&IDvdControl2::Pause, bPause);
}

STDMETHODIMP CQVPCDvdContentHandler::CanStop(VARIANT_BOOL* pbCanStop)
{
    QV_RETURN_IF_NULL_OUT(pbCanStop);
    const std::scoped_lock lock(m_setupLock);
    *pbCanStop = ToVariantBool(m_status.Allows(UOP_FLAG_Stop));
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::Stop()
{
    QV_LOG_INFO(L"Stop");
    const std::scoped_lock transportLock(m_transportLock);
    std::unique_lock lock(m_setupLock);
    ReturnToNormalSpeed();
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetNavigatorGraphControl(&pMediaControl));
    if (!IsStateRunning() && !IsStatePaused())
        return GetState() == QVPC_CHS_Uninitialized ? E_FAIL : S_OK;

    const HRESULT hr = StopNavigatorAndGraph(pMediaControl, lock);
    SetState(QVPC_CHS_Stopped);
    FireSimpleSignal(QVPC::Signal::Stop);
    RepaintWindow(false, true);
    return hr;
}

// Only this stop resets the navigator to the start of the disc; when the graph stops for its own reasons, it does not.
HRESULT CQVPCDvdContentHandler::StopNavigatorAndGraph(IMediaControl* pMediaControl,
                                                      std::unique_lock<std::recursive_mutex>& setupLock)
{
    const HRESULT hrResetOnStop = m_navigator.Call(&IDvdControl2::SetOption, DVD_ResetOnStop, TRUE);
    m_navigator.Call(&IDvdControl2::Stop);
    QV_RETURN_IF_FAILED_EXPR(hrResetOnStop);

    if (const HRESULT hr = QV_LOG_IF_FAILED(StopGraphOutsideLock(pMediaControl, setupLock)); FAILED(hr))
        return hr == VFW_E_NOT_CONNECTED ? E_FAIL : hr;
    QV_RETURN_IF_FAILED(m_navigator.Call(&IDvdControl2::SetOption, DVD_ResetOnStop, FALSE));
    return WaitForSolidGraphState();
}
