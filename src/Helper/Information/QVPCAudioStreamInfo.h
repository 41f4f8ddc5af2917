// A copy of what the audio decoder or the sound processor told about one stream. It never changes, so it takes no lock.
#pragma once

#include "Outside/KyAudioStreamInfo.h"
#include "Platform/Com/Com.h"
#include "Public/AudioStreamInfo.h"

#include <string>

class CQVPCAudioStreamInfo : public CComObjectRootEx<CComMultiThreadModel>,
                             public IQVPCRTAudioStreamInfo,
                             public IQVPCRTAudioStreamInfoName
{
public:
    // Makes the class that fits the stream's format; with withheld values, a plain object that reports nothing.
    static HRESULT CreateAudioStreamInfo(IKyAudioStreamInfo* pStreamInfo, BOOL bWithholdValues,
                                         IQVPCRTAudioStreamInfo** ppObj);

    BEGIN_COM_MAP(CQVPCAudioStreamInfo)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfo)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfoName)
    END_COM_MAP()

    virtual ~CQVPCAudioStreamInfo() = default;

    HRESULT Initialize(IKyAudioStreamInfo* pStreamInfo, BOOL bWithholdValues);

    // IQVPCRTAudioStreamInfo
    STDMETHODIMP GetStreamFlag(VARIANT_BOOL* pbFlag) override { return ReportFlag(m_bStreamFlag, pbFlag); }
    STDMETHODIMP GetStreamType(QVPCAudioStreamType* peType) override;
    STDMETHODIMP GetBitRate(LONG* plBitsPerSecond) override { return Report(m_lBitRate, plBitsPerSecond); }
    STDMETHODIMP GetBitRateKbit(LONG* plKilobits) override { return Report(m_lBitRateKbit, plKilobits); }
    STDMETHODIMP GetSamplingRate(LONG* plRate) override { return Report(m_lSamplingRate, plRate); }
    STDMETHODIMP GetShortValue(LONG* plValue) override { return Report(m_wShortValue, plValue); }
    STDMETHODIMP GetLongValue(LONG* plValue) override { return Report(m_lLongValue, plValue); }
    STDMETHODIMP GetChannelMask(LONG* plChannelMask) override { return Report(m_lChannelMask, plChannelMask); }
    STDMETHODIMP GetModeCode(LONG* plMode) override { return Report(m_lModeCode, plMode); }

    // IQVPCRTAudioStreamInfoName
    STDMETHODIMP GetCodecName(BSTR* pbstrName) override;

protected:
    virtual std::wstring CodecName() const;

    // Reads the values that all formats have, from the object behind a format interface.
    HRESULT InitializeCommonValues(IUnknown* pFormatInfo);

    // Both give 0 and E_UNEXPECTED while the stream type is unavailable.
    HRESULT Report(LONG lValue, LONG* plOut) const;
    HRESULT ReportFlag(BOOL bValue, VARIANT_BOOL* pbOut) const;

private:
    QVPCAudioStreamType m_eStreamType = QVPC_AUDIO_STREAM_UNAVAILABLE;
    LONG m_lModeCode = 0;
    BOOL m_bStreamFlag = FALSE;
    LONG m_lBitRate = 0;
    LONG m_lBitRateKbit = 0;
    LONG m_lSamplingRate = 0;
    WORD m_wShortValue = 0;
    LONG m_lLongValue = 0;
    LONG m_lChannelMask = 0;
};
