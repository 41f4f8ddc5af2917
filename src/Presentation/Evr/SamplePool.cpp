/*
 * Hands out samples from the front of a list and takes them back at its end, so the one that has
 * been free longest goes out next. One mutex guards the list, the flag and the count together.
 */
#include "Presentation/Evr/SamplePool.h"

namespace EVRHelper
{
HRESULT CSamplePool::Initialize(SampleList& samples)
{
    const std::scoped_lock lock(m_lock);
    if (m_bInitialized)
        return MF_E_INVALIDREQUEST;
    m_samples = std::exchange(samples, {});
    m_bInitialized = true;
    return S_OK;
}

HRESULT CSamplePool::Clear()
{
    const std::scoped_lock lock(m_lock);
    m_samples.clear();
    m_bInitialized = false;
    // Samples still out are no longer counted, and one returned before the next Initialize is
    // refused.
    m_uiPending = 0;
    return S_OK;
}

HRESULT CSamplePool::GetSample(IMFSample** ppSample)
{
    if (!ppSample)
        return E_POINTER;
    const std::scoped_lock lock(m_lock);
    if (!m_bInitialized)
        return MF_E_NOT_INITIALIZED;
    if (m_samples.empty())
        return MF_E_SAMPLEALLOCATOR_EMPTY;

    *ppSample = m_samples.front().Detach();
    // Detach has given the reference to the caller, so this entry is null.
    m_samples.erase(m_samples.begin());
    ++m_uiPending;
    return S_OK;
}

HRESULT CSamplePool::ReturnSample(IMFSample* pSample)
{
    const std::scoped_lock lock(m_lock);
    if (!m_bInitialized)
        return MF_E_NOT_INITIALIZED;
    m_samples.emplace_back(pSample);
    --m_uiPending;
    return S_OK;
}

bool CSamplePool::HasPendingSamples() const
{
    const std::scoped_lock lock(m_lock);
    return m_uiPending != 0;
}
} // namespace EVRHelper
