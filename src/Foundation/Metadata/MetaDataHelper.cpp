/*
 * Runs the metadata library over a file's stream and picks what is wanted from the container that
 * it fills. Both calls that take a URI make a CExtraction, open it, extract, and hand its
 * container to ReadMediaType or ReadProperties while the CExtraction is still alive.
 * CreateMediaTypeFromUri has the MIME type determined in between, because the handler finds it in
 * the same container. Exceptions are caught in these two calls, not in the two readers.
 */
#include "Foundation/Metadata/MetaDataHelper.h"

#include "Foundation/Metadata/LibraryStrings.h"
#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Foundation/Metadata/MetaDataContainerImpl.h"
#include "Foundation/Metadata/MetaDataLibrary.h"
#include "Foundation/Streams/StreamForUri.h"
#include "Outside/Ids/DataService.h"
#include "Platform/Filters/ReturnIfFailed.h"
#include "RuntimeLogger/Log.h"

namespace MetaData
{

constexpr auto kLogCategory = LogCategory::Helper;

namespace
{

using KyMetaData::IPropertyContainer;

// One reading of one file by the library.
class CExtraction
{
public:
    CExtraction() = default;
    // A copy would release the same handler a second time.
    CExtraction(const CExtraction&) = delete;
    CExtraction& operator=(const CExtraction&) = delete;

    ~CExtraction()
    {
        // Open sets m_pHandler only after it has found the release function, so this one test
        // covers both.
        if (m_pHandler)
            m_releaseHandler(m_pHandler);
    }

    HRESULT Open(const wchar_t* uri)
    {
        if (!m_library)
            return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        const auto getHandler = m_library.Find<decltype(GetMetaDataHandler2)>("GetMetaDataHandler2");
        m_releaseHandler = m_library.Find<decltype(ReleaseMetaDataHandler2)>("ReleaseMetaDataHandler2");
        // Both functions are checked before a handler is made, so that none exists that could not
        // be given back.
        if (!getHandler || !m_releaseHandler)
            return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);

        m_pHandler = getHandler();
        m_pContainer = CreateMetaDataContainer();
        if (!m_pHandler || !m_pContainer)
            return E_POINTER;
        // The stream comes last, so a file that cannot be opened still leaves a handler and a
        // container, which DetermineMimeType can use.
        return CreateStreamForUri(uri, QVF_STREAM_SHARED_READ, &m_pStream);
    }

    bool HasLibrary() const { return static_cast<bool>(m_library); }

    // Tells the handler the MIME type that the contents match. S_FALSE when they match none.
    HRESULT DetermineMimeType()
    {
        KyMetaData::IMimeTypeDictionary* pDictionary = MimeTypeDictionary();
        if (!pDictionary)
            return E_UNEXPECTED;

        IKyStringContainer* pMimeTypes = pDictionary->GetMimeTypes(m_pStream);
        if (!pMimeTypes)
            return S_FALSE;
        // The list has to be destroyed here, also when it turns out to be empty and the method
        // returns early.
        const ScopeExit destroyList([pMimeTypes] { pMimeTypes->Destroy(kDestroyAndFree); });
        if (pMimeTypes->GetCount() == 0)
            return S_FALSE;
        // Must happen before Extract, which passes this container to the handler. The first match
        // is taken, and a general container that cannot be had does not count as a failure.
        if (CComPtr<IPropertyContainer> pGeneral;
            SUCCEEDED(m_pContainer->GetGeneralPropertyContainer(&pGeneral)) && pGeneral)
            pGeneral->SetString(mdMimeType, pMimeTypes->GetAt(0));
        return S_OK;
    }

    HRESULT Extract(IKyStringContainer* pWanted)
    {
        return m_pHandler->ExtractMetaData(pWanted, m_pStream, m_pContainer);
    }

    KyMetaData::IMetaDataContainer& Container() const { return *m_pContainer; }

private:
    // Declared first and so destroyed last, after the stream and the container have been released.
    const CDynamicLibrary m_library = LoadMetaDataLibrary();
    decltype(&ReleaseMetaDataHandler2) m_releaseHandler = nullptr;
    KyMetaData::IMetaDataHandler* m_pHandler = nullptr;
    CComPtr<KyMetaData::IMetaDataContainer> m_pContainer;
    CComPtr<IStream> m_pStream;
};

HRESULT GetGeneral(KyMetaData::IMetaDataContainer& container, CComPtr<IPropertyContainer>& pGeneral)
{
    RETURN_IF_FAILED(container.GetGeneralPropertyContainer(&pGeneral));
    // Success with a null pointer is turned into a failure, so callers can use the container
    // without a test.
    return pGeneral ? S_OK : E_POINTER;
}

// Visits the streams in the library's order, up to the first that cannot be had, whose failure it returns.
template <class Visit>
HRESULT ForEachStream(KyMetaData::IMetaDataContainer& container, Visit visit)
{
    long count = 0;
    RETURN_IF_FAILED(container.GetStreamContainerCount(&count));
    for (long index = 0; index < count; ++index)
    {
        CComPtr<IPropertyContainer> pStream;
        RETURN_IF_FAILED(container.GetStreamPropertyContainer(index, &pStream));
        if (!pStream)
            return E_POINTER;
        visit(index, *pStream);
    }
    return S_OK;
}

std::wstring NameOrUnknown(IPropertyContainer& properties, const wchar_t* key)
{
    CStringReceiver name;
    properties.GetString(key, &name);
    // HasProperty decides, not the result of GetString: a property that is present but gives no
    // text yields an empty name, not UNKNOWN.
    return properties.HasProperty(key) ? name.Text() : MediaType::kUnknown;
}

void TakeValues(IPropertyContainer& source, std::map<std::wstring, long>& properties, bool overwrite)
{
    for (auto& [name, value] : properties)
    {
        // If the file has 5 and a stream has 7, the first pass stores 5 and the stream's 7 is
        // passed over. A property whose real value is -1 looks like kNoValue, so a later stream
        // can still replace it.
        if (!name.empty() && (overwrite || value == kNoValue) && source.HasProperty(name.c_str()))
            value = source.GetLong(name.c_str());
    }
}

} // namespace

HRESULT ReadMediaType(KyMetaData::IMetaDataContainer& container, std::wstring& mediaType)
{
    CComPtr<IPropertyContainer> pGeneral;
    RETURN_IF_FAILED(GetGeneral(container, pGeneral));

    mediaType = MediaType::kContainerPrefix + NameOrUnknown(*pGeneral, mdContainerFormat) + L'{';
    const HRESULT hr = ForEachStream(container, [&mediaType](long index, IPropertyContainer& stream) {
        // A stream without a type is left out of the text. One with a type but no format appears
        // as, for example, "AUDIO.UNKNOWN".
        if (stream.HasProperty(mdStreamType))
        {
            mediaType += (index > 0 ? L"," : L"") + NameOrUnknown(stream, mdStreamType) + L'.' +
                         NameOrUnknown(stream, mdStreamFormat);
        }
    });
    // Added after a failure too, so that the part that was read still has both braces.
    mediaType += L'}';
    return hr;
}

HRESULT ReadProperties(KyMetaData::IMetaDataContainer& container, std::map<std::wstring, long>& properties)
{
    CComPtr<IPropertyContainer> pGeneral;
    RETURN_IF_FAILED(GetGeneral(container, pGeneral));
    // The file's own values go first and overwrite even numbers that the caller had put in. The
    // streams then fill just the entries that are still kNoValue.
    TakeValues(*pGeneral, properties, true);
    return ForEachStream(container,
                         [&properties](long, IPropertyContainer& stream) { TakeValues(stream, properties, false); });
}

HRESULT CreateMediaTypeFromUri(const wchar_t* uri, std::wstring& mediaType)
try
{
    if (!uri)
        return E_POINTER;
    mediaType.clear();

    CExtraction extraction;
    const HRESULT hrOpen = extraction.Open(uri);
    if (!extraction.HasLibrary())
        return hrOpen;

    // Asked even without a stream, so that the warning also marks a file that could not be opened.
    const HRESULT hrMimeType = extraction.DetermineMimeType();
    // This failure is returned in place of hrOpen when both steps have failed.
    if (FAILED(hrMimeType))
        return hrMimeType;
    // No match is worth a warning but does not stop the extraction.
    if (hrMimeType == S_FALSE)
        QV_LOG_WARNING(L"Can not determine type of the stream from the contents of the file");
    if (FAILED(hrOpen))
        return hrOpen;

    CMyUniqueStringContainer wanted;
    for (const wchar_t* key : {mdContainerFormat, mdStreamType, mdStreamFormat})
        wanted.Add(key);
    if (const HRESULT hr = extraction.Extract(&wanted); FAILED(hr))
        return hr;

    return ReadMediaType(extraction.Container(), mediaType);
}
QV_CATCH_RETURN()

HRESULT GetMetaDataPropertyList(const wchar_t* uri, std::map<std::wstring, long>& properties)
try
{
    if (!uri)
        return E_POINTER;

    CExtraction extraction;
    if (const HRESULT hr = extraction.Open(uri); FAILED(hr))
        return hr;
    // No list of wanted keys is given here. ReadProperties selects afterwards, by the names in the
    // caller's map.
    if (const HRESULT hr = extraction.Extract(nullptr); FAILED(hr))
        return hr;

    return ReadProperties(extraction.Container(), properties);
}
QV_CATCH_RETURN()

} // namespace MetaData
