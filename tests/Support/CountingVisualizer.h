// A host's visualizer that asks for buffers of 512 frames and notes the size of those it gets.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Setup.h"

#include <atomic>

namespace Support
{
class CCountingVisualizer : public CComObjectRootEx<>, public IQVPCVisualizer
{
public:
    BEGIN_COM_MAP(CCountingVisualizer)
        COM_INTERFACE_ENTRY(IQVPCVisualizer)
    END_COM_MAP()

    STDMETHODIMP Render(long, long lByteCount, const BYTE*) override { return lastByteCount = lByteCount, S_OK; }
    STDMETHODIMP GetRenderInfo(long*, long*) override { return S_OK; }
    STDMETHODIMP GetFramesPerBuffer(long* plFrames) override { return *plFrames = 512, S_OK; }
    STDMETHODIMP GetLatency(DWORD* pdwLatencyMs) override { return *pdwLatencyMs = 0, S_OK; }

    std::atomic<long> lastByteCount = 0;
};
} // namespace Support
