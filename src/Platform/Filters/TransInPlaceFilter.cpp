#include "Platform/Filters/TransInPlaceFilter.h"

#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"

#include <algorithm>

class CTransInPlaceFilter::CInputPin : public CTransformInputPin
{
public:
    explicit CInputPin(CTransInPlaceFilter& filter) : CTransformInputPin(filter), m_inPlace(filter) {}

    HRESULT CheckMediaType(const CMediaType* pType) override
    {
        const HRESULT hr = m_inPlace.CheckInputType(pType);
        const CComPtr<IPin> pDownstream = m_inPlace.Output().GetConnected();
        if (hr != S_OK || !pDownstream || *pType == m_inPlace.Output().CurrentMediaType())
            return hr;
        return pDownstream->QueryAccept(pType);
    }

    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override
    {
        const CComPtr<IMemAllocator> pDownstream = m_inPlace.Output().Allocator();
        return pDownstream ? pDownstream.CopyTo(ppAllocator) : CTransformInputPin::GetAllocator(ppAllocator);
    }

    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL readOnly) override
    {
        RETURN_IF_FAILED(CTransformInputPin::NotifyAllocator(pAllocator, readOnly));
        return m_inPlace.Output().IsConnected() ? m_inPlace.Output().NegotiateAllocator() : S_OK;
    }

private:
    CTransInPlaceFilter& m_inPlace;
};

class CTransInPlaceFilter::COutputPin : public CTransformOutputPin
{
public:
    explicit COutputPin(CTransInPlaceFilter& filter) : CTransformOutputPin(filter), m_inPlace(filter) {}

protected:
    HRESULT DecideAllocator(IMemInputPin* pInput, IMemAllocator** ppAllocator) override
    {
        const CComPtr<IMemAllocator> pUpstream = m_inPlace.Input().Allocator();
        if (m_inPlace.CanUseInputBuffers() &&
            SUCCEEDED(pInput->NotifyAllocator(pUpstream, m_inPlace.Input().IsReadOnly())))
            return pUpstream.CopyTo(ppAllocator);
        return CTransformOutputPin::DecideAllocator(pInput, ppAllocator);
    }

    // The upstream pin has to take over a type or an allocator that the downstream pin insisted on.
    HRESULT CompleteConnect(IPin* pPeer) override
    {
        RETURN_IF_FAILED(CTransformOutputPin::CompleteConnect(pPeer));

        CTransformInputPin& input = m_inPlace.Input();
        const bool sameType = input.CurrentMediaType() == CurrentMediaType();
        if (sameType && (input.Allocator() == Allocator() || !m_inPlace.CanUseInputBuffers()))
            return S_OK;

        const CComQIPtr<IFilterGraph2> pGraph(m_inPlace.GetFilterGraph());
        if (!pGraph)
            return sameType ? S_OK : VFW_E_NOT_IN_GRAPH;
        return pGraph->ReconnectEx(&input, &CurrentMediaType());
    }

private:
    CTransInPlaceFilter& m_inPlace;
};

CTransInPlaceFilter::CTransInPlaceFilter(const CLSID& classId, bool modifiesData)
    : CTransformFilter(classId), m_modifiesData(modifiesData)
{
    CreatePins<CInputPin, COutputPin>(*this);
}

HRESULT CTransInPlaceFilter::CheckTransform(const CMediaType* pInput, const CMediaType* pOutput)
{
    if (*pInput == *pOutput)
        return S_OK;

    const CComPtr<IPin> pUpstream = Input().GetConnected();
    return pUpstream && CheckInputType(pOutput) == S_OK ? pUpstream->QueryAccept(pOutput) : S_FALSE;
}

HRESULT CTransInPlaceFilter::GetMediaType(int position, CMediaType* pType)
{
    if (position == 0)
        return Input().ConnectionMediaType(pType->Put());

    // Then whatever else could come in.
    auto others = OfferedTypes(Input().GetConnected());
    std::erase_if(others, [this](const CMediaType& type) { return CheckInputType(&type) != S_OK; });
    return ProposeTypes(position - 1, others, pType);
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    ALLOCATOR_PROPERTIES input{};
    RETURN_IF_FAILED(Input().GetAllocatorProperties(&input));
    return RequestBuffers(pAllocator, pRequest, std::max<LONG>(pRequest->cBuffers, 1),
                          std::max<LONG>(input.cbBuffer, 1));
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* pSample)
{
    if (!CanUseInputBuffers() || Input().Allocator() != Output().Allocator())
        return CTransformFilter::Receive(pSample);

    return DeliverTransformed(TransformInPlace(pSample), pSample);
}

HRESULT CTransInPlaceFilter::Transform(IMediaSample* pInput, IMediaSample* pOutput)
{
    RETURN_IF_FAILED(SetSampleData(pOutput, SampleData(pInput)));
    if (const MediaTypePtr pType = SampleMediaType(pInput))
        RETURN_IF_FAILED(pOutput->SetMediaType(pType.get()));
    return TransformInPlace(pOutput);
}

bool CTransInPlaceFilter::CanUseInputBuffers() const
{
    return Input().Allocator() && !(m_modifiesData && Input().IsReadOnly());
}
