#include "Platform/Filters/BaseInputPin.h"

#include "Platform/Filters/Samples.h"

CBaseInputPin::CBaseInputPin(CBaseFilter& filter, std::wstring name)
    : WithInterfaces(filter, std::move(name), PINDIR_INPUT)
{
}

STDMETHODIMP CBaseInputPin::BeginFlush()
{
    m_flushing = true;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush()
{
    m_flushing = false;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    const std::scoped_lock lock(Filter().FilterLock());
    if (!m_pAllocator)
        RETURN_IF_FAILED(m_pAllocator.CoCreateInstance(CLSID_MemoryAllocator));
    return m_pAllocator.CopyTo(ppAllocator);
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL readOnly)
{
    if (!pAllocator)
        return E_POINTER;

    const std::scoped_lock lock(Filter().FilterLock());
    m_pAllocator = pAllocator;
    m_readOnly = readOnly;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL; // Which says that there are none.
}

HRESULT CBaseInputPin::GetAllocatorProperties(ALLOCATOR_PROPERTIES* pProperties)
{
    CComPtr<IMemAllocator> pAllocator;
    RETURN_IF_FAILED(CBaseInputPin::GetAllocator(&pAllocator));
    return pAllocator->GetProperties(pProperties);
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* pSample)
try
{
    if (!pSample)
        return E_POINTER;
    if (const HRESULT hr = CheckStreaming(); hr != S_OK)
        return hr;

    const MediaTypePtr pNewType = SampleMediaType(pSample);
    if (!pNewType)
        return S_OK;

    const CMediaType type(*pNewType);
    if (CheckMediaType(&type) == S_OK)
        return SetMediaType(&type);

    Filter().NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
    EndOfStream();
    return VFW_E_INVALIDMEDIATYPE;
}
QV_CATCH_RETURN()

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** ppSamples, LONG count, LONG* pProcessed)
{
    if (!ppSamples || !pProcessed)
        return E_POINTER;

    for (*pProcessed = 0; *pProcessed < count; ++*pProcessed)
    {
        if (const HRESULT hr = Receive(ppSamples[*pProcessed]); hr != S_OK)
            return hr;
    }
    return S_OK;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock()
{
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_flushing = false;
    return m_pAllocator ? m_pAllocator->Decommit() : S_OK;
}

HRESULT CBaseInputPin::CheckStreaming() const
{
    if (Filter().IsStopped())
        return VFW_E_WRONG_STATE;
    return m_flushing ? S_FALSE : S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    m_pAllocator.Release();
    m_readOnly = false;
    return S_OK;
}
