// Between standard strings and the outside string lists that hosts and services pass around.
#pragma once

#include "Outside/Collections.h"

#include <string>
#include <vector>

HRESULT CreateStringList(const std::vector<std::wstring>& items, IQVCFStringList** ppList);
HRESULT CreateConstStringList(const std::vector<std::wstring>& items, IQVCFConstStringList** ppList);

// Appends the list's items.
HRESULT ReadStringList(IQVCFConstStringList* pList, std::vector<std::wstring>& items);
