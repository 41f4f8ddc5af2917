#include "ContentHandlerBase/Selection/StreamDescriptions.h"

#include "Public/Ids/StreamDescriptions.h"

#include <mlang.h>

#include <span>

namespace
{
namespace Format = QVPC::AudioFormat;
namespace Extension = QVPC::LanguageExtension;

struct CodeName
{
    int nCode;
    const wchar_t* pszName;
};

constexpr CodeName kAudioFormatNames[] = {
    {DVD_AudioFormat_AC3, Format::AC3},
    {DVD_AudioFormat_DTS, Format::HDA},
    {DVD_AudioFormat_LPCM, Format::LPCM},
    {DVD_AudioFormat_MPEG1, Format::MPEG1},
    {DVD_AudioFormat_MPEG1_DRC, Format::MPEG1DRC},
    {DVD_AudioFormat_MPEG2, Format::MPEG2},
    {DVD_AudioFormat_MPEG2_DRC, Format::MPEG2DRC},
    {DVD_AudioFormat_SDDS, Format::SDDS},
    {DVD_AudioFormat_Other, Format::Other},
};

constexpr CodeName kAudioExtensionNames[] = {
    {DVD_AUD_EXT_Captions, Extension::Captions},
    {DVD_AUD_EXT_VisuallyImpaired, Extension::VisuallyImpaired},
    {DVD_AUD_EXT_DirectorComments1, Extension::DirectorsComments1},
    {DVD_AUD_EXT_DirectorComments2, Extension::DirectorsComments2},
};

constexpr CodeName kSubpictureExtensionNames[] = {
    {DVD_SP_EXT_Caption_Normal, Extension::CaptionNormal},
    {DVD_SP_EXT_Caption_Big, Extension::CaptionBig},
    {DVD_SP_EXT_Caption_Children, Extension::CaptionChildren},
    {DVD_SP_EXT_CC_Normal, Extension::CCNormal},
    {DVD_SP_EXT_CC_Big, Extension::CCBig},
    {DVD_SP_EXT_CC_Children, Extension::CCChildren},
    {DVD_SP_EXT_Forced, Extension::Forced},
    {DVD_SP_EXT_DirectorComments_Normal, Extension::DirectorsCommentsNormal},
    {DVD_SP_EXT_DirectorComments_Big, Extension::DirectorsCommentsBig},
    {DVD_SP_EXT_DirectorComments_Children, Extension::DirectorsCommentsChildren},
};

const wchar_t* NameOf(int nCode, std::span<const CodeName> names, const wchar_t* pszOtherwise)
{
    for (const CodeName& name : names)
    {
        if (name.nCode == nCode)
            return name.pszName;
    }
    return pszOtherwise;
}

// A null text is stored as a string without text.
HRESULT SetText(CQVPCElementSelection& selection, long lIndex, QVPCElementPropertyId id, const wchar_t* pszText)
{
    CComVariant varText;
    varText.vt = VT_BSTR;
    varText.bstrVal = nullptr;
    if (pszText)
        QV_PASS_FAILURE(CopyOut(pszText, &varText.bstrVal));
    return selection.SetElementProperty(lIndex, id, varText);
}

HRESULT SetNumber(CQVPCElementSelection& selection, long lIndex, QVPCElementPropertyId id, long lNumber)
{
    return selection.SetElementProperty(lIndex, id, CComVariant(lNumber));
}
} // namespace

HRESULT DescribeLanguage(CQVPCElementSelection& selection, long lIndex, LCID lcid, bool bKnown)
{
    QV_PASS_FAILURE(SetNumber(selection, lIndex, QVPCElementProperty_Lcid, lcid));
    if (lcid == 0)
    {
        // Properties outlive the list, so an earlier title's language may still be there.
        selection.RemoveElementProperty(lIndex, QVPCElementProperty_Language);
        return S_OK;
    }

    CComBSTR bstrTag;
    if (CComPtr<IMultiLanguage> pLanguages; bKnown && SUCCEEDED(pLanguages.CoCreateInstance(CLSID_CMultiLanguage)))
        pLanguages->GetRfc1766FromLcid(lcid, &bstrTag);
    return SetText(selection, lIndex, QVPCElementProperty_Language, bstrTag);
}

HRESULT DescribeAudio(CQVPCElementSelection& selection, long lIndex, const DVD_AudioAttributes& attributes, bool bKnown)
{
    const wchar_t* pszExtension = NameOf(attributes.LanguageExtension, kAudioExtensionNames, Extension::Invalid);
    const wchar_t* pszFormat =
        bKnown ? NameOf(attributes.AudioFormat, kAudioFormatNames, Format::Unknown) : Format::Unknown;

    QV_PASS_FAILURE(SetText(selection, lIndex, QVPCElementProperty_LanguageExtension, pszExtension));
    QV_PASS_FAILURE(SetText(selection, lIndex, QVPCElementProperty_AudioFormat, pszFormat));
    QV_PASS_FAILURE(SetNumber(selection, lIndex, QVPCElementProperty_BitsPerSample, attributes.bQuantization));
    QV_PASS_FAILURE(SetNumber(selection, lIndex, QVPCElementProperty_Channels, attributes.bNumberOfChannels));
    return SetNumber(selection, lIndex, QVPCElementProperty_SamplingFrequency, attributes.dwFrequency);
}

HRESULT DescribeSubpicture(CQVPCElementSelection& selection, long lIndex, const DVD_SubpictureAttributes& attributes,
                           bool bKnown)
{
    const int nCode = bKnown ? attributes.LanguageExtension : DVD_SP_EXT_NotSpecified;
    return SetText(selection, lIndex, QVPCElementProperty_LanguageExtension,
                   NameOf(nCode, kSubpictureExtensionNames, Extension::NotSpecified));
}
