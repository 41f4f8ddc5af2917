/*
 * Stands between the source-graph builder and an optional callback of the caller.
 * BeforeFilterAdded can refuse a class before it is used, AfterFilterAdded sets up the new filter
 * from the two flag words and then reports it, and AfterFilterConnected only reports. The flag
 * words are fixed at construction.
 */
#include "Helper/Decoding/DSSrchBuilderCallbacks.h"

#include "Helper/Decoding/Decoders.h"
#include "Helper/HelperCommon.h"
#include "Outside/AudioFilters.h"
#include "Outside/VideoDecoders.h"
#include "RuntimeLogger/Descriptions.h"

namespace DirectShowHelper
{
namespace
{
// The classes that pass in Zolt-only mode. A class missing here is refused in that mode even if
// ConfigureDecoder knows it, as with CLSID_CMPEG2VidDecoderDS.
bool IsZoltDecoder(REFCLSID clsid)
{
    return clsid == CLSID_KyVideoDecoderOld || clsid == CLSID_KyVideoDecoder || clsid == CLSID_KyVideoDecoderHD ||
           clsid == CLSID_KyAudioDecoder2;
}
} // namespace

HRESULT CDSSrchBuilderCallbacks::CreateDSSrchBuilderCallbacks(IFilterConfigurationCallback* pCallback,
                                                              LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                                                              IKyConfigurationCallbacks** ppCallbacks)
{
    return CreateComObjectAs<CDSSrchBuilderCallbacks>(ppCallbacks, pCallback, lZoltVideoDecoderFlags,
                                                      lZoltAudioDecoderFlags);
}

// The callback is kept without a reference, so it must live as long as anyone holds this object.
CDSSrchBuilderCallbacks::CDSSrchBuilderCallbacks(IFilterConfigurationCallback* pCallback, LONG lZoltVideoDecoderFlags,
                                                 LONG lZoltAudioDecoderFlags)
    : m_pCallback(pCallback), m_lZoltVideoDecoderFlags(lZoltVideoDecoderFlags),
      m_lZoltAudioDecoderFlags(lZoltAudioDecoderFlags)
{
}

STDMETHODIMP CDSSrchBuilderCallbacks::BeforeFilterAdded(const CLSID* pClsid)
{
    QV_RETURN_IF_NULL(pClsid);

    // Either word is enough to restrict audio and video filters alike. DecodeVideo passes 0 as the
    // audio word, so video flags of 0x40 restrict by themselves. The bit differs between the
    // words: 0x10 means Zolt-only for audio but the colorspace converter for video.
    const bool bZoltDecodersOnly =
        (m_lZoltAudioDecoderFlags & EZAD_ZoltDecoderOnly) || (m_lZoltVideoDecoderFlags & EZVD_ZoltDecoderOnly);
    if (!bZoltDecodersOnly || IsZoltDecoder(*pClsid))
        return S_OK;

    QV_LOG_INFO(L"Blocking filter %s as only Zolt Decoders are allowed", QVRuntimeLogger::DescribeGuid(*pClsid));
    return E_FAIL;
}

STDMETHODIMP CDSSrchBuilderCallbacks::AfterFilterAdded(const CLSID* pClsid, IBaseFilter* pFilter)
try
{
    QV_RETURN_IF_NULL(pClsid);

    if (pFilter)
    {
        QV_LOG_INFO(L"Trying filter %s", QVRuntimeLogger::DescribeGuid(*pClsid));
        // Runs before the callback, so that the callback sees a configured filter and its own
        // settings come last.
        ConfigureDecoder(*pClsid, pFilter);
    }
    // The callback is told even when pFilter is null, so it must cope with that.
    if (m_pCallback)
        m_pCallback->OnFilterAdded(*pClsid, pFilter);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CDSSrchBuilderCallbacks::AfterFilterConnected(const CLSID* pClsid, IBaseFilter* pFilter,
                                                           IUnknown* /*pReserved*/)
try
{
    QV_RETURN_IF_NULL(pClsid);

    if (m_pCallback)
        m_pCallback->OnFilterConnected(*pClsid, pFilter);
    return S_OK;
}
QV_CATCH_RETURN()

void CDSSrchBuilderCallbacks::ConfigureDecoder(REFCLSID clsid, IBaseFilter* pFilter) const
{
    // Classes not named here keep their own settings. A failure is only logged, so it does not
    // make AfterFilterAdded fail.
    if (clsid == CLSID_KyVideoDecoderOld || clsid == CLSID_KyVideoDecoder)
        QV_LOG_IF_FAILED(ConfigZoltVideoDecoder(pFilter, m_lZoltVideoDecoderFlags));
    else if (clsid == CLSID_KyVideoDecoderHD)
        QV_LOG_IF_FAILED(ConfigZoltVideoDecoderHD(pFilter, m_lZoltVideoDecoderFlags));
    else if (clsid == CLSID_KyAudioDecoder)
        QV_LOG_IF_FAILED(ConfigZoltAudioDecoder(pFilter, m_lZoltAudioDecoderFlags));
    else if (clsid == CLSID_CMPEG2VidDecoderDS)
        QV_LOG_IF_FAILED(ConfigSystemVideoDecoder(pFilter, m_lZoltVideoDecoderFlags));
}
} // namespace DirectShowHelper
