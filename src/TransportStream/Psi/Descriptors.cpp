/*
 * CreateDescriptor reads a tag and a length, cuts out a reader for the body, and lets the class
 * that MakeDescriptor picks for the tag parse it. CDescriptors::ReadLoop repeats this over a
 * descriptor loop and collects the results. Each Parse sees its own body only, so what it reads or
 * leaves unread does not move the outer reader. The small read functions at the top serve the
 * entries of nested lists.
 */
#include "TransportStream/Psi/Descriptors.h"

#include "TransportStream/Psi/ReadEntries.h"
#include "TransportStream/Psi/TsPacketHeader.h"

namespace
{
CCaptionServiceDescriptor::Service ReadCaptionService(ByteReader& reader)
{
    // Zeroed, because only one of the two fields chosen by the top bit is filled below.
    CCaptionServiceDescriptor::Service service{};
    service.language = ReadLanguage(reader);
    const uint8_t kind = reader.U8();
    service.bDigitalCc = kind & 0x80;
    if (service.bDigitalCc)
        service.captionServiceNumber = kind & 0x3F;
    else
        service.bLine21Field = kind & 0x01;

    const uint16_t flags = reader.U16BE();
    service.bEasyReader = flags & 0x8000;
    service.bWideAspectRatio = flags & 0x4000;
    return service;
}

CContentAdvisoryDescriptor::Region ReadAdvisoryRegion(ByteReader& reader)
{
    CContentAdvisoryDescriptor::Region region;
    region.ratingRegion = reader.U8();
    region.values = ReadEntries(reader, reader.U8(), [](ByteReader& value) {
        // Braces evaluate from left to right, so the dimension is read before its value; as
        // arguments of an ordinary function the two reads would have no fixed order.
        return CContentAdvisoryDescriptor::DimensionValue{value.U8(), static_cast<uint8_t>(value.U8() & 0x0F)};
    });
    region.description = ReadRawBytes(reader, reader.U8());
    return region;
}

std::shared_ptr<CDescriptor> MakeDescriptor(DescriptorTag tag)
{
    switch (tag)
    {
    case DescriptorTag::ConditionalAccess:
        return std::make_shared<CConditionalAccessDescriptor>();
    case DescriptorTag::Iso639Language:
        return std::make_shared<CIso639LanguageDescriptor>();
    case DescriptorTag::Ac3Atsc:
        return std::make_shared<CAc3AudioAtscDescriptor>();
    case DescriptorTag::CaptionService:
        return std::make_shared<CCaptionServiceDescriptor>();
    case DescriptorTag::ContentAdvisory:
        return std::make_shared<CContentAdvisoryDescriptor>();
    case DescriptorTag::ServiceLocation:
        return std::make_shared<CServiceLocationDescriptor>();
    case DescriptorTag::ComponentName:
        return std::make_shared<CComponentNameDescriptor>();
    default:
        // A descriptor of another tag is kept too, with its tag and length, so that Contains can
        // find it.
        return std::make_shared<CDescriptor>();
    }
}
} // namespace

RawBytes ReadRawBytes(ByteReader& reader, size_t count)
{
    const ByteSpan bytes = reader.Bytes(count);
    return {bytes.begin(), bytes.end()};
}

LanguageCode ReadLanguage(ByteReader& reader)
{
    LanguageCode language{};
    // The code starts as zeros, so characters that the reader does not supply stay 0.
    std::ranges::copy(reader.Chars(language.size()), language.begin());
    return language;
}

void CConditionalAccessDescriptor::Parse(ByteReader& body)
{
    caSystemId = body.U16BE();
    caPid = body.U16BE() & kPidMask;
    privateData = ReadRawBytes(body, body.Remaining());
}

void CIso639LanguageDescriptor::Parse(ByteReader& body)
{
    // The descriptor has no count of its entries, so the end of the body ends the list.
    entries = ReadEntries(body, SIZE_MAX, [](ByteReader& entry) { return Entry{ReadLanguage(entry), entry.U8()}; });
}

void CAc3AudioAtscDescriptor::Parse(ByteReader& body)
{
    // The low bits of these three bytes, and the top three of the last, belong to other fields and
    // are dropped; a third byte of 0x05 gives numChannels 2.
    sampleRateCode = body.U8() >> 5;
    bitRateCode = body.U8() >> 2;
    numChannels = body.U8() >> 1 & 0x0F;

    // The descriptor may end anywhere from here on.
    langcod = body.U8();
    // Only two independent mono channels, coded as 0, have a second language byte. Reading it in
    // other cases would shift all that follows.
    if (numChannels == 0)
        langcod2 = body.U8();
    // Seven bits of length and one for the kind of text: 0x0B means 5 bytes with bTextCode set.
    // When the body has already ended, the zero read here gives an empty text.
    const uint8_t textInfo = body.Skip(1).U8();
    bTextCode = textInfo & 1;
    text = ReadRawBytes(body, textInfo >> 1);
}

void CCaptionServiceDescriptor::Parse(ByteReader& body)
{
    services = ReadEntries(body, body.U8() & 0x1F, ReadCaptionService);
}

void CContentAdvisoryDescriptor::Parse(ByteReader& body)
{
    regions = ReadEntries(body, body.U8() & 0x3F, ReadAdvisoryRegion);
}

void CServiceLocationDescriptor::Parse(ByteReader& body)
{
    pcrPid = body.U16BE() & kPidMask;
    elements = ReadEntries(body, body.U8(), [](ByteReader& element) {
        return Element{element.U8(), static_cast<uint16_t>(element.U16BE() & kPidMask), ReadLanguage(element)};
    });
}

void CComponentNameDescriptor::Parse(ByteReader& body)
{
    name = ReadRawBytes(body, body.Remaining());
}

std::shared_ptr<const CDescriptor> CreateDescriptor(ByteReader& reader)
{
    const auto tag = static_cast<DescriptorTag>(reader.U8());
    const uint8_t length = reader.U8();
    // Taken before parsing, so the next descriptor starts at the stated length even if Parse uses
    // fewer bytes.
    ByteReader body = reader.Sub(length);
    // The header or the body runs past the end; null tells ReadLoop to stop.
    if (!reader.Ok())
        return nullptr;

    const std::shared_ptr<CDescriptor> pDescriptor = MakeDescriptor(tag);
    pDescriptor->tag = tag;
    pDescriptor->length = length;
    pDescriptor->Parse(body);
    return pDescriptor;
}

void CDescriptors::ReadLoop(ByteReader& reader, size_t loopLength)
{
    // The end is fixed before the first read. A length of 0 reads nothing, and each descriptor
    // advances by at least its two header bytes.
    for (const size_t end = reader.Position() + loopLength; reader.Position() < end;)
    {
        auto pDescriptor = CreateDescriptor(reader);
        // Descriptors read before this one are kept.
        if (!pDescriptor)
            return;
        m_descriptors.push_back(std::move(pDescriptor));
    }
}

bool CDescriptors::Contains(DescriptorTag tag) const
{
    return std::ranges::any_of(m_descriptors, [&](const auto& pDescriptor) { return pDescriptor->tag == tag; });
}
