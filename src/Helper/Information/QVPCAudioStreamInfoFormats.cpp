#include "Helper/Information/QVPCAudioStreamInfoFormats.h"

#include "Helper/HelperCommon.h"
#include "Helper/Information/AudioStreamCodes.h"

HRESULT CQVPCAudioStreamInfoAc3::Initialize(IKyAudioStreamInfoAc3* pAc3)
{
    RETURN_IF_FAILED(InitializeCommonValues(pAc3));

    LONG lDecoderMode = -1;
    RETURN_IF_FAILED(pAc3->GetAc3Mode(&lDecoderMode));
    m_lAc3Mode = DirectShowHelper::ConvertKyAc3Mode(lDecoderMode);

    using Ac3 = IKyAudioStreamInfoAc3;
    constexpr std::array kValueGetters = {&Ac3::GetAc3Value1, &Ac3::GetAc3Value2, &Ac3::GetAc3Value3,
                                          &Ac3::GetAc3Value4, &Ac3::GetAc3Value5, &Ac3::GetAc3Value6,
                                          &Ac3::GetAc3Value7, &Ac3::GetAc3Value8};
    for (size_t i = 0; i < m_values.size(); ++i)
        RETURN_IF_FAILED((pAc3->*kValueGetters[i])(&m_values[i]));
    return S_OK;
}

HRESULT CQVPCAudioStreamInfoMpeg::Initialize(IKyAudioStreamInfoMpeg* pMpeg)
{
    RETURN_IF_FAILED(InitializeCommonValues(pMpeg));

    LONG lDecoderVersion = 1;
    LONG lDecoderLayer = 1;
    RETURN_IF_FAILED(pMpeg->GetMpegVersion(&lDecoderVersion));
    RETURN_IF_FAILED(pMpeg->GetMpegLayer(&lDecoderLayer));
    m_lVersion = DirectShowHelper::ConvertKyMpegVersion(lDecoderVersion);
    m_lLayer = DirectShowHelper::ConvertKyMpegLayer(lDecoderLayer);
    return pMpeg->GetIsMp3Pro(&m_bMp3Pro);
}

std::wstring CQVPCAudioStreamInfoMpeg::CodecName() const
{
    return DirectShowHelper::MpegCodecName(m_lVersion, m_lLayer, m_bMp3Pro);
}

HRESULT CQVPCAudioStreamInfoAac::Initialize(IKyAudioStreamInfoAac* pAac)
{
    RETURN_IF_FAILED(InitializeCommonValues(pAac));
    RETURN_IF_FAILED(pAac->GetAacValue(&m_lAacValue));
    RETURN_IF_FAILED(pAac->GetAacProfile(&m_lProfile));
    return pAac->GetIsParametricStereo(&m_bParametricStereo);
}

std::wstring CQVPCAudioStreamInfoAac::CodecName() const
{
    return DirectShowHelper::AacCodecName(m_lProfile, m_bParametricStereo);
}

HRESULT CQVPCAudioStreamInfoWvlp::Initialize(IKyAudioStreamInfoWvlp* pWvlp)
{
    RETURN_IF_FAILED(InitializeCommonValues(pWvlp));

    LONG lDecoderMode = 0;
    RETURN_IF_FAILED(pWvlp->GetWvlpMode(&lDecoderMode));
    m_lWvlpMode = DirectShowHelper::ConvertKyWvlpMode(lDecoderMode);
    return pWvlp->GetWvlpFlag(&m_bWvlpFlag);
}
