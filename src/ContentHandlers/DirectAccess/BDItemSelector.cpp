// How the host chooses the title, the angle and the audio stream that the Blu-ray graph is built for.
#include "ContentHandlers/DirectAccess/QVPCBDDirectAccessHandler.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "RuntimeLogger/Log.h"

HRESULT CQVPCBDDirectAccessHandler::CheckSelection(const QVRuntimeLogger::CallSite& site, bool bAngle) const
{
    if (!((m_nSelectedTitle >= 0) && (static_cast<size_t>(m_nSelectedTitle) < m_titles.size())))
    {
        QVRuntimeLogger::LogFailedCheck(
            site, "(m_nSelectedTitle >= 0) && (static_cast<size_t>(m_nSelectedTitle) < m_titles.size()) is false");
        return E_UNEXPECTED;
    }
    const CDirectAccessItem::List& angles = m_titles[m_nSelectedTitle].angles;
    if (bAngle && !angles.empty() &&
        !((m_nSelectedAngle >= 0) && (static_cast<size_t>(m_nSelectedAngle) < angles.size())))
    {
        QVRuntimeLogger::LogFailedCheck(site, "(m_nSelectedAngle >= 0) && (static_cast<size_t>(m_nSelectedAngle) < "
                                              "m_titles[m_nSelectedTitle].angles.size()) is false");
        return E_UNEXPECTED;
    }
    return S_OK;
}

STDMETHODIMP CQVPCBDDirectAccessHandler::get_TitleCount(long* plCount)
{
    return PresetOut(plCount, static_cast<long>(m_titles.size()));
}

STDMETHODIMP CQVPCBDDirectAccessHandler::put_SelectTitle(long lIndex)
{
    if (lIndex < 0 || lIndex >= std::ssize(m_titles))
        return E_INVALIDARG;

    const std::scoped_lock lock(m_setupLock);
    m_nSelectedTitle = lIndex;
    m_nSelectedAngle = 0;
    m_nSelectedAudio = 0;
    return S_OK;
}

STDMETHODIMP CQVPCBDDirectAccessHandler::get_CurrentTitleAngleCount(long* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = 0;

    const std::scoped_lock lock(m_setupLock);
    QV_PASS_FAILURE(CheckSelection(QV_CALL_SITE, false));
    *plCount = static_cast<long>(m_titles[m_nSelectedTitle].angles.size());
    return S_OK;
}

STDMETHODIMP CQVPCBDDirectAccessHandler::put_SelectAngle(long lIndex)
{
    const std::scoped_lock lock(m_setupLock);
    QV_PASS_FAILURE(CheckSelection(QV_CALL_SITE, false));
    if (m_titles[m_nSelectedTitle].angles.empty())
    {
        m_nSelectedAngle = 0;
        return S_OK;
    }

    QV_RETURN_IF_FALSE((lIndex >= 0) && (static_cast<size_t>(lIndex) < m_titles[m_nSelectedTitle].angles.size()),
                       E_INVALIDARG);
    m_nSelectedAngle = lIndex;
    return S_OK;
}

STDMETHODIMP CQVPCBDDirectAccessHandler::get_CurrentTitleAudioStreamCount(long* plCount)
try
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = 0;

    const std::scoped_lock lock(m_setupLock);
    QV_PASS_FAILURE(CheckSelection(QV_CALL_SITE, true));
    *plCount = static_cast<long>(GetAudioStreams().size());
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCBDDirectAccessHandler::put_SelectAudioStream(long lIndex)
try
{
    const std::scoped_lock lock(m_setupLock);
    QV_PASS_FAILURE(CheckSelection(QV_CALL_SITE, true));

    const bool bKnown = lIndex == kNoStream || (lIndex >= 0 && lIndex < std::ssize(GetAudioStreams()));
    if (!bKnown)
    {
        QV_LOG_ERROR(L"ERROR: (lIndex == -1) || ((lIndex >= 0) && "
                     L"(static_cast<size_t>(lIndex) < m_titles[m_nSelectedTitle]%s.audios.size())) is false",
                     m_titles[m_nSelectedTitle].angles.empty() ? L"" : L".angles[m_nSelectedAngle]");
        return E_INVALIDARG;
    }
    m_nSelectedAudio = lIndex;
    return S_OK;
}
QV_CATCH_RETURN()
