// Describes a selection's audio and subpicture streams in its element properties. The source is a DVD navigator's
// IDvdInfo2, or a splitter's interface with the same four methods.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelection.h"
#include "Platform/Com/DirectShow.h"

// Without `bKnown` (the source's call failed) the language gets no tag.
HRESULT DescribeLanguage(CQVPCElementSelection& selection, long lIndex, LCID lcid, bool bKnown);
HRESULT DescribeAudio(CQVPCElementSelection& selection, long lIndex, const DVD_AudioAttributes& attributes,
                      bool bKnown);
HRESULT DescribeSubpicture(CQVPCElementSelection& selection, long lIndex, const DVD_SubpictureAttributes& attributes,
                           bool bKnown);

template <class Source>
HRESULT DescribeAudioStreams(long lCount, Source* pSource, CQVPCElementSelection* pSelection)
{
    if (!pSource || !pSelection)
        return E_POINTER;

    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        LCID lcid = 0;
        const bool bHasLanguage = SUCCEEDED(pSource->GetAudioLanguage(lIndex, &lcid));
        QV_PASS_FAILURE(DescribeLanguage(*pSelection, lIndex, lcid, bHasLanguage));

        DVD_AudioAttributes attributes = {};
        const bool bHasAttributes = SUCCEEDED(pSource->GetAudioAttributes(lIndex, &attributes));
        QV_PASS_FAILURE(DescribeAudio(*pSelection, lIndex, attributes, bHasAttributes));
    }
    return S_OK;
}

template <class Source>
HRESULT DescribeSubpictureStreams(long lCount, Source* pSource, CQVPCElementSelection* pSelection)
{
    if (!pSource || !pSelection)
        return E_POINTER;

    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        LCID lcid = 0;
        const bool bHasLanguage = SUCCEEDED(pSource->GetSubpictureLanguage(lIndex, &lcid));
        QV_PASS_FAILURE(DescribeLanguage(*pSelection, lIndex, lcid, bHasLanguage));

        DVD_SubpictureAttributes attributes = {};
        const bool bHasAttributes = SUCCEEDED(pSource->GetSubpictureAttributes(lIndex, &attributes));
        QV_PASS_FAILURE(DescribeSubpicture(*pSelection, lIndex, attributes, bHasAttributes));
    }
    return S_OK;
}
