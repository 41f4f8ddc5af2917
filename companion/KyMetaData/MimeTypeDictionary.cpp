// The metadata library's dictionary: the MIME type of a stream's contents, and which names mean the same type.

#include "ContentDetection/ContentProperties.h"
#include "Foundation/Metadata/LibraryStrings.h"
#include "Foundation/Uri/UriText.h"

#include <memory>

namespace
{

struct Alias
{
    std::wstring_view name;
    std::wstring_view usualName;
};

// The table is looked up once, not repeatedly, so a usual name must not itself stand in the first
// column of another row.
constexpr Alias kAliases[] = {
    {L"audio/x-wav", L"audio/wav"},     {L"audio/wave", L"audio/wav"},      {L"audio/x-aiff", L"audio/aiff"},
    {L"audio/mp3", L"audio/mpeg"},      {L"audio/x-mp3", L"audio/mpeg"},    {L"audio/x-mpeg", L"audio/mpeg"},
    {L"audio/x-m4a", L"audio/mp4"},     {L"video/x-msvideo", L"video/avi"}, {L"video/msvideo", L"video/avi"},
    {L"video/mov", L"video/quicktime"}, {L"video/3gpp", L"video/x-3gpp"},   {L"video/3gpp2", L"video/x-3gpp2"},
};

// The result points into the table or into the caller's own string, and lives no longer than that.
// A name without a row comes back as it was written.
std::wstring_view UsualName(const wchar_t* mimeType)
{
    const std::wstring_view name = CComUtils::NullToEmpty(mimeType);
    const auto alias =
        std::ranges::find_if(kAliases, [&](const Alias& row) { return EqualsIgnoringCase(row.name, name); });
    return alias == std::end(kAliases) ? name : alias->usualName;
}

std::wstring MimeTypeOf(const CMediaTypeDescriptor& type)
{
    // ASF holds sound and video alike, so the media type has to tell which of the two names
    // applies.
    if (MediaType::IsContainerASF(type))
        return MediaType::IsAudio(type) ? L"audio/x-ms-wma" : L"video/x-ms-wmv";
    return type.GetContainer() == L"CONTAINER.AIFF" ? L"audio/aiff" : GetMimeTypeForContainer(type);
}

class CMimeTypeDictionary final : public KyMetaData::IMimeTypeDictionary
{
public:
    // The caller owns the result. Contents that cannot be read or recognised give an empty
    // container; null means that memory ran out.
    IKyStringContainer* GetMimeTypes(IStream* pSource) override
    try
    {
        auto pMimeTypes = std::make_unique<MetaData::CMyUniqueStringContainer>();
        if (ContentProperties content; SUCCEEDED(ReadContentProperties(pSource, content)) && !content.general.empty())
            pMimeTypes->Add(MimeTypeOf(content.MediaType()).c_str());
        return pMimeTypes.release();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }

    bool IsSameMimeType(const wchar_t* a, const wchar_t* b) override
    {
        // "audio/x-wav" and "AUDIO/WAVE" both become "audio/wav" and match. Names outside the
        // table keep their case, so this comparison ignores it too.
        return EqualsIgnoringCase(UsualName(a), UsualName(b));
    }
};

constinit CMimeTypeDictionary g_dictionary;

} // namespace

KyMetaData::IMimeTypeDictionary* GetMimeTypeDictionary()
{
    return &g_dictionary;
}
