// The demultiplexer's core: routes packets to the selected streams' handlers and to the PSI manager, and holds the
// input back while the output pins have enough to deliver.
//
// One lock guards it all. Callers take it (std::scoped_lock lock(core.Lock())) unless a method says otherwise; it comes
// after the filter lock, and no sample is delivered under it.
#pragma once

#include "Platform/Filters/Monitor.h"
#include "TransportStream/Demultiplexer/PsiManager.h"
#include "TransportStream/Pes/StreamHandlers.h"
#include "TransportStream/Psi/PsiSectionSplitter.h"

#include <array>
#include <bitset>

namespace Demultiplexer
{
enum class Stream
{
    Video,
    Audio,
    Teletext
};

inline constexpr std::array kStreams = {Stream::Video, Stream::Audio, Stream::Teletext};
using StreamSet = std::bitset<kStreams.size()>;

// What the core needs of its filter. Called under the core's lock.
class ICoreOwner
{
public:
    virtual bool IsOutputConnected(Stream stream) const = 0;
    virtual void SetOutputType(Stream stream, MediaStreamType type) = 0;
    // The video or audio stream, which had no type, has one, from a table or a caller, and the input feeds it; called
    // before the output is told it. An output that has ended for want of a type is to deliver again.
    virtual void OnStreamTyped(Stream stream) = 0;
    virtual void OnNewTransportStream() = 0;
    // False when the choice cannot reach the thread that is to apply it.
    virtual bool OnAutoProgramFound() = 0;

protected:
    ~ICoreOwner() = default;
};

// A PID, of which the low 16 bits count, and the type that a caller gave for it, if any.
struct PidRequest
{
    long lPid;
    std::optional<MediaStreamType> type;
};

class CTsDemultiplexer : public CPsiSectionSplitter
{
public:
    // Of the input, handed over under the lock at a time. The selection may change between slices.
    static constexpr size_t kInputSlice = 128 * kTsPacketSize;

    explicit CTsDemultiplexer(ICoreOwner& owner) : m_owner(owner) {}

    CMonitor& Lock() { return m_monitor; }

    // S_FALSE for PID 0. Each change starts the reading of the tables anew.
    HRESULT SetPid(Stream stream, PidRequest request);
    void SetAllPids(PidRequest video, PidRequest audio, long lTeletextPid);
    uint16_t GetPid(Stream stream) const; // 0 for none.
    const PidMap& GetPidMap() const { return m_pids; }
    const CPsiManager& Psi() const { return m_psi; }

    // Empties the video and audio queues.
    void SetPlaybackSpeed(double dblSpeed, bool bAdjustTimeStamps);
    double GetPlaybackSpeed() const { return m_dblSpeed; }
    bool AdjustsTimeStamps() const { return m_bAdjustTimeStamps; }
    CStreamClock& Clock() { return m_clock; }

    // Switched on once the tables are complete, the choice is signalled at once: they may not come again. Switched off,
    // a choice signalled before is not applied.
    void SetAutoProgramMode(bool bOn);
    bool GetAutoProgramMode() const { return m_bAutoProgramMode; }
    // For the window that applies the automatic choice: the choice that was signalled, if it is still complete, once a
    // run. From then on no choice is to come before the next stop, even when none was returned; unless the tables are
    // being read again and the host has chosen neither video nor audio, when the next complete tables signal it anew.
    std::optional<ProgramChoice> TakeProgramChoice();

    // For the input pin. Takes the lock itself, and stops after the slice that has changed the content advisory: the
    // changes, which the input hands on without the locks, come before the rest of the bytes, which it returns.
    ByteSpan ProcessInput(ByteSpan bytes, std::vector<CContentAdvisory>& advisoryChanges);
    unsigned InputFlushes() const { return m_inputFlushes; } // Stops included.
    void WaitForInputRelease();                               // Takes the lock itself.
    bool IsInputWaiting() const { return m_bInputWaiting; }   // In its hold, now; without the lock.
    void EndOfStream();
    void Flush();
    void Reset(); // The selection of PIDs stays.

    // For the output pins. Null without a handler, and for video and audio while their type is unknown.
    CStreamBuffer* GetQueue(Stream stream);
    SamplePtr GetNextTeletextSample() { return m_teletext ? m_teletext->GetNextSample() : nullptr; }
    void AfterDelivery();
    // Whether nothing more can come to the output before a flush or a change of its stream or speed: the input has
    // ended and the stream's handler has delivered all it had, or the stream is one that the input does not feed. That
    // is a stream without a PID, unless an automatic choice may still give it one; a chosen stream whose type the
    // complete tables leave unknown; and the audio at a speed other than 1.
    bool IsAtEnd(Stream stream) const;

    // Called with the lock held once. Returns when the stream may have something to deliver, or after any change of
    // the selection, the state or the end of the stream.
    void WaitForWork(Stream stream) { m_monitor.Wait(ConditionOf(stream)); }
    void WakeOutput(Stream stream) { m_monitor.Notify(ConditionOf(stream)); }

    // The graph counts its renderers' completions afresh at each run. A renderer reports one as the run begins if it
    // is at its end, and one at each end that it meets in the run, the first after each flush. So an end that comes to
    // an output in a run in which its renderer has reported a completion already counts as if it were another
    // output's, and once one output has ended in a run, the end of another may be the one that completes the graph.
    // Such an end waits until every other connected output has found its end too, so that the graph completes no
    // earlier than its last output has delivered all it had. While the graph is not running no end waits: it counts at
    // the next run.
    //
    // The filter starts a run after the renderers have begun theirs, naming the outputs that are at their end
    // downstream, and ends it as it pauses or stops.
    void StartRun(StreamSet endedDownstream);
    void EndRun();
    // For an output whose stream is at its end (IsAtEnd), which its thread has found: whether its end may go now.
    bool MayEnd(Stream stream);
    void OnOutputEnded(Stream stream);
    // The output has something to deliver again, or has been flushed, and is to find its end again.
    void LeaveEnd(Stream stream) { m_outputsAtEnd.reset(static_cast<size_t>(stream)); }

    // For the PSI manager.
    void ClearPidMap() { m_pids.clear(); }
    void UpdateStreamTypeMap(uint16_t pid, PidRecord record);
    void ReportNewTransportStream() { m_owner.OnNewTransportStream(); }

private:
    struct MediaStream
    {
        size_t SampleCount() const { return handler->Samples().GetCount(); }

        const Stream kind;
        std::optional<CMediaStreamHandler> handler;
        MediaStreamType type = MediaStreamType_Unknown;
        bool bConnected = false; // As of the current input sample.
    };

    // What the automatic choice has come to in this run.
    enum class AutoProgram
    {
        ToCome,
        Signalled,
        Made
    };

    void OnPacket(ByteSpan packet) override;
    void OnSection(ByteSpan section, uint16_t pid, uint8_t tableId) override;
    void Feed(MediaStream& stream, const CTsPacketHeader& packet);

    CStreamBuffer* HandlerQueue(Stream stream); // Whatever the type.
    const CStreamBuffer* HandlerQueue(Stream stream) const;
    void ResetTables();
    void SignalProgramChoice();
    void EndProgramChoice();
    void Select(MediaStream& stream, PidRequest request);
    void SelectTeletext(long lPid);
    void EndIfInputEnded(CStreamHandlerBase& handler);
    void SetType(MediaStream& stream, MediaStreamType type);
    void ResetMediaHandlers();
    void ReleaseInput();
    bool IsFed(const MediaStream& stream) const;
    bool IsChoiceToCome() const;
    bool HasEnoughBufferedData() const;
    size_t CountToDeliver(Stream stream) const;
    void WakeOtherOutputs(Stream stream);

    // The input waits on the first condition of the monitor, each output thread on one of its own.
    static constexpr size_t kInputCondition = 0;
    static constexpr size_t ConditionOf(Stream stream) { return kInputCondition + 1 + static_cast<size_t>(stream); }

    ICoreOwner& m_owner;
    CMonitor m_monitor; // Notified when there is something to deliver, and when the input is released.
    CPsiManager m_psi{*this};
    PidMap m_pids;
    MediaStream m_video{Stream::Video};
    MediaStream m_audio{Stream::Audio};
    std::optional<CTeletextHandler> m_teletext;
    CStreamClock m_clock;
    double m_dblSpeed = 1.0;
    bool m_bAdjustTimeStamps = false;
    bool m_bInputHeld = false;
    std::atomic<bool> m_bInputWaiting = false;
    bool m_bInputEnded = false;     // From the input's end to its next flush or stop.
    unsigned m_inputFlushes = 0;    // Of the input, stops included.
    bool m_bTablesComplete = false; // As the outputs were last told; until the tables are read anew.
    bool m_bAutoProgramMode = false;
    AutoProgram m_autoProgram = AutoProgram::ToCome;
    bool m_bRunning = false;
    StreamSet m_endedInRun;   // Outputs whose renderers have reported a completion in this run.
    StreamSet m_outputsAtEnd; // Outputs whose threads have found nothing more to deliver, their end gone or waiting.
};

static_assert(kStreams.size() < CMonitor::kConditions, "a condition for the input and one for each output");
} // namespace Demultiplexer
