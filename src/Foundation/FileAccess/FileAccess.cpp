/*
 * Opens metadata and streams of the data service straight from a URI, and reads from a stream
 * until the wanted count is reached. Both openers follow one path: create the access factory, open
 * the URI as the wanted accessor, take the interface out of the variant, then ask it for the
 * object.
 */
#include "Foundation/FileAccess/FileAccess.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Platform/Com/Com.h"

#include <algorithm>

// The log shows calls as they are spelled here, and its readers search for these spellings.
// clang-format off
namespace FileAccess
{

HRESULT GetObjectMetaDataFromUri(const wchar_t* wszUri, DWORD dwFlags, IQVDSMetaData** ppMetaData)
try
{
    QV_FILE_ACCESS_OPERATION();

    CComPtr<IQVDSUriAccessFactory> pUriAccessFactory;
    QV_RETURN_IF_FAILED(pUriAccessFactory.CoCreateInstance(__uuidof(QVDSUriAccessFactory)));
    CComVariant Variant;
    QV_RETURN_IF_FAILED(
        pUriAccessFactory->OpenUriAs(CComBSTR(wszUri),CComBSTR(QVDS_ACCESSOR_GETOBJECTMETADATA),&Variant));
    CComPtr<IQVDSGetObjectMetaData> pGetObjectMetaData;
    QV_RETURN_IF_FAILED(CopyVariantToComPointer(Variant,&pGetObjectMetaData));

    CComPtr<IQVDSMetaData> pMetaData;
    QV_RETURN_IF_FAILED(pGetObjectMetaData->GetObjectMetaData(dwFlags,&pMetaData));
    // A call that succeeds may still bring no object, so the pointer is checked apart from the
    // result.
    QV_RETURN_IF_NULL(pMetaData);
    // The out pointer is written only here; after an earlier failure it holds what the caller had
    // in it.
    QV_RETURN_IF_FAILED(pMetaData.CopyTo(ppMetaData));
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT OpenDataServiceStream(const wchar_t* wszUri, IStream** ppStream)
try
{
    QV_RETURN_IF_NULL_OUT(ppStream);
    *ppStream = nullptr;

    CComPtr<IQVDSUriAccessFactory> pFactory;
    QV_RETURN_IF_FAILED(pFactory.CoCreateInstance(__uuidof(QVDSUriAccessFactory)));
    const CComBSTR bstrFilePath(wszUri);
    CComVariant vCreateStream;
    QV_RETURN_IF_FAILED(pFactory->OpenUriAs(bstrFilePath, CComBSTR(QVDS_ACCESSOR_CREATESTREAM), &vCreateStream));
    CComPtr<IQVDSCreateStream> pCreateStream;
    QV_RETURN_IF_FAILED(CComUtils::CopyVariantToComPointer(&vCreateStream, &pCreateStream));
    return QV_LOG_IF_FAILED(pCreateStream->CreateStreamEx2(SC_UseDefault, ppStream));
}
QV_CATCH_RETURN()

HRESULT TryAsHardAsPossibleToReallyGiveMeAllTheBytesIWant(IStream* pStream, void* pBuffer, ULONG ulCount,
                                                          ULONG* pulRead)
{
    QV_FILE_ACCESS_OPERATION();
    if (pulRead)
        *pulRead = 0;
    QV_RETURN_IF_NULL(pStream);
    QV_RETURN_IF_NULL(pBuffer);
    QV_RETURN_IF_NULL_OUT(pulRead);

    // A stream may give fewer bytes than asked for, so the running total sets both the offset and
    // the rest. With 100 wanted and 60 read first, the next turn asks for 40 at offset 60.
    for (;;)
    {
        QV_PROFILE_SCOPE(L"Actual Reading");
        char* pcBuffer = static_cast<char*>(pBuffer) + *pulRead;
        const ULONG ulBytesLeft = ulCount - *pulRead;
        ULONG ulRead = 0;
        hr = QV_LOG_IF_FAILED(pStream->Read(pcBuffer,ulBytesLeft,&ulRead));
        // Bytes already read are not lost to a later error: the caller gets S_FALSE and their
        // count. The error itself comes back only if nothing was read.
        if (FAILED(hr))
            return hr = *pulRead > 0 ? S_FALSE : hr;

        *pulRead += std::min(ulRead, ulBytesLeft);
        // A read of zero bytes means the end, so success does not promise a full buffer; callers
        // must compare the total with the count they wanted.
        if (ulRead == 0 || *pulRead == ulCount)
            return hr;
    }
}

} // namespace FileAccess
// clang-format on
