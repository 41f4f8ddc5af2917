/*
 * Merges the samples of several input threads into one output, with m_playedUntil as their common
 * clock. Receive first calls WaitForTurn, which holds a thread on m_stateChanged until the
 * selected track has passed its sample, the selection changes, or a flush or stop lets it go. The
 * winner sets m_delivering and sends under the delivery lock, while the state lock is free for
 * others. Ends of stream and flushes of the inputs are merged into one of each on the output.
 */
#include "Filters/SoundSwitcher.h"

#include "Filters/SwitcherPins.h"
#include "Platform/Filters/Samples.h"
#include "RuntimeLogger/Log.h"

#include <limits>

namespace
{

// No start time lies before this, so timed samples of unselected tracks wait until the selected
// one has sent something.
constexpr REFERENCE_TIME kBeforeAll = std::numeric_limits<REFERENCE_TIME>::min();
constexpr REFERENCE_TIME kAfterAll = std::numeric_limits<REFERENCE_TIME>::max();

} // namespace

CSoundSwitcher::CSoundSwitcher()
    : WithInterfaces(CLSID_KySoundSwitch), m_output(AddPin<CSwitcherOutputPin>(*this)), m_delivery(m_output),
      m_playedUntil(kBeforeAll)
{
    KeepSpareInput();
}

STDMETHODIMP CSoundSwitcher::Stop()
{
    const std::scoped_lock lock(FilterLock());
    const HRESULT hr = CBaseFilter::Stop();

    const std::scoped_lock flushLock(m_flushLock);
    m_flushingInputs.clear();
    Rewind();

    // Taken after Rewind, which locks this non-recursive mutex itself.
    const std::scoped_lock stateLock(m_stateLock);
    // Ends left over from this run would make EndOfStream reach its count too early in the next.
    m_endedInputs.clear();
    return hr;
}

STDMETHODIMP CSoundSwitcher::GetInputCount(LONG* pCount)
{
    const std::scoped_lock lock(m_stateLock);
    return ReturnValue(pCount, static_cast<LONG>(m_inputs.size()));
}

STDMETHODIMP CSoundSwitcher::GetSelectedInput(LONG* pInput)
{
    const std::scoped_lock lock(m_stateLock);
    return ReturnValue(pInput, static_cast<LONG>(m_selected));
}

STDMETHODIMP CSoundSwitcher::SelectInput(LONG input)
{
    const std::scoped_lock lock(m_stateLock);
    if (input < 0 || std::cmp_greater_equal(input, m_inputs.size()) || !m_inputs[input]->IsConnected())
        return E_INVALIDARG;

    m_selected = input;
    // Wakes a held sample of the newly selected track, which need not wait for the former track
    // any longer.
    m_stateChanged.notify_all();
    return S_OK;
}

std::vector<CComPtr<IPin>> CSoundSwitcher::UpstreamPins() const
{
    const std::scoped_lock lock(m_stateLock);
    std::vector<CComPtr<IPin>> pins;
    // Starting one past the selected input puts that one last: with three inputs and input 1
    // selected, the order is 2, 0, 1.
    for (size_t step = 1; step <= m_inputs.size(); ++step)
    {
        if (const CComPtr<IPin> pPeer = m_inputs[(m_selected + step) % m_inputs.size()]->GetConnected())
            pins.push_back(pPeer);
    }
    return pins;
}

CMediaType CSoundSwitcher::RichestInputType() const
{
    const std::scoped_lock lock(m_stateLock);
    CMediaType richest;
    for (CSwitcherInputPin* pInput : m_inputs)
    {
        CMediaType type;
        // More channels are required, not as many, so the first of equal inputs wins.
        if (SUCCEEDED(pInput->ConnectionMediaType(type.Put())) &&
            (!richest.IsValid() || GetWaveFormat(type)->nChannels > GetWaveFormat(richest)->nChannels))
            richest = type;
    }
    return richest;
}

void CSoundSwitcher::KeepSpareInput()
{
    const std::scoped_lock lock(m_stateLock);
    // This also holds for an empty list, which is how the constructor gets the first input, "In0".
    if (std::ranges::all_of(m_inputs, &CBasePin::IsConnected))
        m_inputs.push_back(&AddPin<CSwitcherInputPin>(*this, L"In" + std::to_wstring(m_inputs.size())));
}

HRESULT CSoundSwitcher::Receive(CSwitcherInputPin& input, IMediaSample* pSample)
{
    // A sample dropped in step returns S_OK, so its track keeps on sending; a flush or stop
    // returns its own result.
    if (!WaitForTurn(input, pSample))
        return input.CheckStreaming();

    HRESULT hr = S_OK;
    {
        const std::scoped_lock lock(m_deliveryLock);
        // Checked again, as a flush may have begun between the turn and this lock.
        hr = input.CheckStreaming();
        if (hr == S_OK)
            hr = m_delivery.Deliver(pSample, input.CurrentMediaType());
    }
    const std::scoped_lock lock(m_stateLock);
    // Cleared after a failed delivery too, or every input that is still streaming would wait for
    // ever.
    m_delivering = false;
    m_stateChanged.notify_all();
    return hr;
}

// Holds a sample of an unselected track until the selected one has passed it. True when it is to be delivered.
bool CSoundSwitcher::WaitForTurn(CSwitcherInputPin& input, IMediaSample* pSample)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const bool timed = SUCCEEDED(pSample->GetTime(&start, &stop));

    std::unique_lock lock(m_stateLock);
    m_stateChanged.wait(lock, [&] {
        // Tested before m_delivering, so that a flushing or stopping input gets away even while
        // another one delivers.
        if (input.CheckStreaming() != S_OK)
            return true;
        if (m_delivering)
            return false;
        const CSwitcherInputPin* pSelected = m_inputs[m_selected];
        // With 500 played, a held sample that starts at 400 is let go and one at 500 waits. A
        // selected track that has ended or lost its connection cannot move the clock, so it holds
        // nobody up.
        return pSelected == &input || !timed || start < m_playedUntil || m_endedInputs.contains(pSelected) ||
               !pSelected->IsConnected();
    });
    if (m_inputs[m_selected] != &input || input.CheckStreaming() != S_OK)
        return false;
    // Selected while it waited, behind a sample of the former track that has already covered its time.
    if (timed && m_playedUntil != kAfterAll && stop <= m_playedUntil)
        return false;

    // After a switch at 500, a sample of 400 to 500 is dropped above, while one of 450 to 550 goes
    // out whole and moves the clock to 550. An untimed sample sets kAfterAll, which the test above
    // exempts so that later timed samples still play.
    m_playedUntil = timed ? stop : kAfterAll;
    m_delivering = true;
    m_stateChanged.notify_all();
    return true;
}

// The output ends with the last track, as any of them may still be selected until then.
HRESULT CSoundSwitcher::EndOfStream(CSwitcherInputPin& input)
{
    {
        const std::scoped_lock lock(m_stateLock);
        m_endedInputs.insert(&input);
        m_stateChanged.notify_all();
        // The unconnected spare input never ends and is not counted. With two connected tracks,
        // the first end stops here and the second goes on.
        if (std::cmp_less(m_endedInputs.size(), std::ranges::count_if(m_inputs, &CBasePin::IsConnected)))
            return S_OK;
    }

    // The state lock has been released by now, as the lock order puts it after this one.
    const std::scoped_lock lock(m_deliveryLock);
    return m_delivery.DeliverEndOfStream();
}

HRESULT CSoundSwitcher::NewSegment(const CSwitcherInputPin& input, REFERENCE_TIME start, REFERENCE_TIME stop,
                                   double rate)
{
    std::unique_lock lock(m_stateLock);
    const bool selected = m_inputs[m_selected] == &input;
    lock.unlock();
    return selected ? m_output.DeliverNewSegment(start, stop, rate) : S_OK;
}

// The output flushes for as long as any input does.
HRESULT CSoundSwitcher::BeginFlush(const CSwitcherInputPin& input)
{
    const std::scoped_lock lock(m_flushLock);
    const bool first = m_flushingInputs.empty();
    m_flushingInputs.insert(&input);
    {
        const std::scoped_lock stateLock(m_stateLock);
        // Notifying under the lock reaches a thread that has just tested its condition but does
        // not sleep yet. The input must already report the flush through CheckStreaming, or its
        // thread goes back to waiting.
        m_stateChanged.notify_all();
    }
    return first ? m_output.DeliverBeginFlush() : S_OK;
}

HRESULT CSoundSwitcher::EndFlush(const CSwitcherInputPin& input)
{
    const std::scoped_lock lock(m_flushLock);
    {
        const std::scoped_lock stateLock(m_stateLock);
        // More data may follow a flush, so the track no longer counts as ended.
        m_endedInputs.erase(&input);
    }
    // If inputs A and B flush together, A's end returns here and B's goes on. An end without a
    // beginning, or after Stop has cleared the set, sends nothing.
    if (!m_flushingInputs.erase(&input) || !m_flushingInputs.empty())
        return S_OK;

    Rewind();
    return m_output.DeliverEndFlush();
}

void CSoundSwitcher::Rewind()
{
    const std::scoped_lock deliveryLock(m_deliveryLock);
    m_delivery.Reset();

    const std::scoped_lock stateLock(m_stateLock);
    // Without this, a seek from 900 back to 100 would have the selected track's samples dropped
    // until they pass 900 again.
    m_playedUntil = kBeforeAll;
    m_stateChanged.notify_all();
}
