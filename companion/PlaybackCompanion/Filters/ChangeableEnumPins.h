// A pin enumerator that its client fills.
#pragma once

#include "Outside/SourceGraphBuilder.h"
#include "Platform/Filters/Enumerators.h"

class CChangeableEnumPins : public CSnapshotEnumerator<IChangeableEnumPins, CComPtr<IPin>, IPin, IEnumPins>
{
public:
    CChangeableEnumPins();

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;

    // Also goes back to the first pin.
    STDMETHODIMP Add(IPin* pPin) override;

private:
    using PinVector = std::vector<CComPtr<IPin>>;

    explicit CChangeableEnumPins(std::shared_ptr<PinVector> pPins);

    const std::shared_ptr<PinVector> m_pPins; // Shared with the clones.
};
