// The base of every filter: it owns the pins, and carries the state, the clock and the graph membership.
#pragma once

#include "Platform/Filters/BasePin.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CBaseFilter : public WithInterfaces<CUnknown, IBaseFilter>
{
public:
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;

    // IPersist, IMediaFilter
    STDMETHODIMP GetClassID(CLSID* pClassId) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* pState) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** ppClock) override;

    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** ppPins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    int GetPinCount() const;
    CBasePin* GetPin(int index) const; // Null outside the range.

    // Serialises state changes and connections. A state change may wait for a streaming thread while holding it, so
    // nothing else in this class needs it.
    std::recursive_mutex& FilterLock() { return m_filterLock; }

    FILTER_STATE State() const { return m_state; }
    bool IsStopped() const { return m_state == State_Stopped; }
    IFilterGraph* GetFilterGraph() const { return m_pGraph; }

    // The clock's time since the start given to Run; VFW_E_NO_CLOCK without a clock.
    HRESULT StreamTime(REFERENCE_TIME* pTime);

    // Sends an event to the graph; E_NOTIMPL outside one. EC_COMPLETE gets the filter as its second parameter.
    HRESULT NotifyEvent(long code, LONG_PTR parameter1, LONG_PTR parameter2);

protected:
    explicit CBaseFilter(const CLSID& classId);

    // Constructs a pin and appends it. The pin lives as long as the filter.
    template <class Pin, class... Arguments>
    Pin& AddPin(Arguments&&... arguments)
    {
        auto pPin = std::make_unique<Pin>(std::forward<Arguments>(arguments)...);
        Pin& pin = *pPin;
        const std::scoped_lock lock(m_membersLock);
        m_ownedPins.push_back(std::move(pPin));
        m_pins.push_back(&pin);
        return pin;
    }

    // Takes a pin off the list. The object stays, as others may still hold references to it.
    void RemovePin(const CBasePin& pin);

private:
    std::vector<CBasePin*> Pins() const;
    std::vector<CBasePin*> ConnectedPins() const;

    const CLSID m_classId;
    std::recursive_mutex m_filterLock;
    std::atomic<FILTER_STATE> m_state = State_Stopped;
    std::atomic<REFERENCE_TIME> m_start = 0;
    std::atomic<IFilterGraph*> m_pGraph = nullptr; // Not counted: the graph owns the filter.
    std::atomic<IMediaEventSink*> m_pEventSink = nullptr;

    mutable std::mutex m_membersLock; // Guards what follows; never held during a call.
    std::wstring m_name;
    CComPtr<IReferenceClock> m_pClock;
    std::vector<CBasePin*> m_pins;
    std::vector<std::unique_ptr<CBasePin>> m_ownedPins;
};
