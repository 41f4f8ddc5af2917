#include "ContentHandlerBase/Selection/TrackMetaData.h"

#include "ContentHandlerBase/Selection/QVPCAccessorGetObjectMetaData.h"
#include "ContentHandlerBase/Selection/Results.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Outside/Ids/DataService.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
constexpr long kFirstBufferSize = 256;
constexpr long kLargestBufferSize = 32768;

template <class Method, class... Track>
std::wstring ReadText(IAudioCDNavigatorText* pSource, Method pMethod, Track... track)
{
    if (!pSource)
        return {};
    return ReadGrowingText(
        [&](WCHAR* pszText, long* plLength) { return (pSource->*pMethod)(track..., pszText, plLength); });
}
} // namespace

std::wstring ReadGrowingText(const std::function<HRESULT(WCHAR* pszText, long* plLength)>& read)
{
    for (long lSize = kFirstBufferSize;; lSize *= 2)
    {
        // The string's own terminator ends a text that fills the buffer.
        std::wstring buffer(lSize, L'\0');
        long lLength = lSize;
        if (FAILED(read(buffer.data(), &lLength)) || lLength < 0)
            return {};
        if (lLength < lSize || lSize == kLargestBufferSize)
            return buffer.c_str();
    }
}

std::wstring AlbumText::DiscTitle(IAudioCDNavigatorText* pSource)
{
    return ReadText(pSource, &IAudioCDNavigatorText::GetDiscTitle);
}

std::wstring AlbumText::DiscCreator(IAudioCDNavigatorText* pSource)
{
    return ReadText(pSource, &IAudioCDNavigatorText::GetDiscCreator);
}

std::wstring AlbumText::TrackTitle(IAudioCDNavigatorText* pSource, long lTrack)
{
    return ReadText(pSource, &IAudioCDNavigatorText::GetTrackTitle, lTrack);
}

std::wstring AlbumText::TrackCreator(IAudioCDNavigatorText* pSource, long lTrack)
{
    return ReadText(pSource, &IAudioCDNavigatorText::GetTrackCreator, lTrack);
}

HRESULT CreateEmptyMetaData(IQVDSMetaData** ppMetaData)
{
    CComPtr<IMetaDataObjectFactory> pFactory;
    QV_PASS_FAILURE(pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory));
    QV_PASS_FAILURE(pFactory->CreateMetaDataObject(ppMetaData));
    return *ppMetaData ? S_OK : E_POINTER;
}

HRESULT WriteTrackMetaData(const TrackDescription& track, IQVDSMetaData* pMetaData)
{
    if (!pMetaData)
        return E_POINTER;

    CComPtr<IQVCFPropertyContainer> pGeneral;
    QV_PASS_FAILURE(pMetaData->GetGeneralMetaData(&pGeneral));

    CPropertyContainerAccessor general(pGeneral);
    if (!track.album.empty())
        general.SetString(mdAlbum, track.album.c_str());
    if (!track.title.empty())
        general.SetString(mdTitle, track.title.c_str());
    if (!track.creator.empty())
        general.SetString(mdCreator, track.creator.c_str());
    if (track.number)
        general.SetLong(mdTrackNumber, *track.number);
    return S_OK;
}

HRESULT HandOutMetaDataAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor,
                                const std::function<HRESULT(IQVDSMetaData**)>& getMetaData)
try
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"Call of an outdated method");

    const HRESULT hrOut = PresetOut(pvarAccessor);
    if (IsEmptyString(bstrAccessorName))
        return E_INVALIDARG;
    QV_PASS_FAILURE(hrOut);
    if (!IsEqualString(bstrAccessorName, QVDS_ACCESSOR_GETOBJECTMETADATA))
        return E_FAIL;

    CComPtr<IQVDSMetaData> pMetaData;
    QV_PASS_FAILURE(getMetaData(&pMetaData));
    CComPtr<IQVDSGetObjectMetaData> pAccessor;
    QV_PASS_FAILURE(CQVPCAccessorGetObjectMetaData::CreateInstance(pMetaData, &pAccessor));
    return CComVariant(pAccessor.p).Detach(pvarAccessor);
}
QV_CATCH_RETURN()
