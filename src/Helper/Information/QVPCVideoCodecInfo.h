// A snapshot of what the video decoder of a graph is decoding. It holds no reference to the graph and never changes,
// so it takes no lock.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Public/CodecInfo.h"

class CQVPCVideoCodecInfo : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTVideoCodecInfo
{
public:
    static HRESULT CreateVideoCodecInfo(IGraphBuilder* pGraph, IQVPCRTVideoCodecInfo** ppObj);

    BEGIN_COM_MAP(CQVPCVideoCodecInfo)
        COM_INTERFACE_ENTRY(IQVPCRTVideoCodecInfo)
    END_COM_MAP()

    // IQVPCRTVideoCodecInfo
    STDMETHODIMP GetVideoStreamInfo(IQVPCRTVideoStreamInfo** ppVideoStreamInfo) override;

private:
    HRESULT Initialize(IGraphBuilder* pGraph);

    CComPtr<IQVPCRTVideoStreamInfo> m_pVideoStreamInfo;
};
