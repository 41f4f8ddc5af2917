/*
 * Asks the system's filter mapper which registered filters take the given types, and judges from a
 * pin's offered types whether decoding is still needed. The search reads each filter's
 * registration through its moniker; the filter itself is instantiated by RegisteredFilter::Create.
 * A search that fails is logged and gives an empty list, just like one without a match.
 */
#include "Filters/RegisteredFilters.h"

#include "Filters/PcmFormats.h"
#include "Helper/Devices/DeviceLists.h"
#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/ReturnIfFailed.h"
#include "RuntimeLogger/Log.h"

namespace
{

const GUID* const kUncompressedVideoSubtypes[] = {
    &MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_ARGB32, &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB565, &MEDIASUBTYPE_RGB555,
    &MEDIASUBTYPE_RGB8,  &MEDIASUBTYPE_YV12,   &MEDIASUBTYPE_IYUV,  &kSubtypeI420,        &MEDIASUBTYPE_NV12,
    &MEDIASUBTYPE_YUY2,  &MEDIASUBTYPE_YVYU,   &MEDIASUBTYPE_UYVY,  &MEDIASUBTYPE_AYUV,
};

bool IsDecoded(const CMediaType& type)
{
    // Other major types also end up here and fail the audio test, so a compressed or byte stream
    // counts as not decoded.
    if (type.majortype != MEDIATYPE_Video)
        return IsPcmAudio(type);
    return std::ranges::any_of(kUncompressedVideoSubtypes, [&](const GUID* pKnown) { return *pKnown == type.subtype; });
}

std::wstring ReadText(IPropertyBag* pProperties, const wchar_t* name)
{
    CComVariant value;
    // A value that is missing or not a string reads as empty text, so a filter without a friendly
    // name is still listed.
    const bool found = SUCCEEDED(pProperties->Read(name, &value, nullptr)) && value.vt == VT_BSTR;
    return found ? std::wstring(BstrView(value.bstrVal)) : std::wstring();
}

HRESULT Describe(IMoniker* pMoniker, RegisteredFilter& filter)
{
    CComPtr<IPropertyBag> pProperties;
    RETURN_IF_FAILED(pMoniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&pProperties)));
    filter.pMoniker = pMoniker;
    filter.name = ReadText(pProperties, L"FriendlyName");

    // A DirectX media object names no class of its own: the system wraps it.
    if (FAILED(IIDFromString(ReadText(pProperties, L"CLSID").c_str(), &filter.classId)))
        filter.classId = GUID_NULL;
    return S_OK;
}

HRESULT EnumerateMatching(const std::vector<CMediaType>& inputTypes, IEnumMoniker** ppMonikers)
{
    std::vector<GUID> typePairs;
    // The mapper takes a flat array of major type and subtype in turn, but counts pairs: two types
    // give four GUIDs and a count of 2.
    for (const CMediaType& type : inputTypes)
        typePairs.insert(typePairs.end(), {type.majortype, type.subtype});

    DirectShowHelper::FillDeviceListsOnce(); // The mapper walks the device categories too.
    CComPtr<IFilterMapper2> pMapper;
    RETURN_IF_FAILED(pMapper.CoCreateInstance(CLSID_FilterMapper2));
    // The merit bound leaves out filters marked as not to be used. Inexact matching admits those
    // registered with wildcard types, and requiring an output leaves out renderers.
    return pMapper->EnumMatchingFilters(ppMonikers, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE,
                                        static_cast<DWORD>(inputTypes.size()), typePairs.data(), nullptr, nullptr,
                                        FALSE, TRUE, 0, nullptr, nullptr, nullptr);
}

} // namespace

HRESULT RegisteredFilter::Create(IBaseFilter** ppFilter) const
{
    return pMoniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(ppFilter));
}

std::vector<RegisteredFilter> FindFiltersAccepting(const std::vector<CMediaType>& inputTypes)
{
    std::vector<RegisteredFilter> filters;
    CComPtr<IEnumMoniker> pMonikers;
    if (inputTypes.empty() || FAILED(QV_LOG_IF_FAILED(EnumerateMatching(inputTypes, &pMonikers))) || !pMonikers)
        return filters;

    for (CComPtr<IMoniker> pMoniker; pMonikers->Next(1, &pMoniker, nullptr) == S_OK;)
    {
        // A filter whose properties cannot be opened is left out without ending the search.
        if (RegisteredFilter filter{}; SUCCEEDED(Describe(pMoniker, filter)))
            filters.push_back(std::move(filter));
    }
    return filters;
}

bool OffersDecodedType(IPin* pPin)
{
    return std::ranges::any_of(OfferedTypes(pPin), IsDecoded);
}

bool OffersRenderableType(IPin* pPin)
{
    // Narrower than OffersDecodedType: a video pin that offers nothing but NV12 is decoded, yet
    // not renderable by this test.
    return std::ranges::any_of(OfferedTypes(pPin), [](const CMediaType& type) {
        return IsPcmAudio(type) || type.subtype == MEDIASUBTYPE_RGB32;
    });
}
