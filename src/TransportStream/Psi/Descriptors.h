// The tag-length-value records inside sections. Those of ATSC A/65 are parsed; any other keeps its tag and length. A
// descriptor whose body runs short keeps what came before, and never half an entry.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <array>
#include <memory>
#include <vector>

using RawBytes = std::vector<std::byte>;
using LanguageCode = std::array<char, 3>; // ISO 639-2

// Empty when the reader runs short.
RawBytes ReadRawBytes(ByteReader& reader, size_t count);
LanguageCode ReadLanguage(ByteReader& reader);

enum class DescriptorTag : uint8_t
{
    VideoStream = 0x02,
    AudioStream = 0x03,
    ConditionalAccess = 0x09,
    Iso639Language = 0x0A,
    Mpeg4Video = 0x1B,
    Mpeg4Audio = 0x1C,
    AvcVideo = 0x28,
    Teletext = 0x56,
    Ac3Dvb = 0x6A,
    Ac3Atsc = 0x81,
    CaptionService = 0x86,
    ContentAdvisory = 0x87,
    ServiceLocation = 0xA1,
    ComponentName = 0xA3,
};

struct CDescriptor
{
    virtual ~CDescriptor() = default;
    virtual void Parse(ByteReader& /*body*/) {}
    DescriptorTag GetTag() const { return tag; }

    DescriptorTag tag{};
    uint8_t length = 0;
};

struct CConditionalAccessDescriptor : CDescriptor
{
    void Parse(ByteReader& body) override;

    uint16_t caSystemId = 0;
    uint16_t caPid = 0;
    RawBytes privateData;
};

struct CIso639LanguageDescriptor : CDescriptor
{
    struct Entry
    {
        LanguageCode language;
        uint8_t audioType;
    };

    void Parse(ByteReader& body) override;

    std::vector<Entry> entries;
};

struct CAc3AudioAtscDescriptor : CDescriptor
{
    void Parse(ByteReader& body) override;

    uint8_t sampleRateCode = 0;
    uint8_t bitRateCode = 0;
    uint8_t numChannels = 0;
    uint8_t langcod = 0;
    uint8_t langcod2 = 0;
    bool bTextCode = false;
    RawBytes text;
};

struct CCaptionServiceDescriptor : CDescriptor
{
    struct Service
    {
        LanguageCode language;
        bool bDigitalCc;
        bool bLine21Field;            // Only for an analogue service.
        uint8_t captionServiceNumber; // Only for a digital one.
        bool bEasyReader;
        bool bWideAspectRatio;
    };

    void Parse(ByteReader& body) override;

    std::vector<Service> services;
};

struct CContentAdvisoryDescriptor : CDescriptor
{
    struct DimensionValue
    {
        uint8_t ratingDimension;
        uint8_t ratingValue;
    };

    struct Region
    {
        uint8_t ratingRegion = 0;
        std::vector<DimensionValue> values;
        RawBytes description; // A multiple string structure.
    };

    void Parse(ByteReader& body) override;

    std::vector<Region> regions;
};

struct CServiceLocationDescriptor : CDescriptor
{
    struct Element
    {
        uint8_t streamType;
        uint16_t elementaryPid;
        LanguageCode language;
    };

    void Parse(ByteReader& body) override;

    uint16_t pcrPid = 0;
    std::vector<Element> elements;
};

struct CComponentNameDescriptor : CDescriptor
{
    void Parse(ByteReader& body) override;

    RawBytes name; // A multiple string structure.
};

// Null, and the reader no longer Ok(), when the descriptor is longer than what is left.
std::shared_ptr<const CDescriptor> CreateDescriptor(ByteReader& reader);

// Copies of a list share its descriptors.
class CDescriptors
{
public:
    // Reads descriptors until their sizes reach the loop's length; the last may reach beyond it.
    void ReadLoop(ByteReader& reader, size_t loopLength);
    void Append(const CDescriptors& other) { m_descriptors.insert(m_descriptors.end(), other.begin(), other.end()); }

    size_t GetCount() const { return m_descriptors.size(); }
    const CDescriptor* GetAt(size_t index) const { return index < GetCount() ? m_descriptors[index].get() : nullptr; }
    bool Contains(DescriptorTag tag) const;

    // Those of one class, in order.
    template <class Descriptor>
    std::vector<const Descriptor*> All() const
    {
        std::vector<const Descriptor*> found;
        for (const auto& pDescriptor : m_descriptors)
        {
            if (const auto* pFound = dynamic_cast<const Descriptor*>(pDescriptor.get()))
                found.push_back(pFound);
        }
        return found;
    }

    using List = std::vector<std::shared_ptr<const CDescriptor>>;
    List::const_iterator begin() const { return m_descriptors.begin(); }
    List::const_iterator end() const { return m_descriptors.end(); }

private:
    List m_descriptors;
};
