// The free video samples of the windowed presenter, handed out in rotation, with a count of those that are out.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <mutex>
#include <vector>

namespace EVRHelper
{
using SampleList = std::vector<CComPtr<IMFSample>>;

class CSamplePool
{
public:
    // Takes the samples out of the list. MF_E_INVALIDREQUEST unless the pool is new or cleared.
    HRESULT Initialize(SampleList& samples);
    HRESULT Clear();

    // Both give MF_E_NOT_INITIALIZED before Initialize; an empty pool gives MF_E_SAMPLEALLOCATOR_EMPTY.
    HRESULT GetSample(IMFSample** ppSample);
    HRESULT ReturnSample(IMFSample* pSample);

    bool HasPendingSamples() const;

private:
    mutable std::mutex m_lock;
    SampleList m_samples;
    bool m_bInitialized = false;
    UINT32 m_uiPending = 0;
};
} // namespace EVRHelper
