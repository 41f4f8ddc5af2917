// Holds the host's visualizer and feeds it with the buffers that the audio sample grabber delivers.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"
#include "Public/Setup.h"

#include <memory>
#include <mutex>

class CVisualizerFeed
{
public:
    // Null, and also a failure, leaves no visualizer.
    HRESULT SetVisualizer(IQVPCVisualizer* pVisualizer);
    // For the calling thread's apartment; E_POINTER when there is none.
    HRESULT GetVisualizer(IQVPCVisualizer** ppVisualizer) const;

    // Passes every third buffer on, as 16-bit stereo.
    HRESULT ReceiveSamples(const WAVEFORMATEX* pFormat, DWORD dwFrames, const BYTE* pData);

private:
    using Registration = std::shared_ptr<const CComGITPtr<IQVPCVisualizer>>;

    Registration GetRegistration() const;

    mutable std::mutex m_lock; // Guards the pointer only; the table is used outside it.
    Registration m_pRegistration;
    unsigned m_nBuffersSkipped = 0; // The grabber's delivery thread only.
};
