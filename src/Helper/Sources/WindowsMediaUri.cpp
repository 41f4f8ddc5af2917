/*
 * Finds a name by which Windows Media content can be loaded, registering a stream or URI where no
 * local path will do.
 */
#include "Helper/Sources/WindowsMediaUri.h"

#include "Foundation/Uri/QVFUri.h"
#include "Helper/Asf/AsfStreamWrapper.h"
#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
HRESULT CWindowsMediaUri::Prepare(IStream* pGivenStream, IStream* pInspectedStream, const std::wstring& givenUri)
{
    // Any answer but S_OK means there is no offset to apply, and the content is used unwrapped.
    if (ULARGE_INTEGER offset{}; FindAsfSendTimeOffset(pInspectedStream, &offset) == S_OK)
    {
        CComPtr<IStream> pWrapper;
        RETURN_IF_FAILED(CreateAsfStreamWrapper(pInspectedStream, &offset, &pWrapper));
        return Register(pWrapper, givenUri);
    }

    // A local path wins over the given stream and needs no registration.
    m_text = LocalPathOfUri(givenUri.c_str());
    return m_text.empty() ? Register(pGivenStream, givenUri) : S_OK;
}

HRESULT CWindowsMediaUri::Register(IStream* pStream, const std::wstring& uri)
{
    CComBSTR bstrPrivateUri;
    // Held as a member, so the registry lives as long as this object.
    RETURN_IF_FAILED(m_pRegistry.CoCreateInstance(CLSID_QVPCWindowsMediaStreamingSourceRegistry));
    RETURN_IF_FAILED(pStream ? m_pRegistry->RegisterStream(pStream, &bstrPrivateUri)
                             : m_pRegistry->RegisterSource(CComBSTR(uri), &bstrPrivateUri));
    m_text = bstrPrivateUri.View();
    return S_OK;
}
} // namespace DirectShowHelper
