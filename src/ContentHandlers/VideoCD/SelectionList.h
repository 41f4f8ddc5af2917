// What the VCD navigator says of the menu that it shows, for the handler and for the track selection.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelection.h"
#include "Outside/VcdNavigator.h"

struct SelectionList
{
    DWORD dwLinkFlags = 0;
    BYTE nSelections = 0;

    bool Has(VCD_LINK_FLAGS link) const { return (dwLinkFlags & link) != 0; }
};

HRESULT ReadSelectionList(const FilterLookup& lookup, SelectionList& list);

// True when there is a navigator and it plays no track.
bool IsInMenu(const FilterLookup& lookup);
