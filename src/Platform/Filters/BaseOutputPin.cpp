#include "Platform/Filters/BaseOutputPin.h"

#include "Platform/Filters/MemAllocator.h"

#include <algorithm>

CBaseOutputPin::CBaseOutputPin(CBaseFilter& filter, std::wstring name)
    : CBasePin(filter, std::move(name), PINDIR_OUTPUT)
{
}

HRESULT CBaseOutputPin::Active()
{
    return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive()
{
    return m_pAllocator ? m_pAllocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample)
{
    return m_pAllocator ? m_pAllocator->GetBuffer(ppSample, nullptr, nullptr, 0) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample)
{
    return m_pInput ? m_pInput->Receive(pSample) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    const CComPtr<IPin> pPeer = GetConnected();
    return pPeer ? pPeer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    const CComPtr<IPin> pPeer = GetConnected();
    return pPeer ? pPeer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    const CComPtr<IPin> pPeer = GetConnected();
    return pPeer ? pPeer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    const CComPtr<IPin> pPeer = GetConnected();
    return pPeer ? pPeer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pPeer)
{
    RETURN_IF_FAILED(CBasePin::CheckConnect(pPeer));
    return pPeer->QueryInterface(IID_PPV_ARGS(&m_pInput));
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    return NegotiateAllocator();
}

HRESULT CBaseOutputPin::BreakConnect()
{
    m_pAllocator.Release();
    m_pInput.Release();
    return S_OK;
}

HRESULT CBaseOutputPin::NegotiateAllocator()
{
    return m_pInput ? DecideAllocator(m_pInput, &m_pAllocator) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pInput, IMemAllocator** ppAllocator)
{
    CComPtr<IMemAllocator> pAllocator;
    if (m_bOwnAllocatorFirst && SUCCEEDED(CreateUnknown<CMemAllocator>(&pAllocator)) &&
        SUCCEEDED(TryAllocator(pInput, pAllocator)))
        return pAllocator.CopyTo(ppAllocator);

    pAllocator.Release();
    if (FAILED(pInput->GetAllocator(&pAllocator)) || !pAllocator || FAILED(TryAllocator(pInput, pAllocator)))
    {
        RETURN_IF_FAILED(pAllocator.CoCreateInstance(CLSID_MemoryAllocator));
        RETURN_IF_FAILED(TryAllocator(pInput, pAllocator));
    }
    return pAllocator.CopyTo(ppAllocator);
}

HRESULT CBaseOutputPin::TryAllocator(IMemInputPin* pInput, IMemAllocator* pAllocator)
{
    ALLOCATOR_PROPERTIES request{};
    pInput->GetAllocatorRequirements(&request);
    request.cbAlign = std::max<LONG>(request.cbAlign, 1);

    RETURN_IF_FAILED(DecideBufferSize(pAllocator, &request));
    return pInput->NotifyAllocator(pAllocator, FALSE);
}

HRESULT RequestBuffers(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest, LONG count, LONG size)
{
    if (!pAllocator || !pRequest)
        return E_POINTER;

    pRequest->cBuffers = count;
    pRequest->cbBuffer = size;
    ALLOCATOR_PROPERTIES granted{};
    RETURN_IF_FAILED(pAllocator->SetProperties(pRequest, &granted));
    return granted.cBuffers < count || granted.cbBuffer < size ? E_FAIL : S_OK;
}
