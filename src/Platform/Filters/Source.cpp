#include "Platform/Filters/Source.h"

HRESULT CSourceStream::Active()
{
    RETURN_IF_FAILED(CBaseOutputPin::Active());
    RETURN_IF_FAILED(Create());
    return CallWorker(CMD_RUN);
}

HRESULT CSourceStream::Inactive()
{
    // Decommitting first frees a thread that waits for a buffer.
    const HRESULT hr = CBaseOutputPin::Inactive();
    CallWorker(CMD_EXIT);
    Close();
    return hr;
}

HRESULT CSourceStream::CheckMediaType(const CMediaType* pType)
{
    CMediaType own;
    RETURN_IF_FAILED(GetMediaType(&own));
    return own == *pType ? S_OK : S_FALSE;
}

HRESULT CSourceStream::GetMediaType(int position, CMediaType* pType)
{
    return position == 0 ? GetMediaType(pType) : VFW_S_NO_MORE_ITEMS;
}

void CSourceStream::BeginRestart()
{
    if (!ThreadExists())
        return;
    DeliverBeginFlush();
    CallWorker(CMD_STOP);
}

void CSourceStream::EndRestart()
{
    if (!ThreadExists())
        return;
    DeliverEndFlush();
    CallWorker(CMD_RUN);
}

void CSourceStream::ThreadProc()
{
    for (;;)
    {
        const DWORD command = GetRequest();
        Reply(S_OK);
        if (command == CMD_EXIT)
            return;
        if (command != CMD_RUN)
            continue;

        // The error goes first, so that nobody takes the end of the stream for a completion.
        const HRESULT hr = DeliverUntilRequest();
        if (FAILED(hr))
            Filter().NotifyEvent(EC_ERRORABORT, hr, 0);
        if (hr != S_OK)
            DeliverEndOfStream();
    }
}

// S_OK when interrupted, S_FALSE at the end of the stream.
HRESULT CSourceStream::DeliverUntilRequest()
try
{
    RETURN_IF_FAILED(OnThreadStartPlay());
    while (!CheckRequest())
    {
        CComPtr<IMediaSample> pSample;
        if (FAILED(GetDeliveryBuffer(&pSample)))
            break;
        if (const HRESULT hr = FillBuffer(pSample); hr != S_OK)
            return hr;
        if (Deliver(pSample) != S_OK)
            break; // Downstream is flushing or stopped, or has reported its own error.
    }
    return S_OK;
}
QV_CATCH_RETURN()
