/*
 * Looks up the message texts of the component's own failure codes in a map that is filled once, at
 * construction.
 */
#include "RuntimeLogger/ErrorDescriptions.h"

std::wstring CComErrorDescriptionContainer::GetDescription(HRESULT hr) const
{
    // Uses find because an unknown code must give an empty text without adding an entry.
    const auto found = m_texts.find(hr);
    return found == m_texts.end() ? std::wstring() : found->second;
}

CDefaultComErrorDescriptionContainer::CDefaultComErrorDescriptionContainer()
    : CComErrorDescriptionContainer({
          {QV_E_NOT_FOUND, L"QV: Element was not found."},
          {QV_E_ALREADY_EXISTS, L"QV: Specified element does already exist."},
          {QV_E_CANNOT_SEEK, L"QV: Cannot seek in stream!"},
          {QV_E_TIMEOUT, L"QV: Operation timed out."},
          {QV_E_EMPTY, L"QV: Container is empty, so no item can be fetched."},
          {QV_E_OUT_OF_RANGE, L"QV: The value is out of range."},
          {QV_E_CATASTROPHIC, L"QV: Catastraphic Failure - you better reboot your computer ;)"},
      })
{
}

const IComErrorDescription& CDefaultComErrorDescriptionContainer::Instance()
{
    // Built on the first call, which C++ makes safe against concurrent callers; the reference
    // stays valid until static objects are destroyed at exit.
    static const CDefaultComErrorDescriptionContainer instance;
    return instance;
}
