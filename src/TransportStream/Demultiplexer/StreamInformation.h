// What the demultiplexer learns from a stream's tables, and the COM snapshots in which it hands that out.
#pragma once

#include "Platform/Com/ComBSTR.h"
#include "Public/Demultiplexer.h"
#include "TransportStream/Psi/Descriptors.h"

#include <map>

namespace Demultiplexer
{
struct CContentAdvisoryValue
{
    bool operator==(const CContentAdvisoryValue&) const = default;

    // TakeAdvisories fills these two by position, value before dimension, so their order must not
    // change.
    long lRatingValue;
    long lDimensionIndex;
};

struct CContentAdvisory
{
    // The region does not count.
    bool operator==(const CContentAdvisory& other) const;

    // Compared in order, so the same pairs in another order make a different advisory.
    std::vector<CContentAdvisoryValue> values;
    CComBSTR description = L"";
    long lRegion = 0;
};

struct CRatingRegionValue
{
    // Filled by position in ProcessRrt, the full text first.
    CComBSTR text;
    CComBSTR abbreviatedText;
};

struct CRatingRegionDimension
{
    std::vector<CRatingRegionValue> values;
    CComBSTR name;
};

struct RatingRegionTableData
{
    // ProcessRrt sets the name and region by position and leaves the dimensions to start empty.
    CComBSTR name = L"";
    long lRegion = 0;
    std::vector<CRatingRegionDimension> dimensions;
};

using CCaptionServiceData = CCaptionServiceDescriptor::Service;
using CCaptionService = std::vector<CCaptionServiceData>;

// ProcessPmt fills this by position. Two members are small integers, so swapping them could go
// unnoticed by a reader.
struct PidRecord
{
    CComBSTR language;
    // The byte as the PMT has it; mediaType is what Classify makes of it and the descriptors.
    uint8_t streamType = 0;
    MediaStreamType mediaType = MediaStreamType_Unknown;
    uint16_t programNumber = 0;
};

using PidMap = std::map<uint16_t, PidRecord>;

CComBSTR LanguageToBstr(const LanguageCode& language);

// Each of these copies its data, so the caller's original may change or go away afterwards.
HRESULT CreateSnapshot(const CContentAdvisory& advisory, IContentAdvisory** ppAdvisory);
HRESULT CreateSnapshot(const PidMap& pids, IPidList** ppList);

// E_INVALIDARG for an index outside the list.
HRESULT CreateSnapshot(const std::vector<CRatingRegionDimension>& dimensions, long lIndex,
                       IRatingRegionTableDimension** ppDimension);
HRESULT CreateSnapshot(const CCaptionService& services, long lIndex, ICaptionServiceData** ppService);
} // namespace Demultiplexer
