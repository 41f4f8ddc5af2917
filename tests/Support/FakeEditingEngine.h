// Stands for the editing engine: timelines whose groups are told apart by their type alone, and a source filter that
// delivers a picture and a tone and reports errors on request.
#pragma once

#include "Outside/EditingEngine.h"
#include "Support/FakeNavigator.h"

namespace Support
{
// An object with the interfaces of a timeline.
CComVariant FakeTimeline(std::vector<LONG> groupTypes);

// Also the creator and the reader of timelines. A timeline is noted as its number of groups, a group as its type.
class CFakeEditingEngine
    : public WithInterfaces<CFakeNavigator, IEditingEngineFilter, IEditingEngineFilterSettings, IEditingEngineModeEx,
                            IEditingEngineTimelineCreator, IEditingEngineTimelineReader>
{
public:
    explicit CFakeEditingEngine(const std::vector<Output>& outputs);

    // Where the filter would send its reports. Held while the filter is in a graph.
    IKyEditingEngineErrorEventHandler* Reports() const { return m_pReports; }
    std::wstring ReadUri() const { return m_readUri; }

    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name) override;

    STDMETHODIMP put_Timeline(IEditingEngineTimeline* pTimeline) override;
    STDMETHODIMP put_DeinterlaceMethod(LONG lMethod) override { return Record("put_DeinterlaceMethod", lMethod); }
    STDMETHODIMP put_EngineMode(LONG lMode) override { return Record("put_EngineMode", lMode); }
    STDMETHODIMP put_ErrorEventHandler(IKyEditingEngineErrorEventHandler* pHandler) override;
    STDMETHODIMP put_StreamErrorHandlingMethod(LONG lMethod) override
    {
        return Record("put_StreamErrorHandlingMethod", lMethod);
    }
    STDMETHODIMP CreateTimeline(LONG lReserved, IEditingEngineTimeline** ppTimeline) override;
    STDMETHODIMP ReadTimeline(IEditingEngineTimeline* pTimeline, BSTR bstrUri) override;

    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved7)
    UNUSED_METHOD(Reserved9)

private:
    class PinInterfaces;

    CComPtr<IKyEditingEngineErrorEventHandler> m_pReports;
    std::wstring m_readUri;
};

// The engine answers for its three classes while this object lives. Declare it before the Player.
class ScopedEditingEngine : public ScopedNavigator<CFakeEditingEngine>
{
public:
    using Output = CFakeNavigator::Output;

    explicit ScopedEditingEngine(const std::vector<Output>& outputs = {Output::Video, Output::Audio})
        : ScopedNavigator(outputs)
    {
    }

private:
    const ScopedClass m_creator{CLSID_EditingEngineTimelineCreator, (*this)->GetUnknown()};
    const ScopedClass m_reader{CLSID_EditingEngineTimelineReader, (*this)->GetUnknown()};
};
} // namespace Support
