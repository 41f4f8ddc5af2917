#include "ContentHandlers/Dvd/Selection/QVPCElementSelectionDvd.h"

#include "RuntimeLogger/Log.h"

bool CQVPCElementSelectionDvd::IsValidUserOperation(ULONG ulOperations) const
{
    CComPtr<IDvdInfo2> pDvdInfo2;
    ULONG ulUOPs = 0;
    return SUCCEEDED(QV_LOG_IF_FAILED_AS("call", "FindFilterInterface(&pDvdInfo2)", m_navigator.Find(&pDvdInfo2))) &&
           SUCCEEDED(QV_LOG_IF_FAILED(pDvdInfo2->GetCurrentUOPS(&ulUOPs))) && !(ulUOPs & ulOperations);
}

// Without a navigator the list is empty.
HRESULT CQVPCElementSelectionDvd::_GetElementCount(long* plCount)
{
    ULONG ulCount = 0;
    if (CComPtr<IDvdInfo2> pDvdInfo2; SUCCEEDED(m_navigator.Find(&pDvdInfo2)))
        QV_PASS_FAILURE(CountElements(pDvdInfo2, ulCount));
    *plCount = ulCount;
    return S_OK;
}

// Without a navigator the answer stays the one that the element had.
HRESULT CQVPCElementSelectionDvd::_CanSelectElement(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    CComPtr<IDvdInfo2> pDvdInfo2;
    QV_PASS_FAILURE(m_navigator.Find(&pDvdInfo2));
    return CanSelect(lIndex, pbCanSelect);
}

HRESULT CQVPCElementSelectionDvd::CanStep(Step eStep, VARIANT_BOOL* pbCanSelect)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;
    QV_LOG_OUT_PARAMETER(pbCanSelect);

    const std::scoped_lock lock(m_lock);
    QV_RETURN_IF_FAILED(RefreshEnabled());
    return hr = CanSelectNeighbour(eStep, pbCanSelect);
}

HRESULT CQVPCElementSelectionDvd::DoStep(Step eStep)
{
    QV_LOG_INFO(eStep == Step::Next ? L"SelectNextElement" : L"SelectPrevElement");
    const std::scoped_lock lock(m_lock);
    QV_RETURN_IF_FAILED(Refresh());
    QV_RETURN_IF_FALSE(m_bIsValid, E_UNEXPECTED);
    return SelectNeighbour(eStep);
}

HRESULT CQVPCElementSelectionDvd::CanSelectNeighbour(Step eStep, VARIANT_BOOL* pbCanSelect)
{
    FollowNavigator();
    return eStep == Step::Next ? CQVPCElementSelection::CanSelectNextElement(pbCanSelect)
                               : CQVPCElementSelection::CanSelectPrevElement(pbCanSelect);
}

HRESULT CQVPCElementSelectionDvd::SelectNeighbour(Step eStep)
{
    FollowNavigator();
    return eStep == Step::Next ? CQVPCElementSelection::SelectNextElement()
                               : CQVPCElementSelection::SelectPrevElement();
}

// Steps count from the stored index, but the disc's own program also chooses streams and angles.
void CQVPCElementSelectionDvd::FollowNavigator()
{
    if (long lIndex = -1; SUCCEEDED(_GetCurrentElementIndex(&lIndex)) && Contains(lIndex))
        m_lCurrentIndex = lIndex;
}
