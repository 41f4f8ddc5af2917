// The system's splitters and parsers, with the kinds of file that each reads. Each gives up on another kind only once
// it has tried to read it, and some of them do not come through that whole: one that is never handed such a file is not
// harmed. Both the splitter choice and the splitters that stand in for the maker's pass them over by this one table.
#pragma once

#include "Foundation/Bytes/FileKind.h"
#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// Whether the filter of the class is one of the system's parsers, its own and not another that stands in for it under
// its class identifier, and does not read files of the kind. Logs the parser passed over, by its name, and the kind.
bool PassesOverSystemParser(REFCLSID clsid, LPCWSTR name, FileKind kind);
} // namespace DirectShowHelper
