/*
 * Loads the metadata library and pins it in the process, so that pointers from it outlive the
 * CDynamicLibrary they came through.
 */
#include "Foundation/Metadata/MetaDataLibrary.h"

namespace MetaData
{

CDynamicLibrary LoadMetaDataLibrary()
{
    CDynamicLibrary library(L"KyMetaData.dll", CDynamicLibrary::Search::BesideModuleThenPath);
    HMODULE hPinned = nullptr;
    if (library)
    {
        // A module's handle is its base address, so it can serve as the address that names the
        // module.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(library.Handle()), &hPinned);
    }
    return library;
}

KyMetaData::IMimeTypeDictionary* MimeTypeDictionary()
{
    // The temporary CDynamicLibrary ends with this statement, and the pin keeps the function
    // callable.
    const auto getDictionary = LoadMetaDataLibrary().Find<decltype(GetMimeTypeDictionary)>("GetMimeTypeDictionary");
    return getDictionary ? getDictionary() : nullptr;
}

} // namespace MetaData
