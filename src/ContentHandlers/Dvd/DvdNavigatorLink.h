// Calls the DVD navigator. Nothing of it is kept: each call looks its interface up among the graph's filters, and
// fails with the lookup when there is no such filter.
#pragma once

#include "ContentHandlerBase/Selection/FilterCall.h"
#include "Outside/DvdNavigator.h"
#include "Platform/Com/DirectShow.h"

class CDvdNavigatorLink
{
public:
    explicit CDvdNavigatorLink(FilterLookup lookup) : m_lookup(std::move(lookup)) {}

    template <class Interface>
    HRESULT Find(Interface** ppInterface) const
    {
        return m_lookup(IID_PPV_ARGS(ppInterface));
    }

    template <class Interface, class Method, class... Arguments>
    HRESULT Call(Method Interface::*pMethod, Arguments... arguments) const
    {
        return CallFilter(m_lookup, pMethod, arguments...);
    }

    // Returns once the navigator has carried the command out.
    template <class Method, class... Arguments>
    HRESULT Command(Method IDvdControl2::*pMethod, Arguments... arguments) const
    {
        return Call(pMethod, arguments..., DVD_CMD_FLAG_Block, nullptr);
    }

private:
    FilterLookup m_lookup;
};
