// The audio streams, subpicture streams and camera angles of what a DVD is playing. The navigator counts streams from
// 0 and angles from 1.
#pragma once

#include "ContentHandlers/Dvd/Selection/QVPCElementSelectionDvd.h"

class CDvdAudioStreams : public CQVPCElementSelectionDvd
{
public:
    using CQVPCElementSelectionDvd::CQVPCElementSelectionDvd;

private:
    HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
};

// Its state is whether subpictures are shown at all.
class CDvdSubpictureStreams : public CQVPCElementSelectionDvd
{
public:
    using CQVPCElementSelectionDvd::CQVPCElementSelectionDvd;

private:
    struct Subpictures
    {
        ULONG ulAvailable = 0;
        ULONG ulCurrent = 0;
        BOOL bDisabled = TRUE;
    };

    HRESULT Ask(Subpictures& subpictures) const;

    HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
    HRESULT _GetElementState(long lStream, VARIANT_BOOL* pbState) override;
    HRESULT _CanSetElementState(long lStream, VARIANT_BOOL* pbCanSet) override;
    HRESULT _SetElementState(long lStream, VARIANT_BOOL bState) override;
};

class CDvdAngles : public CQVPCElementSelectionDvd
{
public:
    using CQVPCElementSelectionDvd::CQVPCElementSelectionDvd;

private:
    HRESULT CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT CanSelect(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
};
