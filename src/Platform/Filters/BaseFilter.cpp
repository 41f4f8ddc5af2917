#include "Platform/Filters/BaseFilter.h"

#include "Platform/Filters/Enumerators.h"

CBaseFilter::CBaseFilter(const CLSID& classId) : m_classId(classId) {}

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == IID_IMediaFilter || iid == IID_IPersist)
        return GetInterface<IBaseFilter>(this, ppObject);
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* pClassId)
{
    return ReturnValue(pClassId, m_classId);
}

STDMETHODIMP CBaseFilter::Stop()
try
{
    const std::scoped_lock lock(m_filterLock);
    if (m_state.exchange(State_Stopped) == State_Stopped)
        return S_OK;

    HRESULT result = S_OK;
    for (CBasePin* pPin : ConnectedPins())
    {
        const HRESULT hr = pPin->Inactive();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}
QV_CATCH_RETURN()

STDMETHODIMP CBaseFilter::Pause()
try
{
    const std::scoped_lock lock(m_filterLock);
    if (m_state.exchange(State_Paused) != State_Stopped)
        return S_OK;

    for (CBasePin* pPin : ConnectedPins())
    {
        if (const HRESULT hr = pPin->Active(); FAILED(hr))
        {
            Stop();
            return hr;
        }
    }
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start)
try
{
    const std::scoped_lock lock(m_filterLock);
    m_start = start;
    if (IsStopped())
        RETURN_IF_FAILED(Pause());
    if (m_state.exchange(State_Running) == State_Running)
        return S_OK;

    for (CBasePin* pPin : ConnectedPins())
        RETURN_IF_FAILED(pPin->Run(start));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* pState)
{
    return ReturnValue(pState, State());
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* pClock)
{
    CComPtr<IReferenceClock> pOther = pClock;
    const std::scoped_lock lock(m_membersLock);
    std::swap(m_pClock, pOther);
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** ppClock)
{
    const std::scoped_lock lock(m_membersLock);
    return m_pClock.CopyTo(ppClock);
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** ppPins)
{
    return CreateUnknown<CEnumPins>(ppPins, [pFilter = CComPtr<CBaseFilter>(this)] {
        const auto pins = pFilter->Pins();
        return std::vector<CComPtr<IPin>>(pins.begin(), pins.end());
    });
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** ppPin)
{
    if (!id || !ppPin)
        return E_POINTER;
    *ppPin = nullptr;

    const std::scoped_lock lock(m_membersLock);
    const auto found = std::ranges::find_if(m_pins, [id](const CBasePin* pPin) { return pPin->Name() == id; });
    return found == m_pins.end() ? VFW_E_NOT_FOUND : CComPtr<IPin>(*found).CopyTo(ppPin);
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;

    pInfo->pGraph = CComPtr<IFilterGraph>(GetFilterGraph()).Detach();
    const std::scoped_lock lock(m_membersLock);
    lstrcpynW(pInfo->achName, m_name.c_str(), MAX_FILTER_NAME);
    return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name)
try
{
    m_pEventSink = CComQIPtr<IMediaEventSink>(pGraph);
    m_pGraph = pGraph;
    const std::scoped_lock lock(m_membersLock);
    m_name = name ? name : L"";
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

int CBaseFilter::GetPinCount() const
{
    const std::scoped_lock lock(m_membersLock);
    return static_cast<int>(m_pins.size());
}

CBasePin* CBaseFilter::GetPin(int index) const
{
    const std::scoped_lock lock(m_membersLock);
    return index >= 0 && static_cast<size_t>(index) < m_pins.size() ? m_pins[index] : nullptr;
}

HRESULT CBaseFilter::StreamTime(REFERENCE_TIME* pTime)
{
    CComPtr<IReferenceClock> pClock;
    CBaseFilter::GetSyncSource(&pClock);
    if (!pClock)
        return VFW_E_NO_CLOCK;

    RETURN_IF_FAILED(pClock->GetTime(pTime));
    *pTime -= m_start;
    return S_OK;
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR parameter1, LONG_PTR parameter2)
{
    IMediaEventSink* pSink = m_pEventSink;
    if (!pSink)
        return E_NOTIMPL;
    if (code == EC_COMPLETE)
        parameter2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return pSink->Notify(code, parameter1, parameter2);
}

void CBaseFilter::RemovePin(const CBasePin& pin)
{
    const std::scoped_lock lock(m_membersLock);
    std::erase(m_pins, &pin);
}

std::vector<CBasePin*> CBaseFilter::Pins() const
{
    const std::scoped_lock lock(m_membersLock);
    return m_pins;
}

std::vector<CBasePin*> CBaseFilter::ConnectedPins() const
{
    auto pins = Pins();
    std::erase_if(pins, [](const CBasePin* pPin) { return !pPin->IsConnected(); });
    return pins;
}
