#include "ContentHandlers/Dvd/Regions/DvdRegionCodes.h"

#include "ContentHandlers/Dvd/Regions/RegionDialog.h"
#include "ContentHandlers/Dvd/Regions/RegionSet.h"
#include "RuntimeLogger/Log.h"

// Opens a getter: checks its out pointer, gives it its start value, and logs the outcome when the method ends.
#define BEGIN_REGION_QUERY(pOut, startValue)                                                                           \
    HRESULT hr = S_OK;                                                                                                 \
    QV_LOG_FAILURE_ON_EXIT(hr);                                                                                        \
    QV_RETURN_IF_NULL_OUT(pOut);                                                                                       \
    *pOut = startValue;                                                                                                \
    QV_LOG_OUT_PARAMETER(pOut)

namespace
{
// The mask is read again after the count, and the drive's may have changed in between.
HRESULT PickRegion(RegionSet regions, LONG lIndex, LONG* plRegionCode)
{
    const std::optional<long> code = regions.CodeAt(lIndex);
    if (!code)
        return E_FAIL;
    *plRegionCode = *code;
    return S_OK;
}
} // namespace

HRESULT CDvdRegionCodes::GetDiscRegionBitmask(ULONG* pulRegionCodeBitmask) const
{
    CComPtr<IDVDRegionControl> pRegionControl;
    QV_RETURN_IF_FAILED_AS("call", "FindFilterInterface2(__uuidof(IDVDRegionControl), (void**)&pRegionControl )",
                           m_host.engine.FindFilterInterface(&pRegionControl));
    ULONG ulDiskRegion = 0;
    QV_RETURN_IF_FAILED_AS("call", "pRegionControl->GetDiscRegion( &ulDiskRegion )",
                           pRegionControl->GetDiscRegion(&ulDiskRegion));
    *pulRegionCodeBitmask = ulDiskRegion;
    return S_OK;
}

HRESULT CDvdRegionCodes::GetDriveRegionBitmaskAndCounter(ULONG* pulRegionCodeBitmask,
                                                         ULONG* pulRegionChangeCounter) const
{
    CComPtr<IDVDRegionControl> pRegionControl;
    QV_RETURN_IF_FAILED_AS("call", "FindFilterInterface(&pRegionControl)",
                           m_host.engine.FindFilterInterface(&pRegionControl));
    ULONG ulDriveRegion = 0;
    ULONG ulChangeCounter = 0;
    QV_RETURN_IF_FAILED(pRegionControl->GetDriveRegion(&ulDriveRegion, &ulChangeCounter));
    *pulRegionCodeBitmask = ulDriveRegion;
    *pulRegionChangeCounter = ulChangeCounter;
    return S_OK;
}

STDMETHODIMP CDvdRegionCodes::GetRegionCodesCount(LONG* plCount)
{
    QV_LOG_INFO(L"GetRegionCodesCount");
    BEGIN_REGION_QUERY(plCount, MAX_DVD_REGIONS_NUM);
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetRegionCode(LONG lIndex, LONG* plRegionCode)
{
    QV_LOG_INFO(L"GetRegionCode ( %d )", lIndex);
    BEGIN_REGION_QUERY(plRegionCode, -1);
    QV_RETURN_IF_FALSE((lIndex >= 0) && (lIndex < MAX_DVD_REGIONS_NUM), E_INVALIDARG);
    *plRegionCode = lIndex + 1;
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetDiscRegionCodesCount(LONG* plCount)
{
    QV_LOG_INFO(L"GetDiscRegionCodesCount");
    BEGIN_REGION_QUERY(plCount, 0);
    ULONG ulRegionCodeBitmask = 0;
    QV_RETURN_IF_FAILED(GetDiscRegionBitmask(&ulRegionCodeBitmask));
    *plCount = RegionSet::OfClearBits(ulRegionCodeBitmask).Count();
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetDiscRegionCode(LONG lIndex, LONG* plRegionCode)
{
    QV_LOG_INFO(L"GetDiscRegionCode ( %d )", lIndex);
    BEGIN_REGION_QUERY(plRegionCode, -1);
    LONG lCount = 0;
    QV_RETURN_IF_FAILED(GetDiscRegionCodesCount(&lCount));
    QV_RETURN_IF_FALSE((lIndex >= 0) && (lIndex < lCount), E_INVALIDARG);
    ULONG ulRegionCodeBitmask = 0;
    QV_RETURN_IF_FAILED(GetDiscRegionBitmask(&ulRegionCodeBitmask));
    if (FAILED(hr = PickRegion(RegionSet::OfClearBits(ulRegionCodeBitmask), lIndex, plRegionCode)))
        QV_LOG_WARNING(L"Region lIndex was not found in GetDiscRegionCode");
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetDriveRegionCodesCount(LONG* plCount)
{
    QV_LOG_INFO(L"GetDriveRegionCodesCount");
    BEGIN_REGION_QUERY(plCount, 0);
    ULONG ulRegionCodeBitmask = 0;
    ULONG ulChangeCounter = 0;
    QV_RETURN_IF_FAILED_AS("call", "GetDriveRegionBitmaskAndCounter( &ulRegionCodeBitmask, &ulChangeCounter)",
                           GetDriveRegionBitmaskAndCounter(&ulRegionCodeBitmask, &ulChangeCounter));
    *plCount = RegionSet::OfSetBits(ulRegionCodeBitmask).Count();
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetDriveRegionCode(LONG lIndex, LONG* plRegionCode)
{
    QV_LOG_INFO(L"GetDriveRegionCode ( %d )", lIndex);
    BEGIN_REGION_QUERY(plRegionCode, -1);
    LONG lCount = 0;
    QV_RETURN_IF_FAILED(GetDriveRegionCodesCount(&lCount));
    QV_RETURN_IF_FALSE((lIndex >= 0) && (lIndex < lCount), E_INVALIDARG);
    ULONG ulRegionCodeBitmask = 0;
    ULONG ulChangeCounter = 0;
    QV_RETURN_IF_FAILED_AS("call", "GetDriveRegionBitmaskAndCounter( &ulRegionCodeBitmask, &ulChangeCounter)",
                           GetDriveRegionBitmaskAndCounter(&ulRegionCodeBitmask, &ulChangeCounter));
    if (FAILED(hr = PickRegion(RegionSet::OfSetBits(ulRegionCodeBitmask), lIndex, plRegionCode)))
        QV_LOG_WARNING(L"Region lIndex was not found in GetDriveRegionCode");
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetDriveRegionCounter(LONG* plCounter)
{
    QV_LOG_INFO(L"GetDriveRegionCounter");
    BEGIN_REGION_QUERY(plCounter, -1);
    ULONG ulRegionCodeBitmask = 0;
    ULONG ulChangeCounter = 0;
    QV_RETURN_IF_FAILED(GetDriveRegionBitmaskAndCounter(&ulRegionCodeBitmask, &ulChangeCounter));
    *plCounter = ulChangeCounter;
    return hr;
}

STDMETHODIMP CDvdRegionCodes::GetRegionCodeID(LONG lRegionCode, BSTR* pbstrRegionCodeID)
{
    QV_LOG_INFO(L"GetRegionCodeID ( %d )", lRegionCode);
    BEGIN_REGION_QUERY(pbstrRegionCodeID, nullptr);
    return hr = E_NOTIMPL;
}

STDMETHODIMP CDvdRegionCodes::IsRegionCodeCompatible(VARIANT_BOOL* pbIsCompatible)
{
    QV_LOG_INFO(L"IsRegionCodeCompatible");
    BEGIN_REGION_QUERY(pbIsCompatible, VARIANT_FALSE);
    CComPtr<IDVDRegionControl> pRegionControl;
    QV_RETURN_IF_FAILED_AS("call", "FindFilterInterface(&pRegionControl)",
                           m_host.engine.FindFilterInterface(&pRegionControl));

    // What cannot be found out does not keep the disc from playing.
    BOOL bPlayable = TRUE;
    if (FAILED(pRegionControl->IsDiscPlayable(&bPlayable)) || bPlayable)
        *pbIsCompatible = ToVariantBool(IsDriveUsable());
    return hr;
}

// A drive whose region was never set reports none of the eight bits, or all of them.
bool CDvdRegionCodes::IsDriveUsable() const
{
    if (const std::scoped_lock lock(m_host.setupLock); m_host.engine.m_bAllowAllRegionsDiscsInVirginDrives)
        return true;

    ULONG ulRegions = 0;
    ULONG ulCounter = 0;
    return FAILED(GetDriveRegionBitmaskAndCounter(&ulRegions, &ulCounter)) || (ulRegions > 0 && ulRegions < 0xFF);
}

STDMETHODIMP CDvdRegionCodes::ChangeDriveRegionCode(LONG lOldRegionCode, LONG lNewRegionCode)
{
    QV_LOG_INFO(L"ChangeDriveRegionCode ( %d, %d )", lOldRegionCode, lNewRegionCode);
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FALSE(IsRegionCode(lNewRegionCode), E_INVALIDARG);

    ULONG ulOldBitMask = 0;
    ULONG ulCounter = 0;
    QV_RETURN_IF_FAILED_AS("call", "GetDriveRegionBitmaskAndCounter(&ulOldBitMask,&ulCounter)",
                           GetDriveRegionBitmaskAndCounter(&ulOldBitMask, &ulCounter));
    const RegionSet oldRegions = RegionSet::OfSetBits(ulOldBitMask);
    const RegionSet newRegions = oldRegions.Without(lOldRegionCode).With(lNewRegionCode);
    if (newRegions == oldRegions) // A drive allows only a few changes.
    {
        QV_LOG_INFO(L"The old and new region codes match already, no change is done");
        return hr;
    }

    CComPtr<IDVDRegionControl> pRegionControl;
    QV_RETURN_IF_FAILED_AS("call", "FindFilterInterface2(__uuidof(IDVDRegionControl),(void**)&pRegionControl)",
                           m_host.engine.FindFilterInterface(&pRegionControl));
    const ULONG ulBitMask = newRegions.AsClearBits();
    return hr = QV_LOG_IF_FAILED(pRegionControl->SetDriveRegion(ulBitMask));
}

STDMETHODIMP CDvdRegionCodes::ChangeDriveRegionCodeFallback()
try
{
    QV_LOG_INFO(L"ChangeDriveRegionCodeFallback");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    std::wstring directory;
    QV_RETURN_IF_FAILED(GetDvdDirectory(directory));
    QV_RETURN_IF_FALSE(!directory.empty(), E_FAIL);

    m_host.engine.Stop();
    return hr = ShowRegionDialog(directory.front());
}
QV_CATCH_RETURN()

HRESULT CDvdRegionCodes::GetDvdDirectory(std::wstring& directory) const
{
    constexpr ULONG kLargestBuffer = 16 * MAX_PATH;
    constexpr HRESULT kBufferTooSmall = E_INVALIDARG;

    const std::scoped_lock lock(m_host.setupLock);
    HRESULT hr = kBufferTooSmall;
    for (ULONG ulSize = MAX_PATH; hr == kBufferTooSmall && ulSize <= kLargestBuffer; ulSize *= 2)
    {
        std::wstring buffer(ulSize, L'\0');
        ULONG ulLength = 0;
        hr = m_host.navigator.Call(&IDvdInfo2::GetDVDDirectory, buffer.data(), ulSize, &ulLength);
        directory = buffer.c_str();
    }
    return hr;
}
