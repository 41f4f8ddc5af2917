// The input pin of a filter in which a stream ends: it reports the end to the graph once the filter runs.
#pragma once

#include "Platform/Filters/BaseInputPin.h"

class CRenderedInputPin : public CBaseInputPin
{
public:
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP EndFlush() override;
    HRESULT Active() override;
    HRESULT Run(REFERENCE_TIME start) override;

    bool IsAtEndOfStream() const { return m_atEnd; }

protected:
    using CBaseInputPin::CBaseInputPin;

private:
    void ReportCompletionOnce();

    std::atomic<bool> m_atEnd = false;
    std::mutex m_completionLock;
    bool m_runAnnounced = false;
    bool m_completionReported = false;
};
