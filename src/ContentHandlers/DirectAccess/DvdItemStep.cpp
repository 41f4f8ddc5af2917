// Stepping through the angles of a directly accessed DVD, title after title. The graph stays; the library changes what
// its filter plays.
#include "ContentHandlers/DirectAccess/QVPCDvdDirectAccessHandler.h"

#include "ContentHandlerBase/Selection/Results.h"

bool CQVPCDvdDirectAccessHandler::HasNextItem() const
{
    return !m_titles.empty() && (m_nSelectedAngle + 1 < m_titles[m_nSelectedTitle].GetPlayItemCount() ||
                                 m_nSelectedTitle + 1 < std::ssize(m_titles));
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::CanSelectNextItem(VARIANT_BOOL* pbCanSelect)
{
    const std::scoped_lock lock(m_setupLock);
    return PresetOut(pbCanSelect, ToVariantBool(HasNextItem()));
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::CanSelectPrevItem(VARIANT_BOOL* pbCanSelect)
{
    const std::scoped_lock lock(m_setupLock);
    return PresetOut(pbCanSelect, ToVariantBool(HasPrevItem()));
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::SelectNextItem()
try
{
    const std::scoped_lock transportLock(m_transportLock);
    std::unique_lock lock(m_setupLock);
    if (!m_pDvdRipSourceFilterConfig)
        return E_POINTER;
    if (!HasNextItem())
        return E_FAIL;

    if (++m_nSelectedAngle == m_titles[m_nSelectedTitle].GetPlayItemCount())
    {
        ++m_nSelectedTitle;
        m_nSelectedAngle = 0;
    }
    return RestartWithPlayItem(lock);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCDvdDirectAccessHandler::SelectPrevItem()
try
{
    const std::scoped_lock transportLock(m_transportLock);
    std::unique_lock lock(m_setupLock);
    if (!m_pDvdRipSourceFilterConfig)
        return E_POINTER;
    if (!HasPrevItem())
        return E_FAIL;

    if (--m_nSelectedAngle < 0)
    {
        --m_nSelectedTitle;
        m_nSelectedAngle = m_titles[m_nSelectedTitle].GetPlayItemCount() - 1;
    }
    return RestartWithPlayItem(lock);
}
QV_CATCH_RETURN()

HRESULT CQVPCDvdDirectAccessHandler::RestartWithPlayItem(std::unique_lock<std::recursive_mutex>& setupLock)
{
    m_nSelectedAudio = 0;
    m_nSelectedSubpicture = kNoStream;
    QV_PASS_FAILURE(DeselectAllItems());
    SelectStreams();

    // Stopping waits for the streaming threads, whose callbacks into the host may be waiting for the setup lock.
    setupLock.unlock();
    QV_PASS_FAILURE(Stop());
    setupLock.lock();

    // The flags are all that the library learns of the new item, and its filter must not be reading while they change.
    QV_PASS_FAILURE(MapPlaybackItemToDvdRipItemRecursive());
    QV_PASS_FAILURE(m_pDvdRipSourceFilterConfig->UpdateSourceFilter());
    return Play();
}
