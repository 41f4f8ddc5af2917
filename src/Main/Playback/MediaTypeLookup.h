// Asks the data service for what a host left out of its request. A lookup that fails is logged and gives null.
#pragma once

#include "Outside/DataService.h"
#include "Platform/Com/Com.h"

CComBSTR LookUpMediaTypeOfUri(BSTR bstrURI);
CComBSTR LookUpMediaTypeOfEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId);
CComBSTR LookUpUriOfEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId);
