// The base of every pin: agreeing on a media type with another pin, and keeping the connection.
#pragma once

#include "Platform/Filters/MediaType.h"
#include "Platform/Filters/Unknown.h"

#include <mutex>
#include <string>
#include <vector>

class CBaseFilter;

class CBasePin : public WithInterfaces<CUnknown, IPin, IQualityControl>
{
public:
    // IPin. A pin's identifier is its name.
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** ppPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pDirection) override;
    STDMETHODIMP QueryId(LPWSTR* pId) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppTypes) override;
    STDMETHODIMP QueryInternalConnections(IPin** ppPins, ULONG* pCount) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IQualityControl. No filter here adapts its quality.
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality quality) override;
    STDMETHODIMP SetSink(IQualityControl* pSink) override;

    // S_OK accepts the type; anything else refuses it.
    virtual HRESULT CheckMediaType(const CMediaType* pType) = 0;

    // The types that the pin proposes, best first; anything but S_OK ends the list. By default there are none.
    virtual HRESULT GetMediaType(int position, CMediaType* pType);

    // Takes the type of a new connection, or a new type while streaming.
    virtual HRESULT SetMediaType(const CMediaType* pType);

    // Called on connected pins, under the filter lock: on leaving Stopped, on entering it, and on entering Running.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    virtual HRESULT Run(REFERENCE_TIME /*start*/) { return S_OK; }

    CBaseFilter& Filter() const { return m_filter; }
    const std::wstring& Name() const { return m_name; }
    CComPtr<IPin> GetConnected() const;
    bool IsConnected() const { return GetConnected() != nullptr; }

    // For the streaming thread, and for others while stopped. Elsewhere use ConnectionMediaType.
    const CMediaType& CurrentMediaType() const { return m_type; }

    // The start of the current segment, as a position in the stream.
    REFERENCE_TIME CurrentStartTime() const { return m_segmentStart; }

protected:
    CBasePin(CBaseFilter& filter, std::wstring name, PIN_DIRECTION direction);

    // The steps of a connection, under the filter lock. BreakConnect undoes both, also after a failed attempt.
    virtual HRESULT CheckConnect(IPin* pPeer);
    virtual HRESULT CompleteConnect(IPin* /*pPeer*/) { return S_OK; }
    virtual HRESULT BreakConnect() { return S_OK; }

    // Tries one type on the receiving pin.
    HRESULT AttemptConnection(IPin* pReceivePin, const CMediaType& type);

    // IPin::ReceiveConnection of the receiving pin, under the filter lock. A pin may bound how long it waits for the
    // answer; after a failure here the receiving pin is not called again for this attempt.
    virtual HRESULT OfferConnection(IPin* pReceivePin, const CMediaType& type);

    std::vector<CMediaType> ProposedTypes();

private:
    HRESULT CheckCanConnect(const IPin* pPeer) const;
    HRESULT BeginConnection(IPin* pPeer, const CMediaType& type);
    void EndConnection();

    CBaseFilter& m_filter;
    const std::wstring m_name;
    const PIN_DIRECTION m_direction;
    std::atomic<REFERENCE_TIME> m_segmentStart = 0;

    mutable std::mutex m_connectionLock; // Guards what follows, so that reading it never waits for a state change.
    CComPtr<IPin> m_pConnected;
    CMediaType m_type;
};

// GetMediaType of a pin that proposes a list of types, or a single one.
HRESULT ProposeTypes(int position, std::span<const CMediaType> types, CMediaType* pType);
HRESULT ProposeSingleType(int position, const CMediaType& type, CMediaType* pType);
