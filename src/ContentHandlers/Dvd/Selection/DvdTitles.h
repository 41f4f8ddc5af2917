// The titles of a DVD, and the chapters of each. The navigator counts both from 1.
#pragma once

#include "ContentHandlers/Dvd/Selection/QVPCElementSelectionDvd.h"

// Its current element is the stored one, which the handler sets when the navigator reports a new title.
class CDvdTitles : public CQVPCElementSelectionDvd
{
public:
    using CQVPCElementSelectionDvd::CQVPCElementSelectionDvd;

private:
    HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) override;
    HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
    HRESULT _GetElementSubSelection(long lIndex, IUnknown** ppSubSelection) override;
};

class CDvdChapters : public CQVPCElementSelectionDvd
{
public:
    using CQVPCElementSelectionDvd::CQVPCElementSelectionDvd;

private:
    HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
    HRESULT CanSelectNeighbour(Step eStep, VARIANT_BOOL* pbCanSelect) override;
    HRESULT SelectNeighbour(Step eStep) override;

    ULONG TitleNumber() const { return m_lParentElementIndex + 1; }
};
