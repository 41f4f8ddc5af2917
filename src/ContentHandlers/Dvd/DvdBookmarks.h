// Saves the place on a DVD into the host's stream, and returns to it. A bookmark is, in little-endian order:
//
//     4 bytes             the length of the handler identifier, in characters
//     2 bytes for each    the handler identifier, and a terminator
//     8 bytes             the disc identifier
//     16 bytes            the class of the navigator's state object
//     the rest            what that object saves
#pragma once

#include "ContentHandlers/Dvd/DvdHost.h"
#include "Public/DvdControl.h"

class CDvdBookmarks : public IQVPCRTBookmark
{
public:
    STDMETHODIMP GetBookmarkHandlerID(BSTR* pbstrHandlerID) override;
    STDMETHODIMP GetBookmarkMediaID(BSTR* pbstrMediaID) override;
    STDMETHODIMP BookmarkSerializeToStream(IStream* pStream) override;
    STDMETHODIMP BookmarkUnserializeFromStream(IStream* pStream) override;

protected:
    explicit CDvdBookmarks(const DvdHost& host) : m_host(host) {}

private:
    HRESULT GetNavigatorState(IDvdState** ppState) const;

    const DvdHost m_host;
};
