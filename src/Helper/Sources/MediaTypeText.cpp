/*
 * Reads a media type text, which is either a descriptor or a MIME type, and answers questions
 * about it. The constructor settles which of the two it is, and the other methods build on that:
 * Format gives the descriptor's container or the bare MIME type, and MatchesFormatKey picks the
 * matching way to compare. GetAMMediaTypeFromMediaType looks up the result of Format in a table to
 * make a DirectShow stream type.
 */
#include "Helper/Sources/MediaTypeText.h"

#include "Foundation/Metadata/MetaDataLibrary.h"
#include "Helper/HelperCommon.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>
#include <initializer_list>

namespace DirectShowHelper
{
namespace
{
constexpr GUID kOggStreamSubType = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};

struct SubTypeFormats
{
    const GUID* pSubType;
    std::initializer_list<std::wstring_view> formats;
};

// clang-format off
const SubTypeFormats MediaTypeSubtypeMap[] = {
    {&MEDIASUBTYPE_MPEG1Audio, {
        L"audio/mp1", L"audio/mp2", L"audio/mpeg", L"audio/x-aac", L"CONTAINER.MP1", L"CONTAINER.MP2",
        L"CONTAINER.MP3", L"CONTAINER.AAC_ADIF", L"CONTAINER.AAC_ADTS"}},
    {&MEDIASUBTYPE_DOLBY_AC3, {L"audio/x-ac3", L"CONTAINER.AC3"}},
    {&kOggStreamSubType, {
        L"audio/x-ogg", L"audio/ogg", L"video/x-ogg", L"video/ogg", L"application/x-ogg", L"application/ogg",
        L"CONTAINER.OGG"}},
    {&MEDIASUBTYPE_WAVE, {L"audio/wav", L"CONTAINER.WAVE"}},
    {&MEDIASUBTYPE_AIFF, {L"audio/aiff", L"CONTAINER.AIFF"}},
    {&MEDIATYPE_Midi, {L"audio/midi", L"CONTAINER.MIDI"}}, // The major type serves as the stream's subtype.
    {&MEDIASUBTYPE_Avi, {L"video/avi", L"CONTAINER.AVI"}},
    {&MEDIASUBTYPE_MPEG1System, {L"video/mp1s", L"video/mpeg", L"CONTAINER.MPEG1"}},
    {&MEDIASUBTYPE_MPEG2_PROGRAM, {L"video/mpeg2", L"video/mp2p", L"CONTAINER.MPEG2_PS"}},
    {&MEDIASUBTYPE_MPEG2_TRANSPORT, {L"video/mp2t", L"CONTAINER.MPEG2_TS", L"CONTAINER.MPEG2_TTS"}},
    {&GUID_NULL, {
        L"audio/mp4", L"audio/x-atrac3", L"audio/quicktime", L"audio/x-quicktime", L"audio/x-pn-realaudio",
        L"audio/x-ms-wma", L"audio/basic", L"audio/lpcm", L"audio/l16", L"video/mp4v-es", L"video/mp4",
        L"video/x-pn-realmedia", L"video/x-ms-wmv", L"video/x-ms-asf", L"video/x-ms-dvr", L"video/wtv", L"video/x-dv",
        L"video/x-motion-jpeg", L"video/quicktime", L"video/x-quicktime", L"CONTAINER.MPEG4", L"CONTAINER.MOV",
        L"CONTAINER.ASF", L"CONTAINER.DVR_MS", L"CONTAINER.WTV", L"CONTAINER.DV"}},
};
// clang-format on

constexpr LPCWSTR kWindowsMediaMimeTypes[] = {L"video/x-ms-asf", L"video/x-ms-wmv", L"audio/x-ms-wma"};

// Null means that the format is not listed, while a pointer to GUID_NULL means that it is listed
// without a subtype of its own. "video/mp4" gives the latter, so a media type is still made for
// it. Letter case counts.
const GUID* FindSubType(std::wstring_view format)
{
    for (const SubTypeFormats& row : MediaTypeSubtypeMap)
    {
        if (std::ranges::count(row.formats, format) > 0)
            return row.pSubType;
    }
    return nullptr;
}
} // namespace

std::wstring NormalizeMediaType(LPCWSTR pszMediaType)
{
    return CMediaTypeText(pszMediaType).Normalized();
}

bool MimeTypesMatch(LPCWSTR pszFirst, LPCWSTR pszSecond)
{
    if (IsEmptyString(pszFirst) || IsEmptyString(pszSecond))
        return IsEqualString(pszFirst, pszSecond);

    // Fetched once, at the first call with two non-empty texts. Without a dictionary only the
    // spelling is compared, ignoring case, so two names for one type no longer match.
    static KyMetaData::IMimeTypeDictionary* const pDictionary = MetaData::MimeTypeDictionary();
    return pDictionary ? pDictionary->IsSameMimeType(pszFirst, pszSecond) : _wcsicmp(pszFirst, pszSecond) == 0;
}

// The caller owns the result and frees it with CoTaskMemFree. It has no format block, so there is
// nothing else to free.
HRESULT GetAMMediaTypeFromMediaType(LPCWSTR pszMediaType, AM_MEDIA_TYPE** ppMediaType)
try
{
    if (IsEmptyString(pszMediaType))
        return E_INVALIDARG;
    if (!ppMediaType)
        return E_POINTER;
    // A pointer that is already set is refused, since overwriting it would lose what it points to.
    if (*ppMediaType)
        return E_UNEXPECTED;

    const std::wstring format = CMediaTypeText(pszMediaType).Format();
    const GUID* pSubType = FindSubType(format);
    if (!pSubType)
        return E_FAIL;

    auto* pMediaType = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!pMediaType)
        return E_FAIL;
    *pMediaType = {};
    pMediaType->majortype = MEDIATYPE_Stream;
    pMediaType->subtype = *pSubType;
    *ppMediaType = pMediaType;
    QV_LOG_INFO(L"Mediatype %s mapped to subtype %s", format, GuidToString(*pSubType));
    return S_OK;
}
QV_CATCH_RETURN()

CMediaTypeText::CMediaTypeText(LPCWSTR pszMediaType)
    : m_normalized(CComUtils::NullToEmpty(pszMediaType)), m_bIsDescriptor(m_descriptor.Parse(m_normalized.c_str()))
{
    // Cuts the parameters off a MIME type: "audio/l16;rate=44100" becomes "audio/l16". Without a
    // semicolon find returns npos and the whole text stays. A descriptor is kept whole.
    if (!m_bIsDescriptor)
        m_normalized = m_normalized.substr(0, m_normalized.find(L';'));
}

std::wstring CMediaTypeText::Format() const
{
    return m_bIsDescriptor ? m_descriptor.GetContainer() : m_normalized;
}

bool CMediaTypeText::MatchesFormatKey(LPCWSTR pszKey) const
{
    if (IsEmptyString(pszKey))
        return true;
    // A container must equal the key apart from letter case; a MIME type goes through the
    // dictionary, so a synonym can match as well.
    return m_bIsDescriptor ? _wcsicmp(pszKey, Format().c_str()) == 0 : MimeTypesMatch(pszKey, Normalized());
}

bool CMediaTypeText::IsWindowsMedia() const
{
    // Either test is enough: the container for a descriptor, the list for a MIME type, whose
    // parameters are already gone.
    return MediaType::IsContainerASF(m_descriptor) ||
           std::ranges::any_of(kWindowsMediaMimeTypes,
                               [&](LPCWSTR pszMimeType) { return _wcsicmp(pszMimeType, Normalized()) == 0; });
}

bool CMediaTypeText::IsImage() const
{
    return MediaType::IsImage(m_descriptor);
}
} // namespace DirectShowHelper
