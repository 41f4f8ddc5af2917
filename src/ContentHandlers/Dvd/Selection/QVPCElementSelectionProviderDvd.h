// Holds a DVD's selections: titles with their chapters, audio streams, subpicture streams and angles.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"

class CQVPCElementSelectionProviderDvd : public CQVPCElementSelectionProvider
{
public:
    // The lookup is not called after Detach.
    HRESULT CreateElementSelections(const FilterLookup& lookup);
};
