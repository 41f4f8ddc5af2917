#include "Settings/LanguageCodeConverter.h"

#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/Log.h"

#include <mlang.h>

std::wstring SLanguageCodeToRFCConverter::ToString(long lLanguage)
{
    if (lLanguage == -1)
        return L"<invalud language id>";

    CComPtr<IMultiLanguage> pMultiLanguage;
    CComBSTR bstrLanguageId;
    if (SUCCEEDED(QV_LOG_IF_FAILED(pMultiLanguage.CoCreateInstance(CLSID_CMultiLanguage))))
        QV_LOG_IF_FAILED(pMultiLanguage->GetRfc1766FromLcid(lLanguage, &bstrLanguageId));
    return bstrLanguageId.Length() > 0 ? static_cast<BSTR>(bstrLanguageId) : L"<unknown language code>";
}
