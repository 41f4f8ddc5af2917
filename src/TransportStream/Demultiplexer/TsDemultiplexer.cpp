#include "TransportStream/Demultiplexer/TsDemultiplexer.h"

#include "TransportStream/Demultiplexer/Diagnostics.h"

#include <utility>

namespace Demultiplexer
{
namespace
{
// Complete samples in a queue.
constexpr size_t kEnoughSamples = 10;
constexpr size_t kEnoughAudioAlone = 5;
constexpr size_t kTooManySamples = 101;
// Teletext is taken in bulk, so that what its output has yet to take lies in one sample, whose bytes count.
constexpr size_t kEnoughTeletextAlone = 64 * 1024;

// The names under which the log knows the ways to select a stream.
const wchar_t* SetterName(Stream stream, const PidRequest& request)
{
    if (stream == Stream::Video)
        return request.type ? L"SetVideoPidAndStreamType" : L"SetVideoPid";
    return request.type ? L"SetAudioPidAndStreamType" : L"SetAudioPid";
}
} // namespace

HRESULT CTsDemultiplexer::SetPid(Stream stream, PidRequest request)
{
    ResetTables();
    if (stream == Stream::Teletext)
    {
        SelectTeletext(request.lPid);
    }
    else
    {
        LogPrintf(LogControl, L"CTsDemultiplexer::%s() => nPid: 0x%04x", SetterName(stream, request), request.lPid);
        Select(stream == Stream::Video ? m_video : m_audio, request);
    }
    AfterDelivery(); // The thread that would have released the input may have lost its stream.
    return GetPid(stream) ? S_OK : S_FALSE;
}

void CTsDemultiplexer::SetAllPids(PidRequest video, PidRequest audio, long lTeletextPid)
{
    const wchar_t* name = video.type ? L"SetAllPidsAndStreamType" : L"SetAllPids";
    LogPrintf(LogControl, L"CTsDemultiplexer::%s() => nVideoPid: 0x%04x, nAudioPid: 0x%04x, nTeletextPid: 0x%04x", name,
              video.lPid, audio.lPid, lTeletextPid);
    ResetTables();
    Select(m_video, video);
    Select(m_audio, audio);
    SelectTeletext(lTeletextPid);
    AfterDelivery();
    DemuxTrace(L"%s\n", name);
}

void CTsDemultiplexer::Select(MediaStream& stream, PidRequest request)
{
    stream.handler.reset();
    stream.type = MediaStreamType_Unknown;
    m_monitor.NotifyAll();
    const auto pid = static_cast<uint16_t>(request.lPid);
    if (pid == 0)
        return;

    stream.handler.emplace(pid);
    if (request.type)
    {
        m_pids[pid].streamType = 0;
        m_pids[pid].mediaType = *request.type;
    }
    if (const auto record = m_pids.find(pid); record != m_pids.end())
    {
        LogPrintf(LogControl, L"CTsDemultiplexer::%s() => Media stream type: %d", SetterName(stream.kind, request),
                  record->second.mediaType);
        SetType(stream, record->second.mediaType);
    }
    EndIfInputEnded(*stream.handler);
}

void CTsDemultiplexer::SelectTeletext(long lPid)
{
    m_teletext.reset();
    if (const auto pid = static_cast<uint16_t>(lPid))
        EndIfInputEnded(m_teletext.emplace(pid));
}

void CTsDemultiplexer::EndIfInputEnded(CStreamHandlerBase& handler)
{
    // A stream that the host chooses or restarts after the input's end gets nothing more, and its pin, which the change
    // has flushed out of its end downstream, would otherwise never end again.
    if (!m_bInputEnded)
        return;
    handler.Samples().SetEndOfStream();
    m_monitor.NotifyAll();
}

void CTsDemultiplexer::SetType(MediaStream& stream, MediaStreamType type)
{
    // What was collected under a type that a table now withdraws would never be taken, and so hold the end back.
    if (type == MediaStreamType_Unknown && stream.handler)
        stream.handler->Reset();
    const bool bTyped = stream.type == MediaStreamType_Unknown && type != MediaStreamType_Unknown;
    stream.type = type;
    if (bTyped && IsFed(stream))
        m_owner.OnStreamTyped(stream.kind);
    m_owner.SetOutputType(stream.kind, type);
}

uint16_t CTsDemultiplexer::GetPid(Stream stream) const
{
    const auto pidOf = [](const auto& handler) -> uint16_t { return handler ? handler->GetPid() : 0; };
    if (stream == Stream::Teletext)
        return pidOf(m_teletext);
    return pidOf(stream == Stream::Video ? m_video.handler : m_audio.handler);
}

void CTsDemultiplexer::UpdateStreamTypeMap(uint16_t pid, PidRecord record)
{
    const MediaStreamType type = record.mediaType;
    if (!m_pids.try_emplace(pid, std::move(record)).second)
        return;

    for (MediaStream* pStream : {&m_audio, &m_video})
    {
        if (!pStream->handler || pStream->handler->GetPid() != pid || pStream->type == type)
            continue;
        LogPrintf(LogControl, L"CTsDemultiplexer::UpdateStreamTypeMap() => Media stream type: %d", type);
        SetType(*pStream, type);
    }
}

void CTsDemultiplexer::ResetTables()
{
    m_psi.Reset();
    m_bTablesComplete = false;
}

void CTsDemultiplexer::SetAutoProgramMode(bool bOn)
{
    m_bAutoProgramMode = bOn;
    if (!bOn && m_autoProgram == AutoProgram::Signalled)
        m_autoProgram = AutoProgram::ToCome; // The host chooses now, and the window is not to undo it.
    m_monitor.NotifyAll(); // An output without a PID may no longer wait for a choice.
    SignalProgramChoice();
    AfterDelivery();
}

// Once a run, when the tables give a whole choice. One that cannot reach the window counts as made, or the outputs
// without a PID, and with every output connected the input too, would wait for it until a stop.
void CTsDemultiplexer::SignalProgramChoice()
{
    if (!m_bAutoProgramMode || m_autoProgram != AutoProgram::ToCome || !m_psi.GetProgramChoice().IsComplete())
        return;
    m_autoProgram = AutoProgram::Signalled;
    if (!m_owner.OnAutoProgramFound())
        EndProgramChoice();
}

// Nothing waits for a choice any more.
void CTsDemultiplexer::EndProgramChoice()
{
    m_autoProgram = AutoProgram::Made;
    m_monitor.NotifyAll();
    AfterDelivery();
}

std::optional<ProgramChoice> CTsDemultiplexer::TakeProgramChoice()
{
    if (m_autoProgram != AutoProgram::Signalled)
        return std::nullopt;
    // A change of PID since the signal has the tables read again, as the host's choice of a teletext page as the stream
    // begins does. Where the host has chosen no stream that the choice would replace, the next complete tables give it.
    const ProgramChoice& choice = m_psi.GetProgramChoice();
    if (!choice.IsComplete() && !m_video.handler && !m_audio.handler)
    {
        m_autoProgram = AutoProgram::ToCome;
        return std::nullopt;
    }
    EndProgramChoice();
    return choice.IsComplete() ? std::optional(choice) : std::nullopt;
}

void CTsDemultiplexer::SetPlaybackSpeed(double dblSpeed, bool bAdjustTimeStamps)
{
    m_dblSpeed = dblSpeed;
    m_bAdjustTimeStamps = bAdjustTimeStamps;
    m_clock.SetRateDivisor(bAdjustTimeStamps ? dblSpeed : 1.0);
    ResetMediaHandlers();
}

ByteSpan CTsDemultiplexer::ProcessInput(ByteSpan bytes, std::vector<CContentAdvisory>& advisoryChanges)
{
    std::unique_lock lock(m_monitor);
    for (MediaStream* pStream : {&m_video, &m_audio})
        pStream->bConnected = m_owner.IsOutputConnected(pStream->kind);

    // The lock goes to a waiting output thread between the slices, which keeps one that waits for the lock from
    // waiting as long as a whole input sample takes: the queue would grow up to its limit. Within a slice the tables
    // that found a change of the advisory are still at work; after it, the callback may change the selection.
    for (;;)
    {
        const ByteSpan slice = bytes.first(std::min(bytes.size(), kInputSlice));
        bytes = bytes.subspan(slice.size());
        Process(slice);
        advisoryChanges = m_psi.TakeAdvisoryChanges();
        if (bytes.empty() || !advisoryChanges.empty())
            break;
        m_monitor.LetWaiterIn(); // A thread that waits for the lock has it now, and gives it back after one sample.
    }

    // An output that the tables leave nothing to deliver ends once they are complete.
    const bool bTablesCompleted = !m_bTablesComplete && m_psi.IsPsiComplete();
    m_bTablesComplete |= bTablesCompleted;
    m_bInputHeld |= HasEnoughBufferedData();
    std::array<bool, kStreams.size()> toDeliver{};
    for (const Stream stream : kStreams)
        toDeliver[static_cast<size_t>(stream)] = bTablesCompleted || CountToDeliver(stream) > 0;
    lock.unlock();

    // Each output thread waits only for something to deliver. Woken here, it finds the lock free; one that is busy
    // delivering costs the call nothing.
    for (const Stream stream : kStreams)
    {
        if (toDeliver[static_cast<size_t>(stream)])
            m_monitor.Notify(ConditionOf(stream));
    }
    return bytes;
}

// Teletext packets are there to take as soon as they have come.
size_t CTsDemultiplexer::CountToDeliver(Stream stream) const
{
    if (stream == Stream::Teletext)
        return m_teletext ? m_teletext->Samples().GetCount() + (m_teletext->Samples().GetOpenSize() > 0 ? 1 : 0) : 0;
    const MediaStream& media = stream == Stream::Video ? m_video : m_audio;
    return media.handler ? media.SampleCount() : 0;
}

void CTsDemultiplexer::OnPacket(ByteSpan packet)
{
    const CTsPacketHeader header(packet);
    if (!header.HasUsablePayload())
        return;

    const auto takes = [&](const auto& handler) { return handler && handler->GetPid() == header.pid; };
    if (takes(m_audio.handler))
    {
        if (m_dblSpeed == 1.0)
            Feed(m_audio, header);
    }
    else if (takes(m_video.handler))
    {
        Feed(m_video, header);
    }
    else if (takes(m_teletext) && m_owner.IsOutputConnected(Stream::Teletext))
    {
        m_teletext->ProcessPacket(packet);
    }
    CollectSection(header);
}

void CTsDemultiplexer::Feed(MediaStream& stream, const CTsPacketHeader& packet)
{
    using enum CMediaStreamHandler::SyncPoint;
    if (!stream.bConnected || stream.type == MediaStreamType_Unknown)
        return;
    const auto syncPoint = stream.type == MediaStreamType_Mpeg2Video ? SequenceHeader : AnyPesPacket;
    if (!stream.handler->ProcessPacket(packet, syncPoint, m_clock))
        DemuxTrace(L"Buffer too large!!!\n");
}

void CTsDemultiplexer::OnSection(ByteSpan section, uint16_t pid, uint8_t tableId)
{
    m_psi.DispatchSection(section, pid, tableId);
    SignalProgramChoice();
}

// The input never feeds a stream of unknown type, and the tables are not read again before the next change of either
// stream or stop; one read then that types the stream takes its output out of its end (see SetType). The null packets'
// PID, which no table names, stands for a stream that is still to be chosen, as the TV graph's is until the channel's
// PIDs are known. Nor does the input feed the audio at a speed other than 1, before the next change of speed.
bool CTsDemultiplexer::IsFed(const MediaStream& stream) const
{
    if (!stream.handler || (stream.kind == Stream::Audio && m_dblSpeed != 1.0))
        return false;
    const bool bUntyped = stream.type == MediaStreamType_Unknown && stream.handler->GetPid() != kNullPacketPid;
    return !bUntyped || !m_bTablesComplete;
}

// Whether an automatic choice may still give a stream without a PID one. Not after the input's end, nor once the choice
// has been made, nor once the complete tables have given none, since they are not read again before the next change or
// stop.
bool CTsDemultiplexer::IsChoiceToCome() const
{
    return m_bAutoProgramMode && !m_bInputEnded && m_autoProgram != AutoProgram::Made &&
           (!m_bTablesComplete || m_psi.GetProgramChoice().IsComplete());
}

// A stream that the input does not feed holds nothing back, as if it had no PID: as an empty queue it would hold the
// input until the other one reached its limit. Nor does one whose output is not connected, which it feeds nothing.
// Teletext holds it only where neither video nor audio is fed, as a paused renderer's would grow with the stream.
bool CTsDemultiplexer::HasEnoughBufferedData() const
{
    const bool bVideo = m_video.bConnected && IsFed(m_video);
    const bool bAudio = m_audio.bConnected && IsFed(m_audio);
    if (bVideo && bAudio)
    {
        const size_t video = m_video.SampleCount();
        const size_t audio = m_audio.SampleCount();
        LogPrintf(LogDetail, L"Video buffer count: %d, audio buffer count: %d", int(video), int(audio));
        return std::min(video, audio) >= kEnoughSamples || std::max(video, audio) >= kTooManySamples;
    }
    if (bAudio)
    {
        LogPrintf(LogDetail, L"Audio buffer count: %d", int(m_audio.SampleCount()));
        return m_audio.SampleCount() >= kEnoughAudioAlone;
    }
    if (bVideo)
    {
        LogPrintf(LogDetail, L"Video buffer count: %d", int(m_video.SampleCount()));
        return m_video.SampleCount() >= kEnoughSamples;
    }
    if (m_teletext && m_owner.IsOutputConnected(Stream::Teletext))
    {
        LogPrintf(LogDetail, L"Teletext bytes: %d", int(m_teletext->Samples().GetOpenSize()));
        return m_teletext->Samples().GetOpenSize() >= kEnoughTeletextAlone;
    }
    if (m_video.handler || m_audio.handler)
        return false;

    // With the tables read and nothing selected, the stream waits for the host's choice; in automatic mode only for a
    // choice that is still to come, which would otherwise hold it for ever.
    return !m_teletext && m_psi.IsPsiComplete() && (!m_bAutoProgramMode || IsChoiceToCome()) &&
           std::ranges::all_of(kStreams, [this](Stream stream) { return m_owner.IsOutputConnected(stream); });
}

void CTsDemultiplexer::WaitForInputRelease()
{
    const std::scoped_lock lock(m_monitor);
    m_bInputWaiting = m_bInputHeld;
    while (m_bInputHeld)
        m_monitor.Wait(kInputCondition);
    m_bInputWaiting = false;
}

// Also at the end of the stream and at a flush, after which the output threads have to look again.
void CTsDemultiplexer::ReleaseInput()
{
    m_bInputHeld = false;
    m_monitor.NotifyAll();
}

void CTsDemultiplexer::AfterDelivery()
{
    if (!m_bInputHeld || HasEnoughBufferedData())
        return;
    m_bInputHeld = false;
    m_monitor.Notify(kInputCondition);
}

CStreamBuffer* CTsDemultiplexer::HandlerQueue(Stream stream)
{
    return const_cast<CStreamBuffer*>(std::as_const(*this).HandlerQueue(stream));
}

const CStreamBuffer* CTsDemultiplexer::HandlerQueue(Stream stream) const
{
    if (stream == Stream::Teletext)
        return m_teletext ? &m_teletext->Samples() : nullptr;
    const MediaStream& media = stream == Stream::Video ? m_video : m_audio;
    return media.handler ? &media.handler->Samples() : nullptr;
}

CStreamBuffer* CTsDemultiplexer::GetQueue(Stream stream)
{
    const bool bTypeKnown =
        stream == Stream::Teletext || (stream == Stream::Video ? m_video : m_audio).type != MediaStreamType_Unknown;
    return bTypeKnown ? HandlerQueue(stream) : nullptr;
}

bool CTsDemultiplexer::IsAtEnd(Stream stream) const
{
    const CStreamBuffer* pQueue = HandlerQueue(stream);
    if (stream == Stream::Teletext)
        return pQueue ? pQueue->IsAtEnd() : m_bInputEnded;
    if (!pQueue)
        return !IsChoiceToCome();
    return pQueue->IsAtEnd() || !IsFed(stream == Stream::Video ? m_video : m_audio);
}

void CTsDemultiplexer::StartRun(StreamSet endedDownstream)
{
    m_bRunning = true;
    m_endedInRun = endedDownstream;
    m_monitor.NotifyAll();
}

// An end that waits goes now, to count at the next run.
void CTsDemultiplexer::EndRun()
{
    m_bRunning = false;
    m_monitor.NotifyAll();
}

bool CTsDemultiplexer::MayEnd(Stream stream)
{
    const auto index = static_cast<size_t>(stream);
    if (!m_outputsAtEnd[index])
    {
        m_outputsAtEnd.set(index);
        WakeOtherOutputs(stream); // Whose ends may wait for this one's.
    }
    if (!m_bRunning)
        return true;
    return std::ranges::none_of(kStreams, [&](Stream other) {
        const auto otherIndex = static_cast<size_t>(other);
        return other != stream && !m_outputsAtEnd[otherIndex] && m_owner.IsOutputConnected(other) &&
               (m_endedInRun[index] || m_endedInRun[otherIndex]);
    });
}

void CTsDemultiplexer::OnOutputEnded(Stream stream)
{
    m_endedInRun.set(static_cast<size_t>(stream));
    WakeOtherOutputs(stream);
}

void CTsDemultiplexer::WakeOtherOutputs(Stream stream)
{
    for (const Stream other : kStreams)
    {
        if (other != stream)
            WakeOutput(other);
    }
}

void CTsDemultiplexer::EndOfStream()
{
    for (const Stream stream : kStreams)
    {
        if (CStreamBuffer* pQueue = HandlerQueue(stream))
            pQueue->SetEndOfStream();
    }
    m_bInputEnded = true;
    ReleaseInput();
}

void CTsDemultiplexer::ResetMediaHandlers()
{
    for (MediaStream* pStream : {&m_video, &m_audio})
    {
        if (!pStream->handler)
            continue;
        pStream->handler->Reset();
        EndIfInputEnded(*pStream->handler);
    }
    m_monitor.NotifyAll();
}

// What comes after a flush or a stop does not go on with the packet that the input was cut in before it.
void CTsDemultiplexer::Flush()
{
    ++m_inputFlushes;
    DropPartialPacket();
    m_bInputEnded = false;
    ResetMediaHandlers();
    if (m_teletext)
        m_teletext->Samples().Reset();
    ReleaseInput();
}

void CTsDemultiplexer::Reset()
{
    m_bRunning = false;
    Flush();
    ResetTables();
    m_clock.SetStreamTime(0);
    m_autoProgram = AutoProgram::ToCome;
}
} // namespace Demultiplexer
