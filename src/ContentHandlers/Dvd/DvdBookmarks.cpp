/*
 * Saves a DVD position as a handler identifier, a disc identifier and the navigator's state
 * object, and restores it from them. Writing and reading must keep the same order, since each part
 * is read from where the one before it ended. Loading compares the identifiers and the state's
 * class with those of the running navigator, and sets the state as its last step. A bookmark that
 * does not match therefore leaves playback as it was.
 */
#include "ContentHandlers/Dvd/DvdBookmarks.h"

#include "ContentHandlers/Disc/DiscSource.h"
#include "Foundation/FileAccess/FileAccess.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
constexpr wchar_t kHandlerIdPrefix[] = L"{0EEEE0AE-0126-47BD-B53F-CB0A77D7D5E1}_";

HRESULT Read(IStream* pStream, void* pBuffer, ULONG ulCount, ULONG& ulRead)
{
    // A stream may succeed with fewer bytes than asked for, so the callers also compare ulRead
    // with the size they need.
    return FileAccess::TryAsHardAsPossibleToReallyGiveMeAllTheBytesIWant(pStream, pBuffer, ulCount, &ulRead);
}

HRESULT WriteHandlerId(IStream* pStream, const CComBSTR& bstrHandlerID)
{
    // The length leaves out the terminator, but the text is written with it: 5 characters give 4
    // bytes of length and then 12 bytes of text.
    const ULONG lpLength = bstrHandlerID.Length();
    ULONG ulWritten = 0;
    QV_RETURN_IF_FAILED(pStream->Write(&lpLength, sizeof(lpLength), &ulWritten));
    QV_RETURN_IF_FALSE(ulWritten == sizeof(lpLength), E_UNEXPECTED);
    QV_RETURN_IF_FAILED(pStream->Write(bstrHandlerID.View().data(), (lpLength + 1) * sizeof(WCHAR), &ulWritten));
    // clang-format off: the log quotes the condition.
    QV_RETURN_IF_FALSE(ulWritten == (lpLength+1)*sizeof(WCHAR), E_UNEXPECTED);
    // clang-format on
    return S_OK;
}

HRESULT CheckHandlerId(IStream* pStream, const CComBSTR& bstrCurrentHandlerID)
{
    ULONG lpLength = 0;
    ULONG ulRead = 0;
    QV_RETURN_IF_FAILED(Read(pStream, &lpLength, sizeof(lpLength), ulRead));
    QV_RETURN_IF_FALSE(ulRead == sizeof(lpLength), E_UNEXPECTED);
    // The length comes from the stream and sizes the buffer, so it is limited first. At most 255
    // characters remain, which is a read of 512 bytes.
    QV_RETURN_IF_FALSE(lpLength < 256, E_UNEXPECTED);

    // One character more than is read, as the record's own terminator may be missing.
    const auto wszHandlerID = std::make_unique<WCHAR[]>(lpLength + 2);
    // make_unique fills the buffer with zeros. For a length of 5 it has 7 characters, of which 6
    // are read, so the last one still ends the string for the comparison.
    QV_RETURN_IF_FAILED(Read(pStream, wszHandlerID.get(), (lpLength + 1) * sizeof(WCHAR), ulRead));
    // clang-format off: the log quotes the condition.
    QV_RETURN_IF_FALSE(ulRead == (lpLength+1)*sizeof(WCHAR), E_UNEXPECTED);
    // clang-format on
    QV_RETURN_IF_FALSE(::IsEqualString(bstrCurrentHandlerID, wszHandlerID.get()), E_INVALIDARG);
    return S_OK;
}

HRESULT WriteMediaId(IStream* pStream, IDvdState* pState)
{
    ULONGLONG ullMediaID = 0;
    QV_RETURN_IF_FAILED(pState->GetDiscID(&ullMediaID));
    ULONG ulWritten = 0;
    QV_RETURN_IF_FAILED(pStream->Write(&ullMediaID, sizeof(ullMediaID), &ulWritten));
    QV_RETURN_IF_FALSE(ulWritten == sizeof(ullMediaID), E_UNEXPECTED);
    return S_OK;
}

HRESULT CheckMediaId(IStream* pStream, IDvdState* pCurrentState)
{
    ULONGLONG ullCurrentMediaID = 0;
    QV_RETURN_IF_FAILED(pCurrentState->GetDiscID(&ullCurrentMediaID));
    ULONGLONG ullMediaID = 0;
    ULONG ulRead = 0;
    QV_RETURN_IF_FAILED(Read(pStream, &ullMediaID, sizeof(ullMediaID), ulRead));
    QV_RETURN_IF_FALSE(ulRead == sizeof(ullMediaID), E_UNEXPECTED);
    // Another disc gives E_INVALIDARG, while a record that is cut short gives E_UNEXPECTED.
    QV_RETURN_IF_FALSE(ullCurrentMediaID == ullMediaID, E_INVALIDARG);
    return S_OK;
}

// As OleLoadFromStream, but a bookmark comes from outside and must not choose which class is created.
HRESULT LoadState(IStream* pStream, IDvdState* pCurrentState, IDvdState** ppSavedState)
{
    CComPtr<IPersistStream> pPersist;
    // The class that may be loaded is that of the navigator's present state object, not one named
    // by the stream.
    QV_RETURN_IF_FAILED(pCurrentState->QueryInterface(IID_PPV_ARGS(&pPersist)));
    CLSID currentClass = CLSID_NULL;
    QV_RETURN_IF_FAILED(pPersist->GetClassID(&currentClass));

    CLSID savedClass = CLSID_NULL;
    ULONG ulRead = 0;
    // OleSaveToStream writes this class identifier ahead of the object's own data.
    QV_RETURN_IF_FAILED(Read(pStream, &savedClass, sizeof(savedClass), ulRead));
    QV_RETURN_IF_FALSE(ulRead == sizeof(savedClass), E_UNEXPECTED);
    QV_RETURN_IF_FALSE(savedClass == currentClass, E_INVALIDARG);

    CComPtr<IPersistStream> pSaved;
    QV_RETURN_IF_FAILED(pSaved.CoCreateInstance(currentClass));
    // The stream now stands just behind the class identifier, where the object's own data begins.
    QV_RETURN_IF_FAILED(pSaved->Load(pStream));
    return pSaved.QueryInterface(ppSavedState);
}
} // namespace

HRESULT CDvdBookmarks::GetNavigatorState(IDvdState** ppState) const
{
    QV_RETURN_IF_FAILED(m_host.navigator.Call(&IDvdInfo2::GetState, ppState));
    // Success with a null state becomes a failure here, because the callers use the object without
    // a test of their own.
    QV_RETURN_IF_NULL(*ppState);
    return S_OK;
}

STDMETHODIMP CDvdBookmarks::GetBookmarkHandlerID(BSTR* pbstrHandlerID)
try
{
    QV_RETURN_IF_NULL_OUT(pbstrHandlerID);
    *pbstrHandlerID = nullptr;

    const std::scoped_lock lock(m_host.setupLock);
    LONG lDiscType = QVPC_DISC_UNKNOWN;
    // The type itself goes unused; the query makes the method fail for a source that cannot name
    // its disc type. The identifier is the same for all discs.
    QV_RETURN_IF_FAILED(DiscSource::GetDiscType(m_host.pSource, lDiscType));
    return CopyOut(std::wstring(kHandlerIdPrefix) + QVPC::SourceType::DVD, pbstrHandlerID);
}
QV_CATCH_RETURN()

STDMETHODIMP CDvdBookmarks::GetBookmarkMediaID(BSTR* pbstrMediaID)
try
{
    QV_RETURN_IF_NULL_OUT(pbstrMediaID);
    *pbstrMediaID = nullptr;

    CComPtr<IDvdState> pState;
    QV_RETURN_IF_FAILED(GetNavigatorState(&pState));
    ULONGLONG ullMediaID = 0;
    QV_RETURN_IF_FAILED(pState->GetDiscID(&ullMediaID));
    // Upper-case hexadecimal without leading zeros: 255 becomes FF.
    return CopyOut(FormatToWString(L"%I64X", ullMediaID), pbstrMediaID);
}
QV_CATCH_RETURN()

STDMETHODIMP CDvdBookmarks::BookmarkSerializeToStream(IStream* pStream)
{
    QV_LOG_INFO(L"BookmarkSerializeToStream");
    QV_RETURN_IF_NULL(pStream);

    CComPtr<IDvdState> pState;
    // The state, its persistence interface and the handler identifier are fetched before the first
    // write, so a failure among them leaves the stream untouched.
    QV_RETURN_IF_FAILED(GetNavigatorState(&pState));
    CComPtr<IPersistStream> pPersist;
    QV_RETURN_IF_FAILED(pState.QueryInterface(&pPersist));
    CComBSTR bstrHandlerID;
    QV_RETURN_IF_FAILED(GetBookmarkHandlerID(&bstrHandlerID));

    QV_RETURN_IF_FAILED(WriteHandlerId(pStream, bstrHandlerID));
    QV_RETURN_IF_FAILED(WriteMediaId(pStream, pState));
    return QV_LOG_IF_FAILED(OleSaveToStream(pPersist, pStream));
}

STDMETHODIMP CDvdBookmarks::BookmarkUnserializeFromStream(IStream* pStream)
try
{
    QV_LOG_INFO(L"BookmarkUnserializeFromStream");
    QV_RETURN_IF_NULL(pStream);

    CComPtr<IDvdState> pCurrentState;
    QV_RETURN_IF_FAILED(GetNavigatorState(&pCurrentState));
    CComBSTR bstrCurrentHandlerID;
    QV_RETURN_IF_FAILED(GetBookmarkHandlerID(&bstrCurrentHandlerID));

    // The checks also move the stream forward: LoadState relies on both identifiers having been
    // read completely.
    QV_RETURN_IF_FAILED(CheckHandlerId(pStream, bstrCurrentHandlerID));
    QV_RETURN_IF_FAILED(CheckMediaId(pStream, pCurrentState));
    CComPtr<IDvdState> pSavedState;
    QV_RETURN_IF_FAILED(LoadState(pStream, pCurrentState, &pSavedState));
    return QV_LOG_IF_FAILED(m_host.navigator.Command(&IDvdControl2::SetState, pSavedState));
}
QV_CATCH_RETURN()
