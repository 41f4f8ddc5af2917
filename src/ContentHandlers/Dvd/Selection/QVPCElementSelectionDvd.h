// The base of a DVD's selections. They keep nothing of the disc: every query and command goes to the navigator.
#pragma once

#include "ContentHandlers/Dvd/DvdNavigatorLink.h"

class CQVPCElementSelectionDvd : public CQVPCElementSelection
{
public:
    CQVPCElementSelectionDvd(std::wstring_view name, const CDvdNavigatorLink& navigator,
                             CQVPCElementSelection* pParent = nullptr, long lParentElementIndex = -1)
        : CQVPCElementSelection(name, pParent, lParentElementIndex), m_navigator(navigator)
    {
    }

    STDMETHODIMP CanSelectNextElement(VARIANT_BOOL* pbCanSelect) override { return CanStep(Step::Next, pbCanSelect); }
    STDMETHODIMP CanSelectPrevElement(VARIANT_BOOL* pbCanSelect) override { return CanStep(Step::Prev, pbCanSelect); }
    STDMETHODIMP SelectNextElement() override { return DoStep(Step::Next); }
    STDMETHODIMP SelectPrevElement() override { return DoStep(Step::Prev); }

protected:
    enum class Step
    {
        Next,
        Prev
    };

    // These run under m_lock. By default a step selects the neighbour of the current element.
    virtual HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) = 0;
    // Asked only while the navigator is there.
    virtual HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) = 0;
    virtual HRESULT CanSelectNeighbour(Step eStep, VARIANT_BOOL* pbCanSelect);
    virtual HRESULT SelectNeighbour(Step eStep);

    // True when the disc prohibits none of the VALID_UOP_FLAG bits at the moment.
    bool IsValidUserOperation(ULONG ulOperations) const;

    const CDvdNavigatorLink m_navigator;

private:
    HRESULT _GetElementCount(long* plCount) final;
    HRESULT _CanSelectElement(long lIndex, VARIANT_BOOL* pbCanSelect) final;
    HRESULT CanStep(Step eStep, VARIANT_BOOL* pbCanSelect);
    HRESULT DoStep(Step eStep);
    void FollowNavigator();
};
