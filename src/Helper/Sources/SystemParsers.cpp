#include "Helper/Sources/SystemParsers.h"

#include "Helper/HelperCommon.h"
#include "Platform/Com/SystemGuids.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace DirectShowHelper
{
namespace
{
struct SystemParser
{
    const CLSID* pClsid;
    std::initializer_list<FileKind> kinds;
    // Of those, the kinds that Wine's filter of the class does not read.
    std::initializer_list<FileKind> notByWines = {};
};
const SystemParser kSystemParsers[] = {
    {&CLSID_MPEG1Splitter, {FileKind::MpegStream, FileKind::MpegAudio}},
    {&CLSID_MPEG2Demultiplexer, {FileKind::MpegStream, FileKind::MpegPackets}},
    {&CLSID_AviSplitter, {FileKind::Avi}},
    // Wine's takes AIFF and Sun audio by their type, and fails as it reads them.
    {&CLSID_WAVEParser, {FileKind::Wave, FileKind::Aiff, FileKind::SunAu}, {FileKind::Aiff, FileKind::SunAu}},
    {&CLSID_MIDIParser, {FileKind::Midi}},
};

bool Contains(std::initializer_list<FileKind> kinds, FileKind kind)
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

// The module whose code serves the class: that of its class factory's methods, whoever registered it.
HMODULE ModuleServing(REFCLSID clsid)
{
    CComPtr<IClassFactory> pFactory;
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&pFactory))))
        return nullptr;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            *reinterpret_cast<LPCWSTR*>(pFactory.p), &module))
        return nullptr;
    return module;
}

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// Whether the module lies in the Windows folder: the system's own filter, not another that stands in for it under its
// class identifier.
bool IsInWindowsFolder(const std::wstring& modulePath)
{
    wchar_t windows[MAX_PATH];
    const UINT windowsLength = GetWindowsDirectoryW(windows, MAX_PATH);
    return windowsLength > 0 && windowsLength < modulePath.size() && modulePath[windowsLength] == L'\\' &&
           CompareStringOrdinal(modulePath.c_str(), static_cast<int>(windowsLength), windows,
                                static_cast<int>(windowsLength), TRUE) == CSTR_EQUAL;
}

bool Reads(const SystemParser& parser, FileKind kind, const std::wstring& modulePath)
{
    return Contains(parser.kinds, kind) && !(Contains(parser.notByWines, kind) && IsWineModule(modulePath));
}
} // namespace

bool IsWineModule(const std::wstring& modulePath)
{
    const DWORD size = modulePath.empty() ? 0 : GetFileVersionInfoSizeW(modulePath.c_str(), nullptr);
    std::vector<BYTE> versionInfo(size);
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    Translation* pTranslations = nullptr;
    UINT length = 0;
    if (versionInfo.empty() || !GetFileVersionInfoW(modulePath.c_str(), 0, size, versionInfo.data()) ||
        !VerQueryValueW(versionInfo.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pTranslations),
                        &length))
        return false;

    for (const Translation& translation : std::span(pTranslations, length / sizeof(Translation)))
    {
        const std::wstring key = FormatToWString(L"\\StringFileInfo\\%04x%04x\\ProductName", translation.language,
                                                 translation.codePage);
        wchar_t* pProduct = nullptr;
        UINT productLength = 0;
        if (VerQueryValueW(versionInfo.data(), key.c_str(), reinterpret_cast<void**>(&pProduct), &productLength) &&
            pProduct && std::wstring_view(pProduct, wcsnlen(pProduct, productLength)) == L"Wine")
            return true;
    }
    return false;
}

bool PassesOverSystemParser(REFCLSID clsid, LPCWSTR name, FileKind kind)
{
    const auto parser =
        std::ranges::find_if(kSystemParsers, [&](const SystemParser& system) { return *system.pClsid == clsid; });
    if (parser == std::end(kSystemParsers) && kind != FileKind::Unknown)
        return false;

    const HMODULE module = ModuleServing(clsid);
    const std::wstring modulePath = module ? ModulePath(module) : std::wstring();
    // Wine's splitters are spared a file of no known kind; another that is registered, one a user installed, may read
    // it.
    const bool passedOver = parser == std::end(kSystemParsers)
                                ? IsWineModule(modulePath)
                                : IsInWindowsFolder(modulePath) && !Reads(*parser, kind, modulePath);
    if (!passedOver)
        return false;
    QV_LOG_INFO(L"Passing over %s, which does not read files of this kind: %hs", name, FileKindName(kind));
    return true;
}
} // namespace DirectShowHelper
