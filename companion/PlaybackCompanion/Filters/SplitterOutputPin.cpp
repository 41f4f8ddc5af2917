#include "Filters/SplitterOutputPin.h"

#include "Filters/SystemSplitter.h"
#include "Platform/Filters/PinQueries.h"

namespace
{

std::wstring NameOf(IPin* pPin)
{
    PIN_INFO info{};
    if (FAILED(pPin->QueryPinInfo(&info)))
        return L"Output";
    CComPtr<IBaseFilter>().Attach(info.pFilter);
    return info.achName;
}

} // namespace

CSplitterOutputPin::CSplitterOutputPin(CSystemSplitter& splitter, IPin* pHidden)
    : SeekingForwarder(splitter, NameOf(pHidden), PINDIR_OUTPUT), m_splitter(splitter), m_pHidden(pHidden),
      m_types(OfferedTypes(pHidden)), m_relay(*this)
{
}

STDMETHODIMP CSplitterOutputPin::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags)
try
{
    const auto seek = RepeatableSeek(pCurrent, currentFlags, pStop, stopFlags);
    const bool moves = (currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    return moves ? m_splitter.Reposition(*this, seek) : m_splitter.ChangeAllStreams(*this, seek);
}
QV_CATCH_RETURN()

STDMETHODIMP CSplitterOutputPin::SetRate(double rate)
{
    return m_splitter.ChangeAllStreams(*this, [rate](IMediaSeeking* pStream) { return pStream->SetRate(rate); });
}

STDMETHODIMP CSplitterOutputPin::Notify(IBaseFilter* pSender, Quality quality)
{
    const CComQIPtr<IQualityControl> pControl(m_pHidden);
    return pControl ? pControl->Notify(pSender, quality) : E_NOTIMPL;
}

HRESULT CSplitterOutputPin::CheckMediaType(const CMediaType* pType)
{
    return m_pHidden ? m_pHidden->QueryAccept(pType) : S_FALSE;
}

HRESULT CSplitterOutputPin::GetMediaType(int position, CMediaType* pType)
{
    return ProposeTypes(position, m_types, pType);
}

void CSplitterOutputPin::Detach()
{
    if (const CComPtr<IPin> pPeer = GetConnected())
        pPeer->Disconnect();
    Disconnect();
    m_pHidden.Release();
}

HRESULT CSplitterOutputPin::CompleteConnect(IPin*)
{
    return m_pHidden->Connect(&m_relay, &CurrentMediaType());
}

HRESULT CSplitterOutputPin::BreakConnect()
{
    if (m_relay.Disconnect() == S_OK)
        m_pHidden->Disconnect();
    return S_OK;
}

HRESULT CSplitterOutputPin::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    return SUCCEEDED(m_pHidden.QueryInterface(ppSeeking)) ? S_OK : E_NOTIMPL;
}

CSplitterOutputPin::CRelayPin::CRelayPin(CSplitterOutputPin& output)
    : CBasePin(output.Filter(), output.Name(), PINDIR_INPUT), m_output(output)
{
}

HRESULT CSplitterOutputPin::CRelayPin::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == IID_IMemInputPin)
        return m_output.GetConnected().QueryInterface(reinterpret_cast<IMemInputPin**>(ppObject));
    return CBasePin::NonDelegatingQueryInterface(iid, ppObject);
}

HRESULT CSplitterOutputPin::CRelayPin::CheckMediaType(const CMediaType* pType)
{
    return *pType == m_output.CurrentMediaType() ? S_OK : Relay(&IPin::QueryAccept, pType);
}
