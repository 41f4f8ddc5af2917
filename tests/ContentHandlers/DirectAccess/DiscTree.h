// Writing the item trees of fake discs, and finding one's way in them as a host does.
#pragma once

#include "Public/DirectAccess.h"
#include "Support/FakeDiscLibrary.h"
#include "Support/OutValue.h"

namespace Support
{
inline CComPtr<FakeDiscItem> DiscItem(FakeDiscItem::MetaData metaData, FakeDiscItem::List children = {})
{
    return new FakeDiscItem(std::move(metaData), std::move(children));
}

// A group or an angle: an item without a type.
inline CComPtr<FakeDiscItem> Node(FakeDiscItem::List children)
{
    return DiscItem({}, std::move(children));
}

template <class Item>
CComPtr<Item> ItemAt(CComPtr<Item> pItem, std::initializer_list<long> place)
{
    for (const long lIndex : place)
        pItem = ValueOf(pItem, &Item::get_Child, lIndex);
    return pItem;
}

template <class Item>
CComQIPtr<IQVPCRTDirectAccessDvdItemSelector> SelectorAt(const CComPtr<Item>& pItem, std::initializer_list<long> place)
{
    return ItemAt(pItem, place);
}
} // namespace Support
