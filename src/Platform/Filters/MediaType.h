// Owning forms of AM_MEDIA_TYPE, and checked views of its format block.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <memory>
#include <span>

// Frees what a media type points to, and leaves the structure itself empty.
void FreeMediaType(AM_MEDIA_TYPE& type);

// Frees a media type that lives in task memory, as enumerators and samples hand them out. Null is allowed.
void DeleteMediaType(AM_MEDIA_TYPE* pType);

// Makes a deep copy into a structure that owns nothing yet.
HRESULT CopyMediaType(AM_MEDIA_TYPE* pTarget, const AM_MEDIA_TYPE* pSource);

// A deep copy in task memory; null when memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSource);

struct MediaTypeDeleter
{
    void operator()(AM_MEDIA_TYPE* pType) const { DeleteMediaType(pType); }
};
using MediaTypePtr = std::unique_ptr<AM_MEDIA_TYPE, MediaTypeDeleter>;

// The subtype that stands for a FourCC or a wave format tag.
constexpr GUID FourCCSubtype(DWORD fourCC)
{
    return {fourCC, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

inline constexpr GUID kSubtypeI420 = FourCCSubtype(MAKEFOURCC('I', '4', '2', '0'));

// The format block as a Format; null when the block is missing or too short for one.
template <class Format>
const Format* FormatAs(const AM_MEDIA_TYPE& type)
{
    return type.pbFormat && type.cbFormat >= sizeof(Format) ? reinterpret_cast<const Format*>(type.pbFormat) : nullptr;
}

// Null unless the format type is FORMAT_WaveFormatEx and the block holds the structure with all its extra bytes.
const WAVEFORMATEX* GetWaveFormat(const AM_MEDIA_TYPE& type);

// Null unless the block is a whole VIDEOINFOHEADER or VIDEOINFOHEADER2, as the format type says.
const BITMAPINFOHEADER* GetBitmapHeader(const AM_MEDIA_TYPE& type);

// A media type as a value. Copying and setting a format throw std::bad_alloc when memory runs out.
class CMediaType : public AM_MEDIA_TYPE
{
public:
    CMediaType() noexcept;
    explicit CMediaType(const GUID& majorType, const GUID& subType = GUID_NULL) noexcept;
    CMediaType(const AM_MEDIA_TYPE& other);
    CMediaType(const CMediaType& other);
    CMediaType(CMediaType&& other) noexcept;
    CMediaType& operator=(CMediaType other) noexcept;
    ~CMediaType();

    // Compares the three identifiers and the format block.
    bool operator==(const CMediaType& other) const;

    bool IsValid() const { return majortype != GUID_NULL; }
    bool IsPartiallySpecified() const { return majortype == GUID_NULL || formattype == GUID_NULL; }

    // Whether this type agrees with everything that the partial type specifies.
    bool MatchesPartial(const CMediaType& partial) const;

    std::span<const BYTE> Format() const { return {pbFormat, pbFormat ? cbFormat : 0}; }
    void SetFormat(const GUID& formatType, std::span<const BYTE> block);

    template <class Block>
    void SetFormatFrom(const GUID& formatType, const Block& block)
    {
        SetFormat(formatType, {reinterpret_cast<const BYTE*>(&block), sizeof(block)});
    }

    // Empties the type and gives its address to a call that fills it, such as IPin::ConnectionMediaType.
    AM_MEDIA_TYPE* Put();
};

WAVEFORMATEX MakePcmFormat(DWORD samplesPerSecond, WORD channels, WORD bitsPerSample);

// The audio media type of a wave format, which must be followed by its cbSize extra bytes.
CMediaType MakeAudioType(const WAVEFORMATEX& format);
