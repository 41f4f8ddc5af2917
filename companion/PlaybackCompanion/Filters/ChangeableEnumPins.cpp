/*
 * Keeps the pins in a shared vector, which the base class copies through the function given to it;
 * Add appends to that vector, then resets the enumerator so that the new pin is included.
 */
#include "Filters/ChangeableEnumPins.h"

CChangeableEnumPins::CChangeableEnumPins() : CChangeableEnumPins(std::make_shared<PinVector>()) {}

CChangeableEnumPins::CChangeableEnumPins(std::shared_ptr<PinVector> pPins)
    : CSnapshotEnumerator([pPins] { return *pPins; }), m_pPins(pPins)
{
}

HRESULT CChangeableEnumPins::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == IID_IEnumPins)
        return GetInterface<IEnumPins>(this, ppObject);
    return CSnapshotEnumerator::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CChangeableEnumPins::Add(IPin* pPin)
try
{
    if (!pPin)
        return E_POINTER;
    m_pPins->push_back(pPin);
    return Reset();
}
QV_CATCH_RETURN()
