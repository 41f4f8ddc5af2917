// Calls a method on whichever filter of a handler's graph has its interface.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelection.h"

// The method's result, or the lookup's failure.
template <class Interface, class... Parameters, class... Arguments>
HRESULT CallFilter(const FilterLookup& lookup, HRESULT (STDMETHODCALLTYPE Interface::*pMethod)(Parameters...),
                   Arguments... arguments)
{
    CComPtr<Interface> pInterface;
    QV_PASS_FAILURE(lookup(IID_PPV_ARGS(&pInterface)));
    return (pInterface.p->*pMethod)(arguments...);
}
