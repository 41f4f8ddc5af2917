#include "ContentHandlers/Dvd/Selection/DvdStreams.h"

#include "ContentHandlerBase/Selection/StreamDescriptions.h"
#include "RuntimeLogger/Log.h"

namespace
{
void WarnUnlessAllStreams(long lStream)
{
    if (lStream != -1)
        QV_LOG_WARNING(L"Stream number is not -1. This is currently not supported and not allowed.");
}
} // namespace

HRESULT CDvdAudioStreams::CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount)
{
    ULONG ulCurrent = 0;
    QV_PASS_FAILURE(pDvdInfo2->GetCurrentAudio(&ulCount, &ulCurrent));
    return DescribeAudioStreams(ulCount, pDvdInfo2, this);
}

HRESULT CDvdAudioStreams::_GetCurrentElementIndex(long* plIndex)
{
    ULONG ulAvailable = 0;
    ULONG ulCurrent = 0;
    QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::GetCurrentAudio, &ulAvailable, &ulCurrent));
    *plIndex = ulCurrent;
    return S_OK;
}

HRESULT CDvdAudioStreams::CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    BOOL bEnabled = FALSE;
    if (IsValidUserOperation(UOP_FLAG_Select_Audio_Stream))
        QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::IsAudioStreamEnabled, lIndex, &bEnabled));
    *pbCanSelect = ToVariantBool(bEnabled);
    return S_OK;
}

HRESULT CDvdAudioStreams::_SelectElement(long lIndex)
{
    return m_navigator.Command(&IDvdControl2::SelectAudioStream, lIndex);
}

HRESULT CDvdSubpictureStreams::Ask(Subpictures& subpictures) const
{
    return m_navigator.Call(&IDvdInfo2::GetCurrentSubpicture, &subpictures.ulAvailable, &subpictures.ulCurrent,
                            &subpictures.bDisabled);
}

HRESULT CDvdSubpictureStreams::CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount)
{
    Subpictures subpictures;
    QV_PASS_FAILURE(Ask(subpictures));
    ulCount = subpictures.ulAvailable;
    return DescribeSubpictureStreams(ulCount, pDvdInfo2, this);
}

HRESULT CDvdSubpictureStreams::_GetCurrentElementIndex(long* plIndex)
{
    Subpictures subpictures;
    QV_PASS_FAILURE(Ask(subpictures));
    *plIndex = subpictures.ulCurrent;
    return S_OK;
}

HRESULT CDvdSubpictureStreams::CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    BOOL bEnabled = FALSE;
    if (IsValidUserOperation(UOP_FLAG_Select_SubPic_Stream))
        QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::IsSubpictureStreamEnabled, lIndex, &bEnabled));
    *pbCanSelect = ToVariantBool(bEnabled);
    return S_OK;
}

HRESULT CDvdSubpictureStreams::_SelectElement(long lIndex)
{
    return m_navigator.Command(&IDvdControl2::SelectSubpictureStream, lIndex);
}

HRESULT CDvdSubpictureStreams::_GetElementState(long lStream, VARIANT_BOOL* pbState)
{
    WarnUnlessAllStreams(lStream);
    Subpictures subpictures;
    QV_PASS_FAILURE(Ask(subpictures));
    *pbState = ToVariantBool(!subpictures.bDisabled);
    return S_OK;
}

HRESULT CDvdSubpictureStreams::_CanSetElementState(long lStream, VARIANT_BOOL* pbCanSet)
{
    WarnUnlessAllStreams(lStream);
    Subpictures subpictures;
    *pbCanSet = ToVariantBool(IsValidUserOperation(UOP_FLAG_Select_SubPic_Stream) && SUCCEEDED(Ask(subpictures)) &&
                              subpictures.ulAvailable > 0);
    return S_OK;
}

HRESULT CDvdSubpictureStreams::_SetElementState(long lStream, VARIANT_BOOL bState)
{
    WarnUnlessAllStreams(lStream);
    return m_navigator.Command(&IDvdControl2::SetSubpictureState, bState != VARIANT_FALSE);
}

HRESULT CDvdAngles::CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount)
{
    ULONG ulCurrent = 0;
    return pDvdInfo2->GetCurrentAngle(&ulCount, &ulCurrent);
}

HRESULT CDvdAngles::_GetCurrentElementIndex(long* plIndex)
{
    ULONG ulAvailable = 0;
    ULONG ulCurrent = 0;
    QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::GetCurrentAngle, &ulAvailable, &ulCurrent));
    *plIndex = ulCurrent - 1;
    return S_OK;
}

// The list keeps its length while the navigator has no angles to report, so it is asked again.
HRESULT CDvdAngles::CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    ULONG ulAvailable = 0;
    ULONG ulCurrent = 0;
    *pbCanSelect = ToVariantBool(IsValidUserOperation(UOP_FLAG_Select_Angle) &&
                                 SUCCEEDED(m_navigator.Call(&IDvdInfo2::GetCurrentAngle, &ulAvailable, &ulCurrent)) &&
                                 static_cast<ULONG>(lIndex) < ulAvailable);
    return S_OK;
}

HRESULT CDvdAngles::_SelectElement(long lIndex)
{
    return m_navigator.Command(&IDvdControl2::SelectAngle, lIndex + 1);
}
