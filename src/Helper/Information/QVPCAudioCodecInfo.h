// A snapshot of the audio streams around the decoder and the sound processor of a graph. It holds no reference to the
// graph and never changes, so it takes no lock.
#pragma once

#include "Outside/AudioFilters.h"
#include "Platform/Com/DirectShow.h"
#include "Public/CodecInfo.h"
#include "RuntimeLogger/CallSite.h"

#include <span>

class CQVPCAudioCodecInfo : public CComObjectRootEx<CComMultiThreadModel>,
                            public IQVPCRTAudioCodecInfo,
                            public IQVPCRTAudioCodecAvailabilityInfo
{
public:
    // The filters of the graph.
    using Filters = std::span<const CComPtr<IBaseFilter>>;

    // With withheld values the stream-information objects exist but report nothing.
    static HRESULT CreateAudioCodecInfo(Filters filters, BOOL bWithholdValues, IQVPCRTAudioCodecInfo** ppObj);

    BEGIN_COM_MAP(CQVPCAudioCodecInfo)
        COM_INTERFACE_ENTRY(IQVPCRTAudioCodecInfo)
        COM_INTERFACE_ENTRY(IQVPCRTAudioCodecAvailabilityInfo)
    END_COM_MAP()

    // IQVPCRTAudioCodecInfo
    STDMETHODIMP GetInputStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo) override;
    STDMETHODIMP GetDecodedStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo) override;
    STDMETHODIMP GetOutputStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo) override;

    // IQVPCRTAudioCodecAvailabilityInfo
    STDMETHODIMP GetLastCheckedAudioStreamType(QVPCAudioStreamType* peType, VARIANT_BOOL* pbAccepted) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    HRESULT Initialize(Filters filters, BOOL bWithholdValues);

    CComPtr<IQVPCRTAudioStreamInfo> m_pInputStreamInfo;
    CComPtr<IQVPCRTAudioStreamInfo> m_pDecodedStreamInfo;
    CComPtr<IQVPCRTAudioStreamInfo> m_pOutputStreamInfo;
    CComPtr<IKyAudioSourceStreamInfo2> m_pKyAudioSourceStreamInfo2;
};
