// The system's splitters and parsers, with the kinds of file that each reads. Each gives up on another kind only once
// it has tried to read it, and some of them do not come through that whole: one that is never handed such a file is not
// harmed. Both the splitter choice and the splitters that stand in for the maker's pass them over by this one table.
#pragma once

#include "Foundation/Bytes/FileKind.h"
#include "Platform/Com/DirectShow.h"

#include <string>

namespace DirectShowHelper
{
// Whether the filter of the class is to be passed over for a file of the kind: one of the system's parsers, its own
// and not another that stands in for it under its class identifier, that does not read files of the kind; or, for a
// file of no known kind, any filter of Wine's. Logs the filter passed over, by its name, and the kind.
bool PassesOverSystemParser(REFCLSID clsid, LPCWSTR name, FileKind kind);

// Whether the module file is one of Wine's, as its version resource names its product. Windows' filters and Wine's
// that serve a class read different kinds of file.
bool IsWineModule(const std::wstring& modulePath);
} // namespace DirectShowHelper
