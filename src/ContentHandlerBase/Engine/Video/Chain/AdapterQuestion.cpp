/*
 * Finds out, now or ahead of time, whether the display adapter's name is on a short list. AskAhead
 * leaves a future in m_ahead, and Answer takes it out and waits for it, or calls Ask itself if
 * there is none. The lock covers the handover of the future, not the waiting.
 */
#include "ContentHandlerBase/Engine/Video/Chain/AdapterQuestion.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::string_view kAdaptersNeedingYUY2[] = {"AMD Radeon(TM) Graphics"};

// No Direct3D means no conversion.
HRESULT AskDirect3D(bool& bNeeded)
{
    CComPtr<IDirect3D9> pDirect3D;
    if (FAILED(Direct3DHelper::Direct3DCreate9(&pDirect3D)))
        return S_OK;

    D3DADAPTER_IDENTIFIER9 identifier{};
    QV_RETURN_IF_FAILED(pDirect3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier));
    // The whole description has to match, including case; a longer name that merely contains the
    // entry does not count.
    bNeeded = std::ranges::count(kAdaptersNeedingYUY2, std::string_view(identifier.Description)) > 0;
    return S_OK;
}
} // namespace

CAdapterQuestion::CAdapterQuestion() : m_ask(AskDirect3D) {}

void CAdapterQuestion::AskAhead()
{
    // Declared outside the locked block because destroying a future from std::async waits for its
    // thread. Inside, Answer would be held up as well.
    std::future<Outcome> previous;
    {
        const std::scoped_lock lock(m_lock);
        try
        {
            previous = std::exchange(m_ahead, std::async(std::launch::async, [this] {
                const HRESULT hrCom = CoInitializeEx(nullptr, COINIT_MULTITHREADED); // For the log.
                const ScopeExit leaveCom([hrCom] {
                    if (SUCCEEDED(hrCom))
                        CoUninitialize();
                });
                return Ask();
            }));
        }
        catch (const std::system_error&)
        {
            // Without a thread the question is asked when the answer is needed.
        }
    }
    // The one dropped is waited for here, out of the lock.
}

HRESULT CAdapterQuestion::Answer(bool& bNeeded)
{
    std::future<Outcome> ahead;
    {
        const std::scoped_lock lock(m_lock);
        // Moving the future out leaves m_ahead invalid, so a second call to Answer asks afresh.
        ahead = std::move(m_ahead);
    }
    const Outcome outcome = ahead.valid() ? ahead.get() : Ask();
    // On failure the caller's value is left as it was.
    if (SUCCEEDED(outcome.hr))
        bNeeded = outcome.bNeeded;
    return outcome.hr;
}

CAdapterQuestion::Outcome CAdapterQuestion::Ask() const
{
    bool bNeeded = false;
    const HRESULT hr = m_ask(bNeeded);
    return {hr, bNeeded};
}
