// A sink that takes only decoded media and drops it. Connecting a pin to it makes the graph find the decoders that the
// stream needs. It always has one free pin.
#pragma once

#include "Platform/Filters/BaseFilter.h"

class CKyMediaDetectRenderer : public CBaseFilter
{
public:
    static HRESULT CreateMediaDetectRenderer(IBaseFilter** ppFilter);

    CKyMediaDetectRenderer();

private:
    friend class CKyMediaDetectInputPin;

    void AddInputPin();
};
