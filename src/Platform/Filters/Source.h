// The bases of a push source: a filter, and an output pin whose own thread fills and delivers samples.
#pragma once

#include "Platform/Filters/AMThread.h"
#include "Platform/Filters/BaseOutputPin.h"

class CSource : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

protected:
    using WithInterfaces::WithInterfaces;
};

// The thread exists between Active and Inactive.
class CSourceStream : public CBaseOutputPin, protected CAMThread
{
public:
    HRESULT Active() override;
    HRESULT Inactive() override;

    // By default the pin offers and accepts just the type of the one-argument GetMediaType.
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;

protected:
    enum Command : DWORD
    {
        CMD_RUN,
        CMD_STOP,
        CMD_EXIT
    };

    using CBaseOutputPin::CBaseOutputPin;

    virtual HRESULT GetMediaType(CMediaType* pType) = 0;

    // Called on the pin's thread, never with the filter lock. S_OK delivers the sample and S_FALSE ends the stream; a
    // failure ends it and sends EC_ERRORABORT. A long wait in here must also end on GetRequestHandle.
    virtual HRESULT FillBuffer(IMediaSample* pSample) = 0;

    // Called on the pin's thread whenever it starts to deliver: the place to announce a segment.
    virtual HRESULT OnThreadStartPlay() { return S_OK; }

    // For seeking: flushes downstream, runs the action while the thread is idle, and starts delivering again. When the
    // filter is stopped it only runs the action. Takes the filter lock.
    template <class Action>
    void FlushAndRestart(Action&& action)
    {
        const std::scoped_lock lock(Filter().FilterLock());
        BeginRestart();
        action();
        EndRestart();
    }

private:
    void BeginRestart();
    void EndRestart();
    void ThreadProc() override;
    HRESULT DeliverUntilRequest();
};
