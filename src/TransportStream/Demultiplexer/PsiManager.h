// Follows a stream's tables: which PIDs carry what, the program that automatic mode would choose, and the ratings and
// caption services of what is on air. A complete table is not read again before Reset, except events and time. Every
// call is made under the core's lock.
#pragma once

#include "TransportStream/Demultiplexer/StreamInformation.h"
#include "TransportStream/Psi/AtscTables.h"
#include "TransportStream/Psi/ProgramTables.h"

namespace Demultiplexer
{
class CTsDemultiplexer;

struct StreamChoice
{
    uint16_t pid = 0;
    MediaStreamType type = MediaStreamType_Unknown;
};

struct ProgramChoice
{
    bool IsComplete() const { return video.pid && audio.pid; }

    StreamChoice video;
    StreamChoice audio;
};

class CPsiManager
{
public:
    explicit CPsiManager(CTsDemultiplexer& core);

    void DispatchSection(ByteSpan section, uint16_t pid, uint8_t tableId);
    void Reset();

    bool IsPsiComplete() const;
    const ProgramChoice& GetProgramChoice() const { return m_stream.choice; }

    // These two outlast a Reset.
    const RatingRegionTableData& GetRatingRegionTable() const { return m_ratingRegionTable; }
    const CCaptionService& GetCaptionServices() const { return m_captionServices; }

    // The advisories that came on air since the last call.
    std::vector<CContentAdvisory> TakeAdvisoryChanges() { return std::exchange(m_advisoryChanges, {}); }

private:
    // What is known of one transport stream.
    struct StreamState
    {
        std::map<uint16_t, CPmtAtsc> pmts; // By PID.
        std::map<uint16_t, CEitAtsc> eits;
        CMgt mgt;
        CRrt rrt;
        CStt stt;
        CVct vct;
        std::map<uint16_t, uint16_t> programOfPid;
        std::map<uint16_t, uint16_t> sourceOfProgram;
        CContentAdvisory advisory;
        uint16_t firstPmtPid = 0;
        ProgramChoice choice;
    };

    void ProcessPat(ByteSpan section);
    void ProcessPmt(ByteSpan section, uint16_t pid);
    void ProcessMgt(ByteSpan section);
    void ProcessRrt(ByteSpan section);
    void ProcessVct(ByteSpan section);
    void ProcessEitAtsc(ByteSpan section, CEitAtsc& eit);

    void Choose(uint16_t pid, MediaStreamType type);
    uint16_t SourceOfPid(uint16_t pid) const;
    bool IsOnAir(const CEitEvent& event) const;
    void TakeCaptionServices(const CDescriptors& descriptors);
    void TakeAdvisories(const CDescriptors& descriptors);

    CTsDemultiplexer& m_core;
    CPat m_pat;
    StreamState m_stream;
    RatingRegionTableData m_ratingRegionTable;
    CCaptionService m_captionServices;
    std::vector<CContentAdvisory> m_advisoryChanges;
};
} // namespace Demultiplexer
