// Frame stepping of an EVR presenter. A step of n passes over n - 1 frames and presents the next one; it is complete
// when that frame has been released, and frames that follow are held back. Runs under the presenter's lock.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Presentation/Evr/PresenterState.h"

#include <deque>

class IFrameStepOwner
{
public:
    virtual HRESULT DeliverSample(IMFSample* pSample, bool bRepaint) = 0;
    virtual void DiscardSample(IMFSample* pSample) = 0; // It will not be presented.
    virtual void NotifyEvent(long lEventCode, LONG_PTR param1, LONG_PTR param2) = 0;
    virtual bool IsScrubbing() const = 0;
    virtual IMFClock* Clock() const = 0; // May be null.

protected:
    ~IFrameStepOwner() = default;
};

class CFrameStepper
{
public:
    CFrameStepper(IFrameStepOwner& owner, const PresenterIdentity& identity);

    FrameStepState State() const { return m_eFrameStepState; }

    // The counts of successive requests add up.
    void PrepareFrameStep(ULONG ulSteps);

    // The clock runs: begins a waiting step or, when there is no step, delivers the frames still held.
    HRESULT StartFrameStep();

    // Takes every new frame while a step is in force.
    HRESULT DeliverFrameStepSample(IMFSample* pSample);

    void OnSampleReturned(IMFSample* pSample);

    // The held frames stay held.
    void CancelFrameStep();
    void DiscardHeldSamples();

private:
    CComPtr<IMFSample> TakeHeldSample();
    bool IsSampleLate(IMFSample* pSample) const;
    void CompleteFrameStep(IMFSample* pSample);

    IFrameStepOwner& m_owner;
    const wchar_t* const kLogCategory;
    PresenterMember<FrameStepState, PresenterStateConverter> m_eFrameStepState;
    PresenterMember<ULONG> m_ulFrameSteps;
    std::deque<CComPtr<IMFSample>> m_listFrameStepSamples;
    const IUnknown* m_pFrameStepSampleNoRef = nullptr; // A reference would keep the sample from coming back.
};
