// The stream information of the audio formats that have values of their own.
#pragma once

#include "Helper/Information/QVPCAudioStreamInfo.h"

#include <array>

class CQVPCAudioStreamInfoAc3 : public CQVPCAudioStreamInfo, public IQVPCRTAudioStreamInfoAc3
{
public:
    BEGIN_COM_MAP(CQVPCAudioStreamInfoAc3)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfoAc3)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCAudioStreamInfo)
    END_COM_MAP()

    HRESULT Initialize(IKyAudioStreamInfoAc3* pAc3);

    // IQVPCRTAudioStreamInfoAc3
    STDMETHODIMP GetAc3Mode(LONG* plMode) override { return Report(m_lAc3Mode, plMode); }
    STDMETHODIMP GetAc3Value1(LONG* plValue) override { return Report(m_values[0], plValue); }
    STDMETHODIMP GetAc3Value2(LONG* plValue) override { return Report(m_values[1], plValue); }
    STDMETHODIMP GetAc3Value3(LONG* plValue) override { return Report(m_values[2], plValue); }
    STDMETHODIMP GetAc3Value4(LONG* plValue) override { return Report(m_values[3], plValue); }
    STDMETHODIMP GetAc3Value5(LONG* plValue) override { return Report(m_values[4], plValue); }
    STDMETHODIMP GetAc3Value6(LONG* plValue) override { return Report(m_values[5], plValue); }
    STDMETHODIMP GetAc3Value7(LONG* plValue) override { return Report(m_values[6], plValue); }
    STDMETHODIMP GetAc3Value8(LONG* plValue) override { return Report(m_values[7], plValue); }

private:
    LONG m_lAc3Mode = 0;
    std::array<LONG, 8> m_values{};
};

class CQVPCAudioStreamInfoMpeg : public CQVPCAudioStreamInfo, public IQVPCRTAudioStreamInfoMpeg
{
public:
    BEGIN_COM_MAP(CQVPCAudioStreamInfoMpeg)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfoMpeg)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCAudioStreamInfo)
    END_COM_MAP()

    HRESULT Initialize(IKyAudioStreamInfoMpeg* pMpeg);

    // IQVPCRTAudioStreamInfoMpeg
    STDMETHODIMP GetMpegVersion(LONG* plVersion) override { return Report(m_lVersion, plVersion); }
    STDMETHODIMP GetMpegLayer(LONG* plLayer) override { return Report(m_lLayer, plLayer); }
    STDMETHODIMP GetIsMp3Pro(VARIANT_BOOL* pbMp3Pro) override { return ReportFlag(m_bMp3Pro, pbMp3Pro); }

private:
    std::wstring CodecName() const override;

    LONG m_lVersion = 0;
    LONG m_lLayer = 0;
    BOOL m_bMp3Pro = FALSE;
};

class CQVPCAudioStreamInfoAac : public CQVPCAudioStreamInfo, public IQVPCRTAudioStreamInfoAac
{
public:
    BEGIN_COM_MAP(CQVPCAudioStreamInfoAac)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfoAac)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCAudioStreamInfo)
    END_COM_MAP()

    HRESULT Initialize(IKyAudioStreamInfoAac* pAac);

    // IQVPCRTAudioStreamInfoAac
    STDMETHODIMP GetAacValue(LONG* plValue) override { return Report(m_lAacValue, plValue); }
    STDMETHODIMP GetAacProfile(LONG* plProfile) override { return Report(m_lProfile, plProfile); }
    STDMETHODIMP GetIsParametricStereo(VARIANT_BOOL* pbOn) override { return ReportFlag(m_bParametricStereo, pbOn); }

private:
    std::wstring CodecName() const override;

    LONG m_lAacValue = 0;
    LONG m_lProfile = 0;
    BOOL m_bParametricStereo = FALSE;
};

class CQVPCAudioStreamInfoWvlp : public CQVPCAudioStreamInfo, public IQVPCRTAudioStreamInfoWvlp
{
public:
    BEGIN_COM_MAP(CQVPCAudioStreamInfoWvlp)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamInfoWvlp)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCAudioStreamInfo)
    END_COM_MAP()

    HRESULT Initialize(IKyAudioStreamInfoWvlp* pWvlp);

    // IQVPCRTAudioStreamInfoWvlp
    STDMETHODIMP GetWvlpMode(LONG* plMode) override { return Report(m_lWvlpMode, plMode); }
    STDMETHODIMP GetWvlpFlag(VARIANT_BOOL* pbFlag) override { return ReportFlag(m_bWvlpFlag, pbFlag); }

private:
    LONG m_lWvlpMode = 0;
    BOOL m_bWvlpFlag = FALSE;
};
