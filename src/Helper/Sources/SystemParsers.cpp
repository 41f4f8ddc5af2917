#include "Helper/Sources/SystemParsers.h"

#include "Helper/HelperCommon.h"
#include "Platform/Com/SystemGuids.h"

#include <algorithm>
#include <initializer_list>

namespace DirectShowHelper
{
namespace
{
struct SystemParser
{
    const CLSID* pClsid;
    std::initializer_list<FileKind> kinds;
};
const SystemParser kSystemParsers[] = {
    {&CLSID_MPEG1Splitter, {FileKind::MpegStream, FileKind::MpegAudio}},
    {&CLSID_MPEG2Demultiplexer, {FileKind::MpegStream, FileKind::MpegPackets}},
    {&CLSID_AviSplitter, {FileKind::Avi}},
    // Not AIFF or Sun audio, which Windows' Wave Parser reads: Wine's takes them by their type, and fails as it reads.
    {&CLSID_WAVEParser, {FileKind::Wave}},
    {&CLSID_MIDIParser, {FileKind::Midi}},
};

// Whether the class's factory is code of a module in the Windows folder: the system's own filter, not another that
// stands in for it under its class identifier.
bool IsTheSystemsOwn(REFCLSID clsid)
{
    CComPtr<IClassFactory> pFactory;
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&pFactory))))
        return false;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            *reinterpret_cast<LPCWSTR*>(pFactory.p), &module))
        return false;
    wchar_t modulePath[MAX_PATH];
    wchar_t windows[MAX_PATH];
    const DWORD pathLength = GetModuleFileNameW(module, modulePath, MAX_PATH);
    const UINT windowsLength = GetWindowsDirectoryW(windows, MAX_PATH);
    return pathLength > 0 && pathLength < MAX_PATH && windowsLength > 0 && windowsLength < pathLength &&
           modulePath[windowsLength] == L'\\' &&
           CompareStringOrdinal(modulePath, static_cast<int>(windowsLength), windows, static_cast<int>(windowsLength),
                                TRUE) == CSTR_EQUAL;
}
} // namespace

bool PassesOverSystemParser(REFCLSID clsid, LPCWSTR name, FileKind kind)
{
    const auto parser =
        std::ranges::find_if(kSystemParsers, [&](const SystemParser& system) { return *system.pClsid == clsid; });
    if (parser == std::end(kSystemParsers) || std::ranges::find(parser->kinds, kind) != parser->kinds.end() ||
        !IsTheSystemsOwn(clsid))
        return false;
    QV_LOG_INFO(L"Passing over %s, which does not read files of this kind: %hs", name, FileKindName(kind));
    return true;
}
} // namespace DirectShowHelper
