/*
 * Feeds a transport stream from a channel stream into the filter graph. The streaming thread calls
 * FillBuffer over and over; each call takes the current channel stream and does one ReadData,
 * whose kind decides whether the sample gets bytes or a notice is acted on. A change of stream or
 * PIDs sets m_bBlockData, and reading then rests until Active or Inactive clears it. In trick play
 * only the bytes inside an access unit go out, and the end of each unit asks the server for the
 * next.
 */
#include "TransportStream/Source/KyTSSourcePin.h"

#include "Platform/Filters/Samples.h"
#include "Public/TransportStreamSource.h"
#include "TransportStream/Source/TrickPlayRules.h"

#include <dvdevcod.h>

namespace
{
constexpr LONG kBufferCount = 3;
// 94,000 bytes, a whole number of 188-byte transport packets.
constexpr LONG kBufferSize = 500 * 188;

constexpr DWORD kReadTimeoutMs = 2000;
constexpr DWORD kWaitWithoutStreamMs = 500;
constexpr DWORD kWaitWhileBlockedMs = 50;

bool HoldsAnnouncedSizes(IQVTVChannelStream& channelStream, long lBufferSize)
{
    long lFirst = 0;
    long lSecond = 0;
    // A failed query counts as sizes that do not fit. With a buffer of 94,000 bytes, 60,000 and
    // 94,000 pass, while 94,001 in either place does not.
    return SUCCEEDED(channelStream.GetDataSizes(&lFirst, &lSecond)) && std::max(lFirst, lSecond) <= lBufferSize;
}
} // namespace

HRESULT CKyTSSourcePin::GetMediaType(CMediaType* pType)
{
    return ReturnValue(pType, CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT));
}

HRESULT CKyTSSourcePin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    return pAllocator && pRequest ? RequestBuffers(pAllocator, pRequest, kBufferCount, kBufferSize) : E_POINTER;
}

HRESULT CKyTSSourcePin::Active()
{
    m_bBlockData = false;
    // A stop has reset the speed. After slow motion, which the server knows nothing of, no notice would pass that on.
    SynchronizeDemultiplexerSpeed();
    return CSourceStream::Active();
}

HRESULT CKyTSSourcePin::Inactive()
{
    // This comes first, as it may be what ends a read that waits for the next access unit.
    if (CComPtr<IQVTVTrickPlayOption> pTrickPlay; SUCCEEDED(GetOption(&pTrickPlay)))
        QV_LOG_IF_FAILED(pTrickPlay->EnableTrickPlay(VARIANT_FALSE));
    SetSpeed(1.0);

    const HRESULT hr = CSourceStream::Inactive();
    // Only after the base class has ended the thread, since a last notice on it may still set the
    // flag.
    m_bBlockData = false;
    return hr;
}

HRESULT CKyTSSourcePin::SetChannelStream(IUnknown* pChannelStream)
{
    const std::scoped_lock lock(m_pinLock);
    m_channelStream.Revoke();

    CComPtr<IQVTVChannelStream> pStream;
    QV_RETURN_IF_FAILED(pChannelStream->QueryInterface(IID_PPV_ARGS(&pStream)));
    QV_RETURN_IF_FAILED(m_channelStream.Attach(pStream));
    // This only marks the change. The streaming thread announces it at its next FillBuffer that is
    // not blocked.
    m_bChannelStreamChanged = true;
    return S_OK;
}

HRESULT CKyTSSourcePin::GetChannelStream(IQVTVChannelStream** ppChannelStream)
{
    const std::scoped_lock lock(m_pinLock);
    return m_channelStream.CopyTo(ppChannelStream);
}

HRESULT CKyTSSourcePin::FillBuffer(IMediaSample* pSample)
{
    QV_RETURN_IF_NULL(pSample);
    // Waits and notices leave the length at zero, so what a reused buffer still holds does not go
    // out as data.
    pSample->SetActualDataLength(0);
    if (m_bBlockData)
        return Idle(kWaitWhileBlockedMs);

    const CComPtr<IQVTVChannelStream> pChannelStream = TakeUpChannelStream();
    return pChannelStream ? Read(*pChannelStream, pSample) : Idle(kWaitWithoutStreamMs);
}

// The stream to read from, if there is one. A new one is announced.
CComPtr<IQVTVChannelStream> CKyTSSourcePin::TakeUpChannelStream()
{
    const std::scoped_lock lock(m_pinLock);
    CComPtr<IQVTVChannelStream> pChannelStream;
    // GetChannelStream takes the same lock again, which the recursive mutex allows. Holding it
    // from here to the reset of the flag keeps a stream set meanwhile from losing its
    // announcement.
    if (SUCCEEDED(GetChannelStream(&pChannelStream)) && m_bChannelStreamChanged)
    {
        AnnounceStreamChange();
        m_bChannelStreamChanged = false;
        m_bTrickPlay = false; // The new stream will not report the end of the former one's trick play.
    }
    return pChannelStream;
}

HRESULT CKyTSSourcePin::Idle(DWORD dwTimeoutMs) const
{
    // A request to the thread, such as a stop, ends the wait early. The S_OK afterwards keeps the
    // stream going, where S_FALSE would end it.
    WaitForSingleObject(GetRequestHandle(), dwTimeoutMs);
    return S_OK;
}

HRESULT CKyTSSourcePin::Read(IQVTVChannelStream& channelStream, IMediaSample* pSample)
{
    const std::span<BYTE> buffer = SampleBuffer(pSample);
    QV_RETURN_IF_FALSE(!buffer.empty(), E_FAIL);
    const auto lSize = static_cast<long>(buffer.size());

    QVTVReadKind eKind = QVTVRead_Nothing;
    long lValue = 0;
    long lWritten = 0;
    // No pin lock is held here, so a read that takes its full two seconds does not hold up
    // SetChannelStream or calls of the options.
    if (FAILED(QV_LOG_IF_FAILED(
            channelStream.ReadData(&eKind, &lValue, buffer.data(), lSize, &lWritten, kReadTimeoutMs))))
        return E_FAIL;

    switch (eKind)
    {
    case QVTVRead_Data:
        QV_RETURN_IF_FALSE(lWritten >= 0 && lWritten <= lSize, E_FAIL);
        // In trick play, bytes outside an access unit are read and dropped: the sample stays
        // empty.
        if (!m_bTrickPlay || m_bInAccessUnit)
            pSample->SetActualDataLength(lWritten);
        return S_OK;
    case QVTVRead_Status:
        QV_RETURN_IF_FALSE(lValue == 0, E_FAIL);
        return S_OK;
    case QVTVRead_SizeNotice:
        // The buffers are not enlarged while streaming, so announced sizes beyond the present one
        // end in an error.
        QV_RETURN_IF_FALSE(HoldsAnnouncedSizes(channelStream, lSize), E_FAIL);
        return S_OK;
    case QVTVRead_EndOfStream:
        return S_FALSE;
    default:
        return FAILED(OnNotice(eKind)) ? E_FAIL : S_OK;
    }
}

HRESULT CKyTSSourcePin::OnNotice(QVTVReadKind eKind)
{
    switch (eKind)
    {
    case QVTVRead_PidsChanged:
        AnnounceStreamChange();
        return S_OK;
    case QVTVRead_TrickPlayBegins:
        m_bTrickPlay = true;
        // Whatever comes before the first AccessUnitBegins is dropped.
        m_bInAccessUnit = false;
        QV_RETURN_IF_FAILED(CallOption(&IQVTVTrickPlayOption::ContinueTrickPlay));
        return QV_LOG_IF_FAILED(SynchronizeDemultiplexerSpeed());
    case QVTVRead_TrickPlayEnds:
        m_bTrickPlay = false;
        return QV_LOG_IF_FAILED(SynchronizeDemultiplexerSpeed());
    case QVTVRead_AccessUnitBegins:
        m_bInAccessUnit = true;
        return S_OK;
    case QVTVRead_AccessUnitEnds:
        m_bInAccessUnit = false;
        RequestNextAccessUnit();
        return S_OK;
    case QVTVRead_NormalSpeedResumed:
        // Changes the pin's own speed only; the demultiplexer is not told here, but when
        // SynchronizeDemultiplexerSpeed next compares the two.
        SetSpeed(1.0);
        return QV_LOG_IF_FAILED(CallOption(&IQVTVTrickPlayOption::EnableTrickPlay, VARIANT_FALSE));
    default:
        return S_OK;
    }
}

void CKyTSSourcePin::AnnounceStreamChange()
{
    m_bBlockData = true;
    Filter().NotifyEvent(EC_KY_STREAM_CHANGE, KyStreamChange_PidsChanged, 0);
    Filter().NotifyEvent(EC_KY_STREAM_CHANGE, KyStreamChange_RestartGraph, 0);
}

HRESULT CKyTSSourcePin::RequestNextAccessUnit()
{
    // Held over both calls, so that no other call of an option through CallOption comes between
    // the skip and the continuation.
    const std::scoped_lock lock(m_pinLock);
    CComPtr<IQVTVTrickPlayOption> pTrickPlay;
    QV_RETURN_IF_FAILED(GetOption(&pTrickPlay));
    LONGLONG llIgnored = 0;
    // The step has the sign of the speed and is at least one: speed 60 gives 4, speed 4 gives 0
    // raised to 1, and speed -30 gives -2.
    QV_RETURN_IF_FAILED(pTrickPlay->SkipAccessUnits(TrickPlay::AccessUnitStep(Speed()), &llIgnored));
    return QV_LOG_IF_FAILED(pTrickPlay->ContinueTrickPlay());
}

double CKyTSSourcePin::Speed() const
{
    const std::scoped_lock lock(m_speedLock);
    return m_dblTrickPlaySpeed;
}

void CKyTSSourcePin::SetSpeed(double dblSpeed)
{
    const std::scoped_lock lock(m_speedLock);
    m_dblTrickPlaySpeed = dblSpeed;
}

void CKyTSSourcePin::AnnounceSpeed()
{
    // Speed 2.0 goes out as 20,000 and -0.5 as -5,000.
    Filter().NotifyEvent(EC_DVD_PLAYBACK_RATE_CHANGE, TrickPlay::ToEventRate(Speed()), 0);
}

HRESULT CKyTSSourcePin::FindDemultiplexer(IKyDemultiplexer** ppDemultiplexer) const
{
    const CComPtr<IPin> pPeer = GetConnected();
    PIN_INFO info{};
    if (!pPeer || FAILED(pPeer->QueryPinInfo(&info)))
        return E_POINTER;

    CComPtr<IBaseFilter> pFilter;
    // QueryPinInfo hands over a counted reference to the filter. Attach takes it without adding
    // another, so it is released on return.
    pFilter.Attach(info.pFilter);
    return pFilter && SUCCEEDED(pFilter.QueryInterface(ppDemultiplexer)) ? S_OK : E_POINTER;
}

HRESULT CKyTSSourcePin::PutDemultiplexerSpeed(double dblSpeed) const
{
    CComPtr<IKyDemultiplexer> pDemultiplexer;
    RETURN_IF_FAILED(FindDemultiplexer(&pDemultiplexer));
    // The flag is false at 0.5 and true at 2.0 or -1.0.
    return pDemultiplexer->put_PlaybackSpeed(dblSpeed, ToVariantBool(TrickPlay::NeedsAccessUnits(dblSpeed)));
}

// Fails where no demultiplexer is connected. Active ignores that, but OnNotice passes it on and
// Read turns it into E_FAIL.
HRESULT CKyTSSourcePin::SynchronizeDemultiplexerSpeed()
{
    CComPtr<IKyDemultiplexer> pDemultiplexer;
    RETURN_IF_FAILED(FindDemultiplexer(&pDemultiplexer));
    double dblDemultiplexerSpeed = 1.0;
    VARIANT_BOOL bAdjustsTimeStamps = VARIANT_FALSE;
    RETURN_IF_FAILED(pDemultiplexer->get_PlaybackSpeed(&dblDemultiplexerSpeed, &bAdjustsTimeStamps));

    // Equal speeds put nothing and raise no event, so repeated notices at one speed stay silent.
    // The event follows only once the demultiplexer has taken the new speed.
    if (const double dblSpeed = Speed(); dblSpeed != dblDemultiplexerSpeed)
    {
        RETURN_IF_FAILED(PutDemultiplexerSpeed(dblSpeed));
        AnnounceSpeed();
    }
    return S_OK;
}
