// A content handler whose graph the test builds, and a fixture that takes it through setup as a playback object would.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/RecordingEventQueue.h"
#include "Support/ScopedClass.h"
#include "Support/Wait.h"

inline constexpr LONGLONG kSecond = 10'000'000;

class CTestHandler : public CQVPCContentHandlerDirectShowBase
{
public:
    using Engine = CQVPCContentHandlerDirectShowBase;
    using Engine::DecodeAndRenderAudio;
    using Engine::GetPollingWindow;
    using Engine::m_filters;
    using Engine::m_setupLock;
    using Engine::RemoveVideoInterfaces;
    using Engine::RenderAudio;

    std::function<HRESULT(IGraphBuilder*)> m_build = [](IGraphBuilder*) { return S_OK; };
    bool m_bHasVideo = false;
    UINT m_uSwallowedMessage = WM_NULL;

private:
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraph) override { return m_build(pGraph); }
    bool HasVideo() override { return m_bHasVideo; }
    LRESULT HandleWindowMessage(UINT uMessage, WPARAM, LPARAM) override { return uMessage == m_uSwallowedMessage; }
};

class EngineFixture : public testing::Test
{
protected:
    void TearDown() override;

    // Into the window, or as surfaces; then hands over the event queue.
    HRESULT Initialize(HWND hwnd = nullptr);
    HRESULT InitializeForSurfaces();
    // Two seconds of a tone on the system's filters, with one more filter beside them if one is given.
    HRESULT OpenTone(IBaseFilter* pExtraFilter = nullptr);

    template <class Interface>
    CComPtr<Interface> GraphInterface()
    {
        CComPtr<Interface> pInterface;
        EXPECT_OK(m_pHandler->GetGraphInterface(&pInterface));
        return pInterface;
    }
    long GraphVolume();
    void SendGraphEvent(long lEventCode, LONG_PTR lParam1 = 0);
    // The names of all signals fired since the last call.
    std::vector<std::wstring> TakeSignals();

    CComPtr<CTestHandler> m_pHandler = Support::Make<CTestHandler>();
    CComPtr<Support::RecordingEventQueue> m_pQueue = Support::Make<Support::RecordingEventQueue>();

private:
    HRESULT InitializeWith(const wchar_t* pszOutputType, HWND hwnd);
};
