/*
 * Gives the recording filter pins that agree to any media type, with output pins also proposing
 * the type they were made with.
 */
#include "Support/RecordingFilter.h"

namespace Support
{
namespace
{
class CIdlePin : public CBasePin
{
public:
    CIdlePin(CBaseFilter& filter, PIN_DIRECTION direction, const CMediaType& type)
        : CBasePin(filter, L"Pin " + std::to_wstring(filter.GetPinCount()), direction), m_proposed(type)
    {
    }

    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

    HRESULT GetMediaType(int position, CMediaType* pType) override
    {
        // An input is made with an empty type and so proposes nothing, leaving the choice to the
        // pin it connects to.
        return m_proposed.IsValid() ? ProposeSingleType(position, m_proposed, pType) : VFW_S_NO_MORE_ITEMS;
    }

private:
    const CMediaType m_proposed;
};
} // namespace

IPin* CRecordingFilter::AddInput()
{
    return &AddPin<CIdlePin>(*this, PINDIR_INPUT, CMediaType());
}

IPin* CRecordingFilter::AddOutput(const CMediaType& type)
{
    return &AddPin<CIdlePin>(*this, PINDIR_OUTPUT, type);
}
} // namespace Support
