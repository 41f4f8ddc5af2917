#include "Platform/Filters/BasePin.h"

#include "Platform/Filters/BaseFilter.h"
#include "Platform/Filters/Enumerators.h"
#include "Platform/Filters/PinQueries.h"

#include <iterator>

namespace
{

// These only say that a type did not suit; any other failure is worth reporting when no type does.
bool IsTypeRefusal(HRESULT hr)
{
    return hr == E_FAIL || hr == E_INVALIDARG || hr == VFW_E_TYPE_NOT_ACCEPTED;
}

} // namespace

CBasePin::CBasePin(CBaseFilter& filter, std::wstring name, PIN_DIRECTION direction)
    : WithInterfaces(&filter), m_filter(filter), m_name(std::move(name)), m_direction(direction)
{
}

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pType)
try
{
    const std::scoped_lock lock(m_filter.FilterLock());
    RETURN_IF_FAILED(CheckCanConnect(pReceivePin));

    const CMediaType wanted = pType ? CMediaType(*pType) : CMediaType();
    if (!wanted.IsPartiallySpecified())
        return AttemptConnection(pReceivePin, wanted);

    auto candidates = ProposedTypes();
    std::ranges::move(OfferedTypes(pReceivePin), std::back_inserter(candidates));

    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    for (const CMediaType& candidate : candidates)
    {
        if (!candidate.MatchesPartial(wanted))
            continue;
        const HRESULT hr = AttemptConnection(pReceivePin, candidate);
        if (SUCCEEDED(hr) || hr == VFW_E_TIMEOUT) // A pin that has not answered in time is not asked again.
            return hr;
        if (result == VFW_E_NO_ACCEPTABLE_TYPES && !IsTypeRefusal(hr))
            result = hr;
    }
    return result;
}
QV_CATCH_RETURN()

HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType& type)
{
    HRESULT hr = BeginConnection(pReceivePin, type);
    if (SUCCEEDED(hr))
        hr = OfferConnection(pReceivePin, type);
    if (SUCCEEDED(hr) && FAILED(hr = CompleteConnect(pReceivePin)))
        pReceivePin->Disconnect();
    if (FAILED(hr))
        EndConnection();
    return hr;
}

HRESULT CBasePin::OfferConnection(IPin* pReceivePin, const CMediaType& type)
{
    return pReceivePin->ReceiveConnection(this, &type);
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pType)
try
{
    if (!pType)
        return E_POINTER;
    const std::scoped_lock lock(m_filter.FilterLock());
    RETURN_IF_FAILED(CheckCanConnect(pConnector));

    HRESULT hr = BeginConnection(pConnector, *pType);
    if (SUCCEEDED(hr))
        hr = CompleteConnect(pConnector);
    if (FAILED(hr))
        EndConnection();
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CBasePin::Disconnect()
try
{
    const std::scoped_lock lock(m_filter.FilterLock());
    if (!m_filter.IsStopped())
        return VFW_E_NOT_STOPPED;
    if (!IsConnected())
        return S_FALSE;

    EndConnection();
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CBasePin::CheckCanConnect(const IPin* pPeer) const
{
    if (!pPeer)
        return E_POINTER;
    if (IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    return m_filter.IsStopped() ? S_OK : VFW_E_NOT_STOPPED;
}

HRESULT CBasePin::CheckConnect(IPin* pPeer)
{
    PIN_DIRECTION direction;
    RETURN_IF_FAILED(pPeer->QueryDirection(&direction));
    return direction == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BeginConnection(IPin* pPeer, const CMediaType& type)
{
    RETURN_IF_FAILED(CheckConnect(pPeer));
    if (CheckMediaType(&type) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;

    {
        const std::scoped_lock lock(m_connectionLock);
        m_pConnected = pPeer;
    }
    return SetMediaType(&type);
}

void CBasePin::EndConnection()
{
    BreakConnect();

    CComPtr<IPin> pPeer; // Released outside the lock: it may be the last reference to the other filter.
    const std::scoped_lock lock(m_connectionLock);
    std::swap(pPeer, m_pConnected);
    m_type = CMediaType();
}

CComPtr<IPin> CBasePin::GetConnected() const
{
    const std::scoped_lock lock(m_connectionLock);
    return m_pConnected;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** ppPin)
{
    RETURN_IF_FAILED(GetConnected().CopyTo(ppPin));
    return *ppPin ? S_OK : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pType)
{
    const std::scoped_lock lock(m_connectionLock);
    RETURN_IF_FAILED(CopyMediaType(pType, &m_type));
    return m_pConnected ? S_OK : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;

    pInfo->pFilter = CComPtr<IBaseFilter>(&m_filter).Detach();
    pInfo->dir = m_direction;
    lstrcpynW(pInfo->achName, m_name.c_str(), MAX_PIN_NAME);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pDirection)
{
    return ReturnValue(pDirection, m_direction);
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* pId)
{
    return CopyToTaskString(m_name, pId);
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pType)
try
{
    if (!pType)
        return E_POINTER;
    const CMediaType type(*pType);
    return CheckMediaType(&type) == S_OK ? S_OK : S_FALSE;
}
QV_CATCH_RETURN()

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppTypes)
{
    return CreateUnknown<CEnumMediaTypes>(ppTypes, [pPin = CComPtr<CBasePin>(this)] { return pPin->ProposedTypes(); });
}

std::vector<CMediaType> CBasePin::ProposedTypes()
{
    std::vector<CMediaType> types;
    for (CMediaType type; GetMediaType(static_cast<int>(types.size()), &type) == S_OK;)
        types.push_back(std::exchange(type, {}));
    return types;
}

HRESULT CBasePin::GetMediaType(int, CMediaType*)
{
    return VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::SetMediaType(const CMediaType* pType)
try
{
    const std::scoped_lock lock(m_connectionLock);
    m_type = *pType;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL; // Which says that every input feeds every output.
}

STDMETHODIMP CBasePin::EndOfStream()
{
    return m_direction == PINDIR_INPUT ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP CBasePin::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBasePin::EndFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME, double)
{
    m_segmentStart = start;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::SetSink(IQualityControl*)
{
    return S_OK;
}

HRESULT ProposeTypes(int position, std::span<const CMediaType> types, CMediaType* pType)
{
    if (!pType)
        return E_POINTER;
    if (position < 0 || std::cmp_greater_equal(position, types.size()))
        return VFW_S_NO_MORE_ITEMS;
    return ReturnValue(pType, types[position]);
}

HRESULT ProposeSingleType(int position, const CMediaType& type, CMediaType* pType)
{
    return ProposeTypes(position, {&type, 1}, pType);
}
