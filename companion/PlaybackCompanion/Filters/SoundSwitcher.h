// "Zolt Sound Switcher": passes on one of several uncompressed audio tracks, converted to one output type. The other
// tracks are dropped in step with the selected one, so that a switch goes on from the same place.
#pragma once

#include "Filters/PcmDelivery.h"
#include "Outside/AudioFilters.h"

#include <condition_variable>
#include <set>

class CSwitcherInputPin;

class CSoundSwitcher : public WithInterfaces<CBaseFilter, IKyStreamSwitch>
{
public:
    CSoundSwitcher();

    STDMETHODIMP Stop() override;

    // IKyStreamSwitch. Only a connected input can be selected.
    STDMETHODIMP GetInputCount(LONG* pCount) override;
    STDMETHODIMP GetSelectedInput(LONG* pInput) override;
    STDMETHODIMP SelectInput(LONG input) override;

    // The pins that feed the inputs, the selected one last.
    std::vector<CComPtr<IPin>> UpstreamPins() const;

    // The type of the connected input with the most channels; invalid when there is none.
    CMediaType RichestInputType() const;

private:
    friend class CSwitcherInputPin;

    void KeepSpareInput();
    HRESULT Receive(CSwitcherInputPin& input, IMediaSample* pSample);
    bool WaitForTurn(CSwitcherInputPin& input, IMediaSample* pSample);
    HRESULT EndOfStream(CSwitcherInputPin& input);
    HRESULT NewSegment(const CSwitcherInputPin& input, REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    HRESULT BeginFlush(const CSwitcherInputPin& input);
    HRESULT EndFlush(const CSwitcherInputPin& input);
    void Rewind();

    using InputSet = std::set<const CSwitcherInputPin*>;

    CBaseOutputPin& m_output;

    // Lock order: filter lock, flush lock, delivery lock, state lock.
    std::mutex m_flushLock;
    InputSet m_flushingInputs;

    std::mutex m_deliveryLock;
    CPcmDelivery m_delivery;

    mutable std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    std::vector<CSwitcherInputPin*> m_inputs;
    size_t m_selected = 0;
    InputSet m_endedInputs;
    REFERENCE_TIME m_playedUntil; // How far the selected track has been passed on.
    bool m_delivering = false;    // A sample that has had its turn is on its way out: the next waits for it.
};
