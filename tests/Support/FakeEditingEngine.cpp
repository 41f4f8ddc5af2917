#include "Support/FakeEditingEngine.h"

#include "Support/OutValue.h"

namespace Support
{
namespace
{
// The reserved slots that these interfaces have between them. Each overrides some of them.
template <class... Interfaces>
class WithReservedSlots : public WithInterfaces<CUnknown, Interfaces...>
{
public:
    explicit WithReservedSlots(CUnknown* pOwner = nullptr) : WithInterfaces<CUnknown, Interfaces...>(pOwner) {}

    STDMETHODIMP Reserved3() { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() { return E_NOTIMPL; }
};

class Group : public WithReservedSlots<IEditingEngineTimelineGroup>
{
public:
    explicit Group(LONG type) : m_type(type) {}

    STDMETHODIMP get_Type(LONG* plType) override { return ReturnValue(plType, m_type); }

private:
    const LONG m_type;
};

class Timeline : public WithReservedSlots<IEditingEngineTimeline>
{
public:
    explicit Timeline(std::vector<LONG> groupTypes) : m_groupTypes(std::move(groupTypes)) {}

    STDMETHODIMP get_GroupsCount(LONG* plCount) override { return ReturnValue(plCount, m_groupTypes.size()); }
    STDMETHODIMP GetGroup(LONG lIndex, IEditingEngineTimelineGroup** ppGroup) override
    {
        return CreateUnknown<Group>(ppGroup, m_groupTypes.at(lIndex));
    }

    std::vector<LONG> m_groupTypes;
};
} // namespace

CComVariant FakeTimeline(std::vector<LONG> groupTypes)
{
    return (new Timeline(std::move(groupTypes)))->GetUnknown();
}

class CFakeEditingEngine::PinInterfaces : public WithReservedSlots<IEditingEnginePin, IEditingEngineVideoPin>
{
public:
    PinInterfaces(CFakeEditingEngine& engine, CUnknown& pin, Output output)
        : WithReservedSlots(&pin), m_engine(engine), m_name(output == Output::Video ? "Video." : "Audio.")
    {
    }

    STDMETHODIMP put_AutoQualityMode(LONG lMode) override
    {
        return m_engine.Record(m_name + "put_AutoQualityMode", lMode);
    }
    STDMETHODIMP UpdateTimelineGroup(IEditingEngineTimelineGroup* pGroup) override
    {
        return m_engine.Record(m_name + "UpdateTimelineGroup", ValueOf(pGroup, &IEditingEngineTimelineGroup::get_Type));
    }

private:
    CFakeEditingEngine& m_engine;
    const std::string m_name;
};

CFakeEditingEngine::CFakeEditingEngine(const std::vector<Output>& outputs)
    : WithInterfaces(CLSID_EditEngineSource, outputs)
{
    for (int i = 0; i < GetPinCount(); ++i)
    {
        CTestSourcePin& pin = CTestSource::Output(i);
        pin.Extend(std::make_unique<PinInterfaces>(*this, pin, outputs[i]));
    }
}

STDMETHODIMP CFakeEditingEngine::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name)
{
    if (!pGraph)
        m_pReports.Release();
    return WithInterfaces::JoinFilterGraph(pGraph, name);
}

STDMETHODIMP CFakeEditingEngine::put_Timeline(IEditingEngineTimeline* pTimeline)
{
    return Record("put_Timeline", ValueOf(pTimeline, &IEditingEngineTimeline::get_GroupsCount));
}

STDMETHODIMP CFakeEditingEngine::put_ErrorEventHandler(IKyEditingEngineErrorEventHandler* pHandler)
{
    m_pReports = pHandler;
    return Record("put_ErrorEventHandler");
}

STDMETHODIMP CFakeEditingEngine::CreateTimeline(LONG lReserved, IEditingEngineTimeline** ppTimeline)
{
    RETURN_IF_FAILED(Record("CreateTimeline", lReserved));
    return CreateUnknown<Timeline>(ppTimeline, std::vector<LONG>());
}

// Every project has one group.
STDMETHODIMP CFakeEditingEngine::ReadTimeline(IEditingEngineTimeline* pTimeline, BSTR bstrUri)
{
    m_readUri = bstrUri;
    static_cast<Timeline*>(pTimeline)->m_groupTypes = {EditingEngine_VideoGroup};
    return Record("ReadTimeline");
}
} // namespace Support
