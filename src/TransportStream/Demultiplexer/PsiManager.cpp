/*
 * Routes each table section by PID and table id to a handler, which adds it to a table object;
 * most handlers act once, when their table completes. The PAT names the PMT PIDs, the PMTs fill
 * the core's stream map and the automatic choice, and the MGT names the PIDs of the event tables.
 * Events are matched to the stream in use through two maps, PID to program from the PMTs and
 * program to source from the VCT, with the STT as the clock. Parts can arrive in any order, so
 * lookups must cope with maps that are still empty.
 */
#include "TransportStream/Demultiplexer/PsiManager.h"

#include "TransportStream/AtscBstr.h"
#include "TransportStream/Demultiplexer/Diagnostics.h"
#include "TransportStream/Demultiplexer/StreamTypes.h"
#include "TransportStream/Demultiplexer/TsDemultiplexer.h"

namespace Demultiplexer
{
namespace
{
constexpr uint16_t kPatPid = 0;
constexpr uint16_t kAtscBasePid = 0x1FFB;
// Table types of the MGT that stand for event tables, both ends included: 0x0100 is taken, 0x0200
// is not.
constexpr uint16_t kFirstEitType = 0x0100;
constexpr uint16_t kLastEitType = 0x017F;

enum TableId : uint8_t
{
    Pat = 0x00,
    Pmt = 0x02,
    Mgt = 0xC7,
    TerrestrialVct = 0xC8,
    CableVct = 0xC9,
    Rrt = 0xCA,
    Eit = 0xCB,
    Stt = 0xCD
};

// True only for the section that makes the table complete.
bool Completes(CPsiTable& table, ByteSpan section)
{
    // The first test keeps repeats away from a finished table. A table of two sections gives
    // false, then true, then false for each repeat until it is reset.
    return !table.IsComplete() && table.AddSection(section) && table.IsComplete();
}

CComBSTR LanguageOf(const CPmtStream& stream)
{
    CComBSTR language;
    // The last descriptor that has entries wins, with its first entry only: "eng" followed by
    // "deu" gives "deu". Without one, the string stays null.
    for (const auto* pDescriptor : stream.descriptors.All<CIso639LanguageDescriptor>())
    {
        if (!pDescriptor->entries.empty())
            language = LanguageToBstr(pDescriptor->entries.front().language);
    }
    return language;
}
} // namespace

CPsiManager::CPsiManager(CTsDemultiplexer& core) : m_core(core)
{
    Reset();
}

void CPsiManager::Reset()
{
    // The PAT is kept outside m_stream because ProcessPat clears m_stream while the PAT it has
    // just completed must stay complete.
    m_pat.Reset();
    m_stream = {};
    m_core.ClearPids();
    m_core.AddPid(kPatPid);
    m_core.AddPid(kAtscBasePid);
}

bool CPsiManager::IsPsiComplete() const
{
    // No PMTs also counts as all complete, so the PAT is tested first; otherwise this would be
    // true right after Reset.
    return m_pat.IsComplete() && std::ranges::all_of(m_stream.pmts, [](auto& pmt) { return pmt.second.IsComplete(); });
}

void CPsiManager::DispatchSection(ByteSpan section, uint16_t pid, uint8_t tableId)
{
    const bool bAtscBase = pid == kAtscBasePid;
    // PMT and EIT sections count only on PIDs that the PAT or MGT has named. The lookups use
    // contains, so a stray section adds no entry to the maps, and a section that fits no branch is
    // dropped.
    if (pid == kPatPid && tableId == Pat)
        ProcessPat(section);
    else if (tableId == Pmt && m_stream.pmts.contains(pid))
        ProcessPmt(section, pid);
    else if (tableId == Eit && m_stream.eits.contains(pid))
        ProcessEitAtsc(section, m_stream.eits[pid]);
    else if (bAtscBase && tableId == Mgt)
        ProcessMgt(section);
    else if (bAtscBase && tableId == Rrt)
        ProcessRrt(section);
    else if (bAtscBase && (tableId == TerrestrialVct || tableId == CableVct))
        ProcessVct(section);
    else if (bAtscBase && tableId == Stt)
    {
        // Each of these sections is a new version of the table.
        m_stream.stt.Reset();
        m_stream.stt.AddSection(section);
    }
}

// The table completes once after each Reset, and then always counts as a new transport stream.
void CPsiManager::ProcessPat(ByteSpan section)
{
    if (!Completes(m_pat, section))
        return;

    const uint16_t id = m_pat.GetTransportStreamId();
    DemuxTrace(L"PAT has been updated. New TS_ID: %d (0x%04x)\n", id, id);
    m_core.ClearPidMap();
    // An MGT or VCT read before the PAT is dropped here as well, and is read again when its
    // sections repeat, since its table is new.
    m_stream = {};
    for (const auto [programNumber, pid] : m_pat.GetPrograms())
    {
        // Program number 0 gives the PID of the network information table, not of a PMT.
        if (programNumber == 0)
            continue;
        DemuxTrace(L"CPsiManager::ProcessPat() - Add PMT PID: 0x%04x. Program number: %d\n", pid, programNumber);
        m_stream.pmts.try_emplace(pid);
        m_core.AddPid(pid);
        // Zero means none yet; it cannot be a PMT's PID, since the PAT has that one.
        if (m_stream.firstPmtPid == 0)
            m_stream.firstPmtPid = pid;
    }
    m_core.ReportNewTransportStream();
}

void CPsiManager::ProcessPmt(ByteSpan section, uint16_t pid)
{
    CPmtAtsc& pmt = m_stream.pmts[pid];
    if (!Completes(pmt, section))
        return;

    DemuxTrace(L"PMT (0x%04x) has been updated. Program number: %d\n", pid, pmt.GetProgramNumber());
    bool bCarriesCurrentStream = false;
    for (const CPmtStream& stream : pmt.GetStreams())
    {
        const uint16_t streamPid = stream.elementaryPid;
        const MediaStreamType type = Classify(stream);
        m_stream.programOfPid[streamPid] = pmt.GetProgramNumber();
        m_core.UpdateStreamTypeMap(streamPid, {LanguageOf(stream), stream.streamType, type, pmt.GetProgramNumber()});
        // Gathered over all streams of the PMT: one that is in use is enough for the program's
        // caption services to be taken below.
        bCarriesCurrentStream |= streamPid == m_core.GetPid(Stream::Audio) || streamPid == m_core.GetPid(Stream::Video);
        // Only the first program listed in the PAT feeds the automatic choice, in whatever order
        // the PMTs arrive.
        if (pid == m_stream.firstPmtPid)
            Choose(streamPid, type);
    }
    if (bCarriesCurrentStream)
        TakeCaptionServices(pmt.GetDescriptors());
}

void CPsiManager::Choose(uint16_t pid, MediaStreamType type)
{
    // The first stream of each kind stays: video 0x31, then audio 0x34 and 0x35, gives 0x31 and
    // 0x34.
    if (IsVideo(type) && !m_stream.choice.video.pid)
        m_stream.choice.video = {pid, type};
    if (IsAudio(type) && !m_stream.choice.audio.pid)
        m_stream.choice.audio = {pid, type};
}

void CPsiManager::ProcessMgt(ByteSpan section)
{
    if (!Completes(m_stream.mgt, section))
        return;

    for (const auto [tableType, pid] : m_stream.mgt.GetTables())
    {
        // The type is tested before try_emplace, so other tables leave no entry in eits. A PID
        // already there gives false and is not added to the core twice.
        if (tableType < kFirstEitType || tableType > kLastEitType || !m_stream.eits.try_emplace(pid).second)
            continue;
        DemuxTrace(L"Added ATSC EIT pid: (0x%04x)\n", pid);
        m_core.AddPid(pid);
    }
}

void CPsiManager::ProcessRrt(ByteSpan section)
{
    const CRrt& rrt = m_stream.rrt;
    if (!Completes(m_stream.rrt, section))
        return;

    DemuxTrace(L"RRT has been updated\n");
    // Assigning the whole struct also empties the old dimensions; the loop below would otherwise
    // append to them.
    m_ratingRegionTable = {MultipleStringToBstr(rrt.GetRatingRegionName()), rrt.GetRatingRegion()};
    for (const CRrtDimension& source : rrt.GetDimensions())
    {
        CRatingRegionDimension& dimension = m_ratingRegionTable.dimensions.emplace_back();
        dimension.name = MultipleStringToBstr(source.name);
        for (const CRrtValue& value : source.values)
            dimension.values.push_back({MultipleStringToBstr(value.text), MultipleStringToBstr(value.abbreviatedText)});
    }
}

void CPsiManager::ProcessVct(ByteSpan section)
{
    if (!Completes(m_stream.vct, section))
        return;

    for (const CVctChannel& channel : m_stream.vct.GetChannels())
    {
        DemuxTrace(L"VCT: name: %s, program number: %d, source_id: %d\n", Utf16BeToBstr(channel.shortName).m_str,
                   channel.programNumber, channel.sourceId);
        m_stream.sourceOfProgram[channel.programNumber] = channel.sourceId;
    }
}

void CPsiManager::ProcessEitAtsc(ByteSpan section, CEitAtsc& eit)
{
    // Events are read from what has arrived so far, without waiting for a complete table. While no
    // stream is chosen or the time is unknown, the sections are kept for a later call.
    eit.AddSection(section);
    const uint16_t videoPid = m_core.GetPid(Stream::Video);
    const uint16_t currentPid = videoPid ? videoPid : m_core.GetPid(Stream::Audio);
    if (!currentPid || !m_stream.stt.IsComplete())
        return;

    for (const CEitEvent& event : eit.GetEvents())
    {
        if (eit.GetSourceId() != SourceOfPid(currentPid) || !IsOnAir(event))
            continue;
        TakeCaptionServices(event.descriptors);
        TakeAdvisories(event.descriptors);
    }
    // Emptied so that repeated sections are read again, which is how an event that comes on air
    // later gets noticed.
    eit.Reset();
}

uint16_t CPsiManager::SourceOfPid(uint16_t pid) const
{
    // Two steps, such as PID 0x31 to program 3 to source 5. Until both the PMT and the VCT have
    // been read, the answer is kNoId.
    const auto program = m_stream.programOfPid.find(pid);
    if (program == m_stream.programOfPid.end())
        return kNoId;
    const auto source = m_stream.sourceOfProgram.find(program->second);
    return source != m_stream.sourceOfProgram.end() ? source->second : kNoId;
}

bool CPsiManager::IsOnAir(const CEitEvent& event) const
{
    const auto start = GpsTimeToTime64(event.startTime);
    const auto now = GpsTimeToTime64(m_stream.stt.GetSystemTime());
    // Both ends count: a start at second 1000 and a length of 1800 cover 1000 to 2800. A time that
    // cannot be converted means not on air.
    return start && now && *start <= *now && *now <= *start + SecondsToTime64(event.lengthInSeconds);
}

void CPsiManager::TakeCaptionServices(const CDescriptors& descriptors)
{
    // The last descriptor wins; with none, the earlier services stay.
    for (const auto* pDescriptor : descriptors.All<CCaptionServiceDescriptor>())
        m_captionServices = pDescriptor->services;
}

void CPsiManager::TakeAdvisories(const CDescriptors& descriptors)
{
    for (const auto* pDescriptor : descriptors.All<CContentAdvisoryDescriptor>())
    {
        if (pDescriptor->regions.empty())
            continue;

        // Only the first region of a descriptor is used.
        const CContentAdvisoryDescriptor::Region& region = pDescriptor->regions.front();
        CContentAdvisory advisory{{}, MultipleStringToBstr(region.description), region.ratingRegion};
        for (const auto [dimension, value] : region.values)
            advisory.values.push_back({value, dimension});
        // Sections repeat, so an advisory equal to the last one is not queued again.
        if (advisory == m_stream.advisory)
            continue;

        DemuxTrace(L"Content advisory has been changed.\n");
        m_advisoryChanges.push_back(advisory);
        m_stream.advisory = std::move(advisory);
    }
}
} // namespace Demultiplexer
