/*
 * Takes a CTestHandler through setup: InitializeContentHandler with a source and a target, then
 * SetEventQueue, then EndSetup, which builds the graph by calling m_build. A test that wants a
 * graph of its own must therefore set m_build before EndSetup. OpenTone does the whole sequence,
 * while the Initialize functions stop before the graph exists. TakeSignals reads back what the
 * handler has fired into m_pQueue.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"

#include "Public/Ids/OutputTypes.h"

using namespace Support;

namespace
{
// The engine asks nothing of its source, so one object can stand for both ends.
class CSourceAndTarget : public CComObjectRootEx<CComMultiThreadModel>,
                         public IQVPCMediaSource,
                         public IQVPCMediaTarget,
                         public IQVPCMediaTargetWindow
{
public:
    BEGIN_COM_MAP(CSourceAndTarget)
        COM_INTERFACE_ENTRY(IQVPCMediaSource)
        COM_INTERFACE_ENTRY(IQVPCMediaTarget)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetWindow)
    END_COM_MAP()

    CSourceAndTarget(const wchar_t* pszOutputType, HWND hwnd) : m_bstrOutputType(pszOutputType), m_hwnd(hwnd) {}

    STDMETHODIMP GetSourceType(BSTR*) override { return E_NOTIMPL; }
    // Hands out a copy, which the caller has to free.
    STDMETHODIMP GetTargetType(BSTR* pbstrType) override { return m_bstrOutputType.CopyTo(pbstrType); }
    STDMETHODIMP GetTargetWindow(HWND* phwnd) override
    {
        *phwnd = m_hwnd;
        return S_OK;
    }

private:
    const CComBSTR m_bstrOutputType;
    const HWND m_hwnd;
};
} // namespace

void EngineFixture::TearDown()
{
    // A test may have released the handler itself.
    if (m_pHandler)
        m_pHandler->Shutdown();
}

HRESULT EngineFixture::Initialize(HWND hwnd)
{
    return InitializeWith(QVPC::OutputType::SequentialStream, hwnd);
}

HRESULT EngineFixture::InitializeForSurfaces()
{
    return InitializeWith(QVPC::OutputType::D3D9Surface, nullptr);
}

HRESULT EngineFixture::InitializeWith(const wchar_t* pszOutputType, HWND hwnd)
{
    const auto pEnds = Make<CSourceAndTarget>(pszOutputType, hwnd);
    QV_RETURN_IF_FAILED(m_pHandler->InitializeContentHandler(pEnds, pEnds));
    return m_pHandler->SetEventQueue(m_pQueue, nullptr);
}

HRESULT EngineFixture::OpenTone(IBaseFilter* pExtraFilter)
{
    // The lambda holds a bare pointer, so the caller must keep the filter alive until EndSetup has
    // run the build.
    m_pHandler->m_build = [pExtraFilter](IGraphBuilder* pGraph) {
        QV_RETURN_IF_FAILED(pGraph->RenderFile(MediaFile(L"tone.wav").c_str(), nullptr));
        return pExtraFilter ? pGraph->AddFilter(pExtraFilter, L"Extra") : S_OK;
    };
    QV_RETURN_IF_FAILED(Initialize());
    return m_pHandler->EndSetup();
}

long EngineFixture::GraphVolume()
{
    return ValueOf(GraphInterface<IBasicAudio>(), &IBasicAudio::get_Volume);
}

void EngineFixture::SendGraphEvent(long lEventCode, LONG_PTR lParam1)
{
    EXPECT_OK(GraphInterface<IMediaEventSink>()->Notify(lEventCode, lParam1, 0));
}

std::vector<std::wstring> EngineFixture::TakeSignals()
{
    // Signals may arrive late. This one is fired after all others, so once it is in the queue they
    // are too; it is then taken out of the result.
    m_pHandler->FireSimpleSignal(L"Last");
    EXPECT_TRUE(m_pQueue->WaitFor(L"Last"));
    std::vector<std::wstring> names = m_pQueue->Names();
    std::erase(names, L"Last");
    m_pQueue->Clear();
    return names;
}
