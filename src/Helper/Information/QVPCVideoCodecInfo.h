// A snapshot of what the video decoder of a graph is decoding. It holds no reference to the graph and never changes,
// so it takes no lock.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Public/CodecInfo.h"
#include "RuntimeLogger/CallSite.h"

#include <span>

class CQVPCVideoCodecInfo : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTVideoCodecInfo
{
public:
    // The filters of the graph.
    using Filters = std::span<const CComPtr<IBaseFilter>>;

    static HRESULT CreateVideoCodecInfo(Filters filters, IQVPCRTVideoCodecInfo** ppObj);

    BEGIN_COM_MAP(CQVPCVideoCodecInfo)
        COM_INTERFACE_ENTRY(IQVPCRTVideoCodecInfo)
    END_COM_MAP()

    // IQVPCRTVideoCodecInfo
    STDMETHODIMP GetVideoStreamInfo(IQVPCRTVideoStreamInfo** ppVideoStreamInfo) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    HRESULT Initialize(Filters filters);
    HRESULT DescribeDecoder(IBaseFilter* pVideoDecoder, IQualProp* pQualProp, ICodecAPI* pCodecAPI);
    // With a decoder that we do not know, the picture that reaches the renderer still tells size and frame rate.
    HRESULT DescribeRendererInput(IQualProp* pQualProp);

    CComPtr<IQVPCRTVideoStreamInfo> m_pVideoStreamInfo;
};
